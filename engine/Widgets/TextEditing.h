#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Editing arithmetic on UTF-8 text, counted in characters (code points), for the edit box.
namespace eng::editing {

// Typed text as the edit box keeps it: malformed sequences become U+FFFD and control characters
// (line breaks included: the box holds one line) are dropped.
std::string cleanTypedText(std::string_view utf8);

// Characters in well-formed UTF-8 text.
std::size_t countCharacters(std::string_view utf8);
// The leading `count` characters.
std::string_view firstCharacters(std::string_view utf8, std::size_t count);
// The text without its last character.
std::string_view withoutLastCharacter(std::string_view utf8);

} // namespace eng::editing
