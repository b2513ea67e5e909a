/*
 * Checks hashing, Base64 and the seeded random numbers against known values, round trips and range
 * limits. The random test seeds the engine itself, so it does not depend on what ran before it.
 */
#include "Base/Crypto.h"
#include "Base/Random.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace eng {
namespace {

std::string text(const std::vector<unsigned char>& bytes)
{
    return {bytes.begin(), bytes.end()};
}

TEST(Crypto, Md5IsLowerCaseHexOfTheBytes)
{
    EXPECT_EQ(md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(md5Hex("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(md5Hex(std::string("a\0b", 3)), md5Hex(std::string("a\0b", 3)));
    // The explicit length keeps the zero byte inside the string. A hash that stopped there would
    // give the same result as for "a".
    EXPECT_NE(md5Hex(std::string("a\0b", 3)), md5Hex("a"));
}

TEST(Crypto, Base64RoundTripsAnyBytes)
{
    EXPECT_EQ(base64Encode(""), "");
    EXPECT_EQ(base64Encode("f"), "Zg==");
    EXPECT_EQ(base64Encode("fo"), "Zm8=");
    EXPECT_EQ(base64Encode("foo"), "Zm9v");
    std::string bytes;
    for (int i = 0; i < 256; ++i) {
        bytes += static_cast<char>(i);
    }
    // The short lengths cover both kinds of padding and none, and 256 takes in every byte value.
    for (std::size_t length : {0u, 1u, 2u, 3u, 100u, 256u}) {
        std::string part = bytes.substr(0, length);
        EXPECT_EQ(text(base64Decode(base64Encode(part))), part) << length << " bytes";
    }
}

TEST(Crypto, Base64DecodeAcceptsLineBreaksAndMissingPaddingAndRejectsTheRest)
{
    struct Case {
        const char* input;
        const char* decoded; // empty: rejected or nothing
    };
    // The rejected rows are a lone character, which carries 6 bits and so no whole byte, data
    // after padding, too much padding, and characters outside the standard alphabet.
    const Case cases[] = {
        {"Zm9vYmFy", "foobar"},
        {"Zm9v\r\nYmFy\n", "foobar"},
        {"Zg", "f"},
        {"Zm8", "fo"},
        {"Zg==", "f"},
        {"", ""},
        {"Z", ""},
        {"Zg=A", ""},
        {"Zg===", ""},
        {"Zm9v!mFy", ""},
        {"Zm9v-mFy", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(text(base64Decode(c.input)), c.decoded) << '"' << c.input << '"';
    }
}

TEST(Random, OneSeedRepeatsTheSequenceAndRangesIncludeBothEnds)
{
    seedRandomEngine(42);
    std::vector<int> first;
    for (int i = 0; i < 20; ++i) {
        first.push_back(randomInt(0, 1000000));
    }
    seedRandomEngine(42);
    for (int value : first) {
        EXPECT_EQ(randomInt(0, 1000000), value);
    }

    std::set<int> seen;
    // The seed set above also fixes these draws, so whether all five values turn up does not
    // change from run to run.
    for (int i = 0; i < 1000; ++i) {
        int value = randomInt(-2, 2);
        ASSERT_GE(value, -2);
        ASSERT_LE(value, 2);
        seen.insert(value);
        float real = randomReal(0.5f, 0.75f);
        ASSERT_GE(real, 0.5f);
        ASSERT_LT(real, 0.75f);
    }
    EXPECT_EQ(seen.size(), 5u);
    EXPECT_EQ(randomInt(7, 7), 7);
    // With the ends reversed the first argument comes back.
    EXPECT_EQ(randomInt(9, 3), 9);
}

} // namespace
} // namespace eng
