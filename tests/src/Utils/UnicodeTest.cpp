#include "Utils/Unicode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace kz2 {
namespace {

TEST(LowerCaseTest, MapsWithinTheSameByteLength)
{
    struct Case {
        const char* text;
        const char* lower;
    };
    const Case cases[] = {
        {"\xC3\x84\xC3\x96\xC3\x9C STRASSE \xD0\x90\xD0\x91\xD0\x92",
            "\xC3\xA4\xC3\xB6\xC3\xBC strasse \xD0\xB0\xD0\xB1\xD0\xB2"},
        {"\xCE\xA3", "\xCF\x83"}, // Greek capital sigma
        {"\xEF\xBC\xA1", "\xEF\xBD\x81"}, // fullwidth A
        {"\xE1\xBA\x9E", "\xE1\xBA\x9E"}, // capital sharp s: its lower case is shorter
        {"\xC4\xB0", "\xC4\xB0"}, // dotted capital I: its lower case is shorter
        {"\xE1\x82\xA0", "\xE1\x83\x90"}, // Georgian capital folds to Mkhedruli
        {"\xE2\xB4\x80", "\xE1\x83\x90"}, // Georgian supplement letter too
        {"\xC6\x8E", "\xC9\x98"}, // reversed E
        {"\xC6\xA6", "\xC6\xA6"}, // kept although mapped elsewhere
        {"\xE2\x84\xAA", "\xE2\x84\xAA"}, // Kelvin sign is a symbol here
        {"\xF0\x90\x90\x80", "\xF0\x90\x90\xA8"}, // Deseret
        {"\xF0\x9E\xA4\x80", "\xF0\x9E\xA4\xA2"}, // Adlam
        {"\xE4\xB8\xAD 9!", "\xE4\xB8\xAD 9!"},
        {"\x80\xC3Z", "\x80\xC3z"}, // stray and cut bytes stay, the walk goes on
    };
    for (const auto& c : cases) {
        std::string text = c.text;
        lowerCaseUtf8InPlace(text.data());
        EXPECT_EQ(text, c.lower) << c.text;
        EXPECT_EQ(stringToLowercaseUTF(c.text), c.lower);
    }
    EXPECT_EQ(lowerCaseUtf8InPlace(nullptr), nullptr);
    EXPECT_EQ(stringToLowercaseUTF(""), "");
}

TEST(LowerCaseTest, StopsAtTheEndOfTextWithinASequence)
{
    // What follows the terminating zero is another's memory: a capital there must stay.
    for (const char* cut : {"\xC3", "\xE0", "\xE0\xA0", "\xF0", "\xF0\x90\x90"}) {
        char buffer[16] = {};
        std::strcpy(buffer, cut);
        const std::size_t end = std::strlen(buffer);
        std::copy_n("\xD0\x90Q", 3, buffer + end + 1);
        lowerCaseUtf8InPlace(buffer);
        EXPECT_EQ(std::string(buffer + end + 1, 3), "\xD0\x90Q");
        EXPECT_EQ(std::string(buffer), cut);
    }
}

TEST(FontGlyphSetTest, HoldsTheFontsCharacters)
{
    EXPECT_EQ(fontGlyphCount(), 487u);
    EXPECT_TRUE(isKZFontUnicode(U' '));
    EXPECT_TRUE(isKZFontUnicode(0x20AC));
    EXPECT_TRUE(isKZFontUnicode(0xF8FF));
    EXPECT_TRUE(isKZFontUnicode(0x0416));
    EXPECT_FALSE(isKZFontUnicode(0x0114));
    EXPECT_FALSE(isKZFontUnicode(0x4E2D));
    EXPECT_FALSE(isKZFontUnicode(0x7F));
    EXPECT_TRUE(isCJKWithoutEmojiUnicode(0x4E2D));
    EXPECT_TRUE(isCJKWithoutEmojiUnicode(0xAC00));
    EXPECT_FALSE(isCJKWithoutEmojiUnicode(0x1F600));
}

TEST(AdoptNameStringTest, ShortensAndTellsWhetherTheFontDrawsIt)
{
    std::string name = "abcdefghijklmnopqrst";
    EXPECT_TRUE(adoptNameString(name, 12));
    EXPECT_EQ(name, "abcdefghijkl");
    name = "abc";
    EXPECT_TRUE(adoptNameString(name, 0));
    EXPECT_EQ(name, "a");
    name = "Jo\xE4\xB8\xAD\xC3\xA9xyz";
    EXPECT_FALSE(adoptNameString(name, 4));
    EXPECT_EQ(name, "Jo\xE4\xB8\xAD\xC3\xA9");
    name = "";
    EXPECT_TRUE(adoptNameString(name, 5));
    EXPECT_EQ(name, "");
}

} // namespace
} // namespace kz2
