#pragma once

#include <string>

namespace kz2 {

// Lower-cases zero-terminated UTF-8 text in place without changing its byte length: a character
// whose lower-case form has another length, a malformed byte and a sequence cut off by the end of
// the text stay as they are. Null stays null.
char* lowerCaseUtf8InPlace(char* text);
// A lower-cased copy.
std::string stringToLowercaseUTF(const char* text);

// Whether the game's bitmap font has a glyph for the code point.
bool isKZFontUnicode(char32_t codePoint);
// The number of code points that the game's font can draw.
std::size_t fontGlyphCount();
// Keeps the first `maxCharacters` characters of a player's name (at least one) and tells whether
// the font can draw all that are kept. An empty name stays empty and answers true.
bool adoptNameString(std::string& name, std::size_t maxCharacters);
bool isCJKWithoutEmojiUnicode(char32_t codePoint);

} // namespace kz2
