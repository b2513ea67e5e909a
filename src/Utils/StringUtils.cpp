/*
 * Converts, splits, formats, replaces and encodes text, and compares version strings. The
 * functions keep no state between calls. Most return new strings, while replaceAllWithCase changes
 * its target in place.
 */
#include "Utils/StringUtils.h"

#include <array>
#include <cerrno>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <utility>

namespace kz2 {

namespace {

constexpr std::size_t FormatBufferBytes = 102400;
constexpr int DecimalBase = 10;
constexpr int NibbleBits = 4;
constexpr unsigned NibbleMask = 0xF;
constexpr std::int64_t FirstVersionPieceWeight = 1000000;
constexpr std::int64_t VersionPieceWeightDivisor = 100;
// Early builds reported a two-digit build code instead of their version.
constexpr std::array<std::pair<std::string_view, std::string_view>, 4> BuildCodeVersions = {{
    {"18", "1.2.0"},
    {"19", "1.2.1"},
    {"20", "1.2.2"},
    {"21", "1.2.3"},
}};

char hexDigit(unsigned value)
{
    return "0123456789ABCDEF"[value & NibbleMask];
}

// Weights run 1000000, 10000, 100, 1 and then 0, so "1.2.3" gives 1020300 and a fifth piece counts
// for nothing. Missing pieces count as 0, which makes "1.2" equal to "1.2.0". The order holds
// while the pieces after the first stay below 100.
std::int64_t versionValue(std::string_view version)
{
    std::int64_t weight = FirstVersionPieceWeight;
    std::int64_t value = 0;
    for (const auto& piece : splitStringToStringVector(version, ".")) {
        value += std::atoi(piece.c_str()) * weight;
        weight /= VersionPieceWeightDivisor;
    }
    return value;
}

bool isUnreserved(unsigned char byte)
{
    return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9')
        || byte == '-' || byte == '.' || byte == '_' || byte == '~';
}

} // namespace

std::uint64_t strToUll(std::string_view text)
{
    // strtoull needs a terminated string, which a view does not promise.
    const std::string copy(text);
    char* end = nullptr;
    // strtoull sets errno on overflow but does not clear it, so an older ERANGE would turn a good
    // number into 0.
    errno = 0;
    const auto value = std::strtoull(copy.c_str(), &end, DecimalBase);
    return errno == ERANGE ? 0 : value;
}

std::int64_t strToLong(std::string_view text)
{
    // strtoull accepts a minus sign and wraps the value, and the cast wraps it back: "-5" becomes
    // 2^64 - 5 and then -5.
    return static_cast<std::int64_t>(strToUll(text));
}

std::string ullToStr(std::uint64_t value)
{
    return std::to_string(value);
}

std::string longToStr(std::int64_t value)
{
    return std::to_string(value);
}

std::string intToString(std::int32_t value)
{
    return std::to_string(value);
}

int getFirstDigit(int value)
{
    // For 4721 the logarithm is about 3.67, its floor 3, and 4721 / 1000 cuts to 4. The value must
    // be positive, as zero and negatives have no usable logarithm.
    return static_cast<int>(value / std::pow(DecimalBase, std::floor(std::log10(value))));
}

std::vector<std::string> splitStringToStringVector(std::string_view text, std::string_view separator)
{
    std::vector<std::string> pieces;
    // An empty separator would be found at start again and again, and the loop would not end.
    if (separator.empty()) {
        pieces.emplace_back(text);
        return pieces;
    }
    std::size_t start = 0;
    for (auto found = text.find(separator); found != std::string_view::npos;
         found = text.find(separator, start)) {
        pieces.emplace_back(text.substr(start, found - start));
        start = found + separator.size();
    }
    // The rest after the last separator is added even when empty, so n separators give n + 1
    // pieces: "a,,b" gives "a", "" and "b", and an empty text one empty piece.
    pieces.emplace_back(text.substr(start));
    return pieces;
}

eng::ValueVector splitString(std::string_view text, std::string_view separator, bool dropEmpty)
{
    eng::ValueVector values;
    for (auto& piece : splitStringToStringVector(text, separator)) {
        if (!dropEmpty || !piece.empty()) {
            values.emplace_back(std::move(piece));
        }
    }
    return values;
}

std::string createStringWithFormat(const char* format, ...)
{
    std::unique_ptr<char, decltype(&std::free)> buffer(
        static_cast<char*>(std::malloc(FormatBufferBytes)), &std::free);
    if (!buffer) {
        return {};
    }
    va_list arguments;
    va_start(arguments, format);
    const int length = std::vsnprintf(buffer.get(), FormatBufferBytes, format, arguments);
    va_end(arguments);
    if (length < 0) {
        return {};
    }
    // vsnprintf returns the length that the full text would have, so a text cut to the buffer must
    // be limited to the bytes written before the terminator.
    return std::string(buffer.get(), std::min(static_cast<std::size_t>(length), FormatBufferBytes - 1));
}

// Replaces the first %d or %i by hand, without printf, so other percent signs in the text cannot
// ask for arguments that were not passed. With 7, "%d of 100%%" gives "7 of 100%" and "%d/%d"
// gives "7/%d".
std::string substituteNumber(std::string_view text, std::int64_t number)
{
    std::string out;
    out.reserve(text.size());
    bool placed = false;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char next = at + 1 < text.size() ? text[at + 1] : '\0';
        const bool sign = text[at] == '%';
        if (sign && next == '%') {
            out += '%';
            ++at;
        } else if (sign && !placed && (next == 'd' || next == 'i')) {
            out += longToStr(number);
            placed = true;
            ++at;
        } else {
            out += text[at];
        }
    }
    return out;
}

