#pragma once

#include <string>
#include <string_view>

namespace eng {

inline constexpr char32_t ReplacementCharacter = 0xFFFD;

// Code points of UTF-8 text. A malformed or cut-off sequence becomes one replacement character
// and decoding goes on with the next byte that can start a character.
std::u32string decodeUtf8(std::string_view text);
// The same into `into`, which keeps its room: text that changes every frame decodes without allocating.
void decodeUtf8(std::string_view text, std::u32string& into);

} // namespace eng
