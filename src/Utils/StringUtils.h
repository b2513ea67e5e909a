#pragma once

#include "Files/Value.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kz2 {

// Leading decimal number; a text without one, or out of range, gives 0.
std::uint64_t strToUll(std::string_view text);
// The same unsigned conversion as a signed value, so "-5" gives -5.
std::int64_t strToLong(std::string_view text);
std::string ullToStr(std::uint64_t value);
std::string longToStr(std::int64_t value);
std::string intToString(std::int32_t value);
// The leading decimal digit of a positive number.
int getFirstDigit(int value);

// The pieces between occurrences of the separator, empty ones kept: "a," gives "a" and "". An
// empty separator gives the whole text as one piece.
std::vector<std::string> splitStringToStringVector(std::string_view text, std::string_view separator);
eng::ValueVector splitString(std::string_view text, std::string_view separator, bool dropEmpty);

// printf-style formatting, cut to 102399 bytes.
[[gnu::format(printf, 1, 2)]] std::string createStringWithFormat(const char* format, ...);
// Text from data with its one number in place, never read as a format: the first "%d" or "%i"
// becomes the number and "%%" a percent sign; any other "%" stays as written.
std::string substituteNumber(std::string_view text, std::int64_t number);

// Every occurrence left to right; a replacement is never searched again. An empty search text
// changes nothing.
std::string replaceAll(std::string text, std::string_view search, std::string_view replacement);
// Finds `search` in `searchIn` and overwrites the same places of `target` with `replacement`, so
// that a lower-cased copy finds case-insensitive matches. True when anything was replaced.
bool replaceAllWithCase(
    std::string& target, std::string_view searchIn, std::string_view search, std::string_view replacement);

// Letters, digits and "-._~" stay; every other byte becomes %XX.
std::string urlencode(std::string_view text);
std::string char2hex(unsigned char byte);

// True when version `a` is older than `b` ("1.9" is older than "1.10").
bool compareAppVersions(std::string_view a, std::string_view b);
// The build codes 18 to 21 become 1.2.0 to 1.2.3; every other text stays.
std::string buildVersionConverter(const std::string& text);

// A copy of the value under `key`, or a value holding the empty text.
eng::Value getValueFromValueMap(const eng::ValueMap& map, const std::string& key);

} // namespace kz2
