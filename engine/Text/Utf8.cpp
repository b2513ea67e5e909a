/*
 * Decodes UTF-8 to code points and never fails: malformed input becomes replacement characters and
 * decoding goes on behind it. The lead byte gives the length, the continuation bytes fill in the
 * value, and the finished value is checked last.
 */
#include "Text/Utf8.h"

namespace eng {

namespace {

constexpr char32_t MaxCodePoint = 0x10FFFF;
constexpr char32_t SurrogateFirst = 0xD800;
constexpr char32_t SurrogateLast = 0xDFFF;

bool isContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// Length of the sequence a lead byte opens, 0 for a byte that opens none.
std::size_t sequenceLength(unsigned char lead)
{
    // C0 and C1 could only open overlong forms, and F5 upwards only values past MaxCodePoint, so
    // they open nothing.
    if (lead < 0x80) {
        return 1;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        return 2;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        return 4;
    }
    return 0;
}

} // namespace

std::u32string decodeUtf8(std::string_view text)
{
    std::u32string result;
    decodeUtf8(text, result);
    return result;
}

void decodeUtf8(std::string_view text, std::u32string& result)
{
    result.clear();
    // Each code point takes at least one byte, so this room is enough.
    result.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = sequenceLength(lead);
        if (length == 1) {
            result.push_back(lead);
            ++i;
            continue;
        }
        char32_t code = length == 2 ? (lead & 0x1Fu) : length == 3 ? (lead & 0x0Fu) : (lead & 0x07u);
        // Starts at 1 so that a bad lead byte is still passed and the loop moves on. E2 82 41
        // takes two bytes, giving one replacement and then "A".
        std::size_t taken = 1;
        while (length != 0 && taken < length && i + taken < text.size()
            && isContinuation(static_cast<unsigned char>(text[i + taken]))) {
            code = (code << 6) | (static_cast<unsigned char>(text[i + taken]) & 0x3Fu);
            ++taken;
        }
        // Overlong forms, surrogates and values past Unicode are refused like broken sequences.
        constexpr char32_t Smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        bool valid = length != 0 && taken == length && code >= Smallest[length] && code <= MaxCodePoint
            && !(code >= SurrogateFirst && code <= SurrogateLast);
        result.push_back(valid ? code : ReplacementCharacter);
        i += taken;
    }
}

} // namespace eng
