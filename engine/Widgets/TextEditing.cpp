/*
 * Cleans and measures UTF-8 text for editing. cleanTypedText decodes each sequence strictly,
 * replacing malformed ones and dropping control characters. The other functions find character
 * boundaries merely by telling continuation bytes from the rest, so they expect well-formed input
 * such as cleanTypedText returns. A character here is one code point, so a letter followed by a
 * combining accent counts as two.
 */
#include "Widgets/TextEditing.h"

namespace eng::editing {
namespace {

constexpr std::string_view Replacement = "\xEF\xBF\xBD";
constexpr char32_t LastCodePoint = 0x10FFFF;
constexpr char32_t FirstSurrogate = 0xD800;
constexpr char32_t LastSurrogate = 0xDFFF;
constexpr char32_t Delete = 0x7F;
constexpr char32_t FirstPrintable = 0x20;
constexpr char32_t FirstC1 = 0x80; // C1 controls run to 0x9F
constexpr char32_t LastC1 = 0x9F;

bool isContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// The length of the well-formed sequence at the start of `text`, 0 when there is none; the code
// point goes to `decoded`.
std::size_t sequenceAt(std::string_view text, char32_t& decoded)
{
    // Reads the first byte unchecked, so `text` must not be empty.
    auto lead = static_cast<unsigned char>(text[0]);
    std::size_t length = lead < 0x80 ? 1
        : (lead & 0xE0) == 0xC0      ? 2
        : (lead & 0xF0) == 0xE0      ? 3
        : (lead & 0xF8) == 0xF0      ? 4
                                     : 0;
    if (length == 0 || length > text.size()) {
        return 0;
    }
    // The shift keeps just the lead byte's payload bits. For C3 A9, 0x7F >> 2 is 0x1F, leaving 3,
    // and the loop makes (3 << 6) | 0x29 = 0xE9.
    char32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        auto byte = static_cast<unsigned char>(text[i]);
        if (!isContinuation(byte)) {
            return 0;
        }
        code = (code << 6) | (byte & 0x3F);
    }
    // Indexed by length, to reject overlong forms: C0 80 decodes to 0, below the 0x80 that two
    // bytes must reach.
    constexpr char32_t Smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < Smallest[length] || code > LastCodePoint
        || (code >= FirstSurrogate && code <= LastSurrogate)) {
        return 0;
    }
    decoded = code;
    return length;
}

bool isControl(char32_t code)
{
    return code < FirstPrintable || code == Delete || (code >= FirstC1 && code <= LastC1);
}

} // namespace

std::string cleanTypedText(std::string_view utf8)
{
    std::string clean;
    // Only a starting size: a replacement takes three bytes and may stand for a single bad one.
    clean.reserve(utf8.size());
    while (!utf8.empty()) {
        char32_t code = 0;
        std::size_t length = sequenceAt(utf8, code);
        if (length == 0) {
            clean += Replacement;
            // Skip the bad lead byte and any continuation bytes that hang from it.
            std::size_t skip = 1;
            // One replacement covers the whole run: E2 82 followed by "a" becomes one replacement
            // and "a".
            while (skip < utf8.size() && isContinuation(static_cast<unsigned char>(utf8[skip]))) {
                ++skip;
            }
            utf8.remove_prefix(skip);
            continue;
        }
        // Tabs and line breaks lie below 0x20, so they are dropped too.
        if (!isControl(code)) {
            clean.append(utf8.substr(0, length));
        }
        utf8.remove_prefix(length);
    }
    return clean;
}

std::size_t countCharacters(std::string_view utf8)
{
    std::size_t count = 0;
    for (char byte : utf8) {
        count += isContinuation(static_cast<unsigned char>(byte)) ? 0 : 1;
    }
    return count;
}

std::string_view firstCharacters(std::string_view utf8, std::size_t count)
{
    std::size_t seen = 0;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        if (!isContinuation(static_cast<unsigned char>(utf8[i]))) {
            // Cuts where the next character starts, so the last one kept has all its bytes. A
            // count of 2 on "aéb" stops at byte 3.
            if (seen == count) {
                return utf8.substr(0, i);
            }
            ++seen;
        }
    }
    return utf8;
}

std::string_view withoutLastCharacter(std::string_view utf8)
{
    std::size_t end = utf8.size();
    while (end > 0 && isContinuation(static_cast<unsigned char>(utf8[end - 1]))) {
        --end;
    }
    // `end` now sits just after the lead byte, which goes too: "aé" shrinks from 3 bytes to 1.
    // Empty input stays empty.
    return utf8.substr(0, end > 0 ? end - 1 : 0);
}

} // namespace eng::editing
