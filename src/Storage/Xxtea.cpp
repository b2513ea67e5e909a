/*
 * Enciphers byte strings with XXTEA, which works on 32-bit words. Bytes are packed into
 * little-endian words, the word array is enciphered in place as one block, and the words are
 * unpacked again. The data's length travels as the last word inside the block, and xxtea_decrypt
 * checks it before it returns anything.
 */
#include "Storage/Xxtea.h"

#include <algorithm>

namespace kz2 {

namespace {

constexpr std::uint32_t Delta = 0x9E3779B9;
constexpr std::uint32_t BaseRounds = 6;
constexpr std::uint32_t RoundsPerWordCount = 52;
constexpr std::size_t KeyBytes = 16;
constexpr std::size_t WordBytes = 4;
constexpr unsigned ByteBits = 8;
// The length word may claim up to three padding bytes in the last data word.
constexpr std::size_t MaxPaddingBytes = 3;

// Index (p & 3) ^ e stays within the four key words, because e is 0 to 3 at both callers.
std::uint32_t mix(
    std::uint32_t y, std::uint32_t z, std::uint32_t sum, std::size_t p, std::uint32_t e, const XxteaKey& key)
{
    return (((z >> 5) ^ (y << 2)) + ((y >> 3) ^ (z << 4))) ^ ((sum ^ y) + (key[(p & 3) ^ e] ^ z));
}

// Needs wordCount * 4 to be at least the byte count. Bytes 01 02 become the word 0x0201; places
// without a byte stay zero.
std::vector<std::uint32_t> wordsFromBytes(std::span<const std::uint8_t> bytes, std::size_t wordCount)
{
    std::vector<std::uint32_t> words(wordCount, 0);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        words[i / WordBytes] |= static_cast<std::uint32_t>(bytes[i]) << (ByteBits * (i % WordBytes));
    }
    return words;
}

std::vector<std::uint8_t> bytesFromWords(const std::vector<std::uint32_t>& words, std::size_t byteCount)
{
    std::vector<std::uint8_t> bytes(byteCount);
    for (std::size_t i = 0; i < byteCount; ++i) {
        bytes[i] = static_cast<std::uint8_t>(words[i / WordBytes] >> (ByteBits * (i % WordBytes)));
    }
    return bytes;
}

} // namespace

XxteaKey xxteaKeyFromText(std::string_view key)
{
    std::array<std::uint8_t, KeyBytes> bytes {};
    std::copy_n(key.begin(), std::min(key.size(), KeyBytes), bytes.begin());
    XxteaKey words {};
    const auto asWords = wordsFromBytes(bytes, words.size());
    std::copy(asWords.begin(), asWords.end(), words.begin());
    return words;
}

void xxteaEncipherWords(std::span<std::uint32_t> v, const XxteaKey& key)
{
    const std::size_t n = v.size();
    if (n < 2) {
        return;
    }
    // Short blocks get more rounds: 2 words take 6 + 26 = 32, and from 53 words on it is 6.
    std::uint32_t rounds = BaseRounds + RoundsPerWordCount / static_cast<std::uint32_t>(n);
    std::uint32_t sum = 0;
    std::uint32_t z = v[n - 1];
    while (rounds-- > 0) {
        sum += Delta;
        const std::uint32_t e = (sum >> 2) & 3;
        std::size_t p = 0;
        for (; p < n - 1; ++p) {
            const std::uint32_t y = v[p + 1];
            z = v[p] += mix(y, z, sum, p, e, key);
        }
        // The last word has the first as its right neighbour, which closes the ring. p has reached
        // n - 1 here and still picks the key word.
        z = v[n - 1] += mix(v[0], z, sum, p, e, key);
    }
}

void xxteaDecipherWords(std::span<std::uint32_t> v, const XxteaKey& key)
{
    const std::size_t n = v.size();
    if (n < 2) {
        return;
    }
    std::uint32_t rounds = BaseRounds + RoundsPerWordCount / static_cast<std::uint32_t>(n);
    // Unsigned wrap-around makes this product equal to the sum that enciphering reaches by
    // repeated adding.
    std::uint32_t sum = rounds * Delta;
    std::uint32_t y = v[0];
    while (rounds-- > 0) {
        const std::uint32_t e = (sum >> 2) & 3;
        std::size_t p = n - 1;
        // Runs from the last word down, so each step sees the same two neighbours that enciphering
        // saw at that word.
        for (; p > 0; --p) {
            const std::uint32_t z = v[p - 1];
            y = v[p] -= mix(y, z, sum, p, e, key);
        }
        y = v[0] -= mix(y, v[n - 1], sum, p, e, key);
        sum -= Delta;
    }
}

std::vector<std::uint8_t> xxtea_encrypt(std::span<const std::uint8_t> data, std::string_view key)
{
    // Rounded up: 5 bytes need 2 data words, and with the length word the result has 12 bytes.
    const std::size_t dataWords = (data.size() + WordBytes - 1) / WordBytes;
    auto words = wordsFromBytes(data, dataWords + 1);
    words.back() = static_cast<std::uint32_t>(data.size());
    xxteaEncipherWords(words, xxteaKeyFromText(key));
    return bytesFromWords(words, words.size() * WordBytes);
}

std::optional<std::vector<std::uint8_t>> xxtea_decrypt(
    std::span<const std::uint8_t> data, std::string_view key)
{
    const std::size_t wordCount = (data.size() + WordBytes - 1) / WordBytes;
    // One word could only be the length, with no data before it.
    if (wordCount < 2) {
        return std::nullopt;
    }
    auto words = wordsFromBytes(data, wordCount);
    xxteaDecipherWords(words, xxteaKeyFromText(key));
    const std::size_t length = words.back();
    const std::size_t capacity = (wordCount - 1) * WordBytes;
    // For 12 bytes the capacity is 8, so lengths 5 to 8 pass. The upper bound also keeps
    // bytesFromWords from reading past the words.
    if (length > capacity || length + MaxPaddingBytes < capacity) {
        return std::nullopt;
    }
    return bytesFromWords(words, length);
}

} // namespace kz2
