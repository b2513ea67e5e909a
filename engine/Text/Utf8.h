#pragma once

#include <string>
#include <string_view>

namespace eng {

inline constexpr char32_t ReplacementCharacter = 0xFFFD;

// Code points of UTF-8 text. A malformed or cut-off sequence becomes one replacement character
// and decoding goes on with the next byte that can start a character.
std::u32string decodeUtf8(std::string_view text);

} // namespace eng
