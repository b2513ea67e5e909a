#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kz2 {

// The one name hash of the game: type ids, property keys, object, theme, shape and scene names.
// Characters are taken as signed bytes and folded from the last to the first, so constants
// computed by the compiler equal hashes computed at run time.
constexpr std::uint32_t SdbmMultiplier = 65599;

constexpr std::uint32_t sdbmStep(std::uint32_t hash, char character)
{
    constexpr unsigned SignBit = 0x80u;
    constexpr std::uint32_t SignExtension = 0xFFFFFF00u; // a byte from 0x80 up counts as negative
    const auto byte = static_cast<unsigned char>(character);
    const std::uint32_t extended = (byte & SignBit) != 0 ? (byte | SignExtension) : byte;
    return extended + SdbmMultiplier * hash;
}

// Hash of the characters from `start` up to the first zero character.
constexpr std::uint32_t constexpr_sdbm(const char* text, std::size_t start = 0)
{
    std::size_t end = start;
    while (text[end] != '\0') {
        ++end;
    }
    std::uint32_t hash = 0;
    for (std::size_t i = end; i > start; --i) {
        hash = sdbmStep(hash, text[i - 1]);
    }
    return hash;
}

// Hash of the characters from `start` up to the first zero character or the end.
constexpr std::uint32_t sdbm(std::string_view text, std::size_t start = 0)
{
    if (start >= text.size()) {
        return 0;
    }
    std::size_t end = start;
    while (end < text.size() && text[end] != '\0') {
        ++end;
    }
    std::uint32_t hash = 0;
    for (std::size_t i = end; i > start; --i) {
        hash = sdbmStep(hash, text[i - 1]);
    }
    return hash;
}

} // namespace kz2
