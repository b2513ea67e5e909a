#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace kz2 {

using XxteaKey = std::array<std::uint32_t, 4>;

// The first 16 bytes of the key text as four little-endian words, zero-padded when shorter.
XxteaKey xxteaKeyFromText(std::string_view key);

// The block cipher on whole words; fewer than two words are left as they are.
void xxteaEncipherWords(std::span<std::uint32_t> words, const XxteaKey& key);
void xxteaDecipherWords(std::span<std::uint32_t> words, const XxteaKey& key);

// Enciphers the bytes with their length appended as one more word, so that deciphering can
// restore the exact length.
std::vector<std::uint8_t> xxtea_encrypt(std::span<const std::uint8_t> data, std::string_view key);
// Nothing when the data is empty or its length word does not fit its size (a wrong key, a cut or
// foreign file).
std::optional<std::vector<std::uint8_t>> xxtea_decrypt(
    std::span<const std::uint8_t> data, std::string_view key);

} // namespace kz2