std::string replaceAll(std::string text, std::string_view search, std::string_view replacement)
{
    if (search.empty()) {
        return text;
    }
    // The search goes on behind the inserted text, so replacing "a" by "aa" ends even though the
    // replacement contains the search text.
    for (auto found = text.find(search); found != std::string::npos;
         found = text.find(search, found + replacement.size())) {
        text.replace(found, search.size(), replacement);
    }
    return text;
}

bool replaceAllWithCase(
    std::string& target, std::string_view searchIn, std::string_view search, std::string_view replacement)
{
    if (search.empty()) {
        return false;
    }
    bool replaced = false;
    for (auto found = searchIn.find(search); found != std::string_view::npos && found < target.size();
         found = searchIn.find(search, found + std::max<std::size_t>(replacement.size(), 1))) {
        target.replace(found, search.size(), replacement);
        replaced = true;
    }
    return replaced;
}

std::string urlencode(std::string_view text)
{
    std::string encoded;
    for (char character : text) {
        // Plain char may be signed; as an unsigned byte, each byte of a multi-byte character gets
        // its own escape, such as %C3%A9. A space becomes %20.
        const auto byte = static_cast<unsigned char>(character);
        if (isUnreserved(byte)) {
            encoded += character;
        } else {
            encoded += '%';
            encoded += char2hex(byte);
        }
    }
    return encoded;
}

std::string char2hex(unsigned char byte)
{
    // hexDigit masks its argument to four bits, so the low digit can take the whole byte: 0x2F
    // gives "2F".
    return {hexDigit(byte >> NibbleBits), hexDigit(byte)};
}

bool compareAppVersions(std::string_view a, std::string_view b)
{
    // Strictly less: equal versions give false in both directions.
    return versionValue(a) < versionValue(b);
}

std::string buildVersionConverter(const std::string& text)
{
    for (const auto& [code, version] : BuildCodeVersions) {
        if (text == code) {
            return std::string(version);
        }
    }
    return text;
}

eng::Value getValueFromValueMap(const eng::ValueMap& map, const std::string& key)
{
    const auto found = map.find(key);
    // find is used so that a missing key is not added to the map; it yields an empty string value
    // instead.
    return found == map.end() ? eng::Value(std::string()) : found->second;
}

} // namespace kz2
