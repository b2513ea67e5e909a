/*
 * Pins the cipher from the words up: the mixing of 32-bit words against fixed results, then the
 * byte functions that frame a text and cut or pad its key, then the check on the length word. A
 * framed text is its bytes packed low byte first into words, padded, with its length as the last
 * word. Deciphering gives no value when that length does not fit the words.
 */
#include "Storage/Xxtea.h"

#include <gtest/gtest.h>

namespace kz2 {
namespace {

std::vector<std::uint8_t> bytesOf(std::string_view text)
{
    return {text.begin(), text.end()};
}

// Worked through the published mixing function by hand.
TEST(XxteaTest, EnciphersKnownBlocks)
{
    std::vector<std::uint32_t> zeros = {0, 0};
    xxteaEncipherWords(zeros, XxteaKey {});
    EXPECT_EQ(zeros, (std::vector<std::uint32_t> {0x053704ab, 0x575d8c80}));

    std::vector<std::uint32_t> counting = {0x04030201, 0x08070605};
    // Each four key bytes form a word, low byte first: 01 02 03 04 becomes 0x04030201.
    const XxteaKey key = xxteaKeyFromText("\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a\x0b\x0c\x0d\x0e\x0f\x10");
    EXPECT_EQ(key, (XxteaKey {0x04030201, 0x08070605, 0x0c0b0a09, 0x100f0e0d}));
    xxteaEncipherWords(counting, key);
    EXPECT_EQ(counting, (std::vector<std::uint32_t> {0x0e89c533, 0x420bfb2c}));
    xxteaDecipherWords(counting, key);
    EXPECT_EQ(counting, (std::vector<std::uint32_t> {0x04030201, 0x08070605}));

    // "KZ" framed with its length under a short key, which is zero-padded.
    EXPECT_EQ(xxtea_encrypt(bytesOf("KZ"), "1234"),
        (std::vector<std::uint8_t> {0x80, 0xf2, 0x4a, 0xf1, 0x8e, 0xdd, 0x80, 0x0f}));
}

TEST(XxteaTest, RoundTripsEveryLengthAndRejectsWrongKeys)
{
    const std::string text = "the quick brown fox";
    for (std::size_t length = 1; length <= text.size(); ++length) {
        const auto plain = bytesOf(text.substr(0, length));
        // Only the first 16 characters of a key count, so the shorter key below opens this.
        const auto cipher = xxtea_encrypt(plain, "12345678901234567890");
        // Length 5 takes (5 + 3) / 4 = 2 words and one for the length: 12 bytes.
        EXPECT_EQ(cipher.size(), 4 * ((length + 3) / 4 + 1));
        const auto back = xxtea_decrypt(cipher, "1234567890123456");
        ASSERT_TRUE(back.has_value()) << length;
        EXPECT_EQ(*back, plain);
        // Differs only in the sixteenth character, the last that counts.
        EXPECT_FALSE(xxtea_decrypt(cipher, "1234567890123457").has_value()) << length;
    }
    EXPECT_FALSE(xxtea_decrypt({}, "k").has_value());
    // The empty text frames to its length word alone, which never deciphers.
    EXPECT_EQ(xxtea_encrypt({}, "k").size(), 4u);
    EXPECT_FALSE(xxtea_decrypt(xxtea_encrypt({}, "k"), "k").has_value());
}

TEST(XxteaTest, AcceptsOnlyLengthsThatFitTheWords)
{
    const XxteaKey key = xxteaKeyFromText("key");
    constexpr std::uint32_t WordCount = 3;
    struct Case {
        std::uint32_t claimed;
        bool accepted;
    };
    // Two text words hold 5 to 8 bytes; 4 would fit one word and 9 needs three. Adding 3 to
    // 0xFFFFFFFF in 32 bits wraps to 2, so rounding up alone could mistake it for a tiny length.
    const Case cases[] = {{4, false}, {5, true}, {8, true}, {9, false}, {0xFFFFFFFF, false}};
    for (const auto& c : cases) {
        std::vector<std::uint32_t> words = {0x64636261, 0x68676665, c.claimed};
        xxteaEncipherWords(words, key);
        std::vector<std::uint8_t> bytes;
        for (auto word : words) {
            for (int shift = 0; shift < 32; shift += 8) {
                bytes.push_back(static_cast<std::uint8_t>(word >> shift));
            }
        }
        ASSERT_EQ(bytes.size(), 4 * WordCount);
        const auto plain = xxtea_decrypt(bytes, "key");
        EXPECT_EQ(plain.has_value(), c.accepted) << c.claimed;
        if (plain) {
            EXPECT_EQ(plain->size(), c.claimed);
        }
    }
}

} // namespace
} // namespace kz2
