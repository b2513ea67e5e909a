/*
 * Pins down the text helpers by fixed inputs and results: number conversion, splitting,
 * formatting, replacing, URL encoding, version comparison and map lookup. Most cases sit at an
 * edge, such as empty text, a missing match or the largest value, since callers meet the helpers'
 * quiet fallbacks there instead of errors.
 */
#include "Utils/StringUtils.h"

#include <gtest/gtest.h>

namespace kz2 {
namespace {

TEST(StringUtilsTest, ConvertsNumbers)
{
    EXPECT_EQ(strToUll("18446744073709551615"), 18446744073709551615ull);
    EXPECT_EQ(strToLong("-5"), -5);
    // Reading stops at the first character that is no digit, and a text without leading digits
    // gives 0.
    EXPECT_EQ(strToUll("12abc"), 12u);
    EXPECT_EQ(strToUll("abc"), 0u);
    EXPECT_EQ(ullToStr(18446744073709551615ull), "18446744073709551615");
    EXPECT_EQ(longToStr(-9), "-9");
    // Written as a difference because 2147483648 alone does not fit an int.
    EXPECT_EQ(intToString(-2147483647 - 1), "-2147483648");
    EXPECT_EQ(getFirstDigit(7), 7);
    EXPECT_EQ(getFirstDigit(1000), 1);
    EXPECT_EQ(getFirstDigit(98765), 9);
}

TEST(StringUtilsTest, SplitsKeepingOrDroppingEmptyPieces)
{
    using Pieces = std::vector<std::string>;
    EXPECT_EQ(splitStringToStringVector("a,b,,c", ","), (Pieces {"a", "b", "", "c"}));
    EXPECT_EQ(splitStringToStringVector("a,", ","), (Pieces {"a", ""}));
    // Empty text still gives one piece, and so does an empty separator further down, so the result
    // is not empty in either case.
    EXPECT_EQ(splitStringToStringVector("", ","), (Pieces {""}));
    EXPECT_EQ(splitStringToStringVector("a", "::"), (Pieces {"a"}));
    EXPECT_EQ(splitStringToStringVector("a::b", "::"), (Pieces {"a", "b"}));
    EXPECT_EQ(splitStringToStringVector("ab", ""), (Pieces {"ab"}));
    EXPECT_EQ(splitString("a,,b", ",", true).size(), 2u);
    const auto kept = splitString("a,,b", ",", false);
    ASSERT_EQ(kept.size(), 3u);
    EXPECT_EQ(kept[1], eng::Value(std::string()));
}

TEST(StringUtilsTest, FormatsAndCutsToTheBuffer)
{
    EXPECT_EQ(createStringWithFormat("%s-%d", "x", 5), "x-5");
    const std::string longText(200000, 'q');
    // The text is cut to 102400 characters less one, which leaves room for the terminator.
    EXPECT_EQ(createStringWithFormat("%s", longText.c_str()).size(), 102399u);
}

TEST(StringUtilsTest, PutsTheOneNumberIntoTextWithoutReadingItAsAFormat)
{
    // Only %d and %i take the number and %% becomes a single percent sign; other marks stay as
    // they are, so a text with %s or %n reads no argument.
    const std::pair<const char*, const char*> cases[] = {
        {"Jump %d times", "Jump -7 times"},
        {"%i left, 100%% sure", "-7 left, 100% sure"},
        {"%s %n %x %d %d", "%s %n %x -7 %d"}, // only the first number is filled in
        {"no number", "no number"},
        {"ends in %", "ends in %"},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(substituteNumber(text, -7), expected) << text;
    }
}

TEST(StringUtilsTest, ReplacesWithoutSearchingTheReplacement)
{
    // The search goes on behind each match: the first two letters become "b" and the lone "a" left
    // over stays.
    EXPECT_EQ(replaceAll("aaa", "aa", "b"), "ba");
    // The inserted "aa" is not searched again, or this would never end.
    EXPECT_EQ(replaceAll("xax", "a", "aa"), "xaax");
    EXPECT_EQ(replaceAll("abc", "", "z"), "abc");

    std::string target = "Hello BAD bad World";
    const std::string lower = "hello bad bad world";
    // Matches are looked for in the lower-case copy and replaced in the target, so "BAD" is found
    // while "Hello" keeps its capital.
    EXPECT_TRUE(replaceAllWithCase(target, lower, "bad", "***"));
    EXPECT_EQ(target, "Hello *** *** World");
    EXPECT_FALSE(replaceAllWithCase(target, lower, "good", "****"));
    std::string shorter = "ab";
    EXPECT_TRUE(replaceAllWithCase(shorter, "abab", "ab", ""));
}

TEST(StringUtilsTest, EncodesUrlBytes)
{
    EXPECT_EQ(urlencode("a b~-._Z9"), "a%20b~-._Z9");
    // Each byte is escaped by itself, so this two-byte character gives two escapes, also where
    // char is signed.
    EXPECT_EQ(urlencode("\xC3\xA9"), "%C3%A9");
    EXPECT_EQ(urlencode("&="), "%26%3D");
    EXPECT_EQ(char2hex(0x0F), "0F");
}

TEST(StringUtilsTest, ComparesVersionsAndConvertsBuildCodes)
{
    struct Case {
        const char* a;
        const char* b;
        // True when the first version is lower than the second; equal versions give false.
        bool older;
    };
    const Case cases[] = {
        {"1.9", "1.10", true},
        {"1.10", "1.9", false},
        {"1.2.3", "1.2.3", false},
        {"1.2", "1.2.1", true},
        {"1.100", "2.0", false},
        {"x.1", "0.2", true},
        {"1.2.3.4.9", "1.2.3.4", false},
    };
    // Parts compare as numbers, so 1.9 is older than 1.10 because 9 < 10. In "x.1" the first part
    // counts as 0, and then 1 < 2 decides.
    for (const auto& c : cases) {
        EXPECT_EQ(compareAppVersions(c.a, c.b), c.older) << c.a << " vs " << c.b;
    }
    EXPECT_EQ(buildVersionConverter("18"), "1.2.0");
    EXPECT_EQ(buildVersionConverter("19"), "1.2.1");
    EXPECT_EQ(buildVersionConverter("21"), "1.2.3");
    // The conversion ends at 21; a later code, or a text that is already a version, comes back
    // unchanged.
    EXPECT_EQ(buildVersionConverter("22"), "22");
    EXPECT_EQ(buildVersionConverter("1.2.3"), "1.2.3");
}

TEST(StringUtilsTest, MissingKeyGivesAnEmptyText)
{
    const eng::ValueMap map = {{"k", eng::Value(3)}};
    EXPECT_EQ(getValueFromValueMap(map, "k"), eng::Value(3));
    const eng::Value missing = getValueFromValueMap(map, "other");
    // The type is checked too, because a value of another type could also read as empty text.
    EXPECT_EQ(missing.getType(), eng::Value::Type::String);
    EXPECT_EQ(missing.asString(), "");
}

} // namespace
} // namespace kz2
