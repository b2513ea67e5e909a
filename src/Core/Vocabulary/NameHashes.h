#pragma once

#include <cstdint>

namespace kz2 {

// Component type ids that are not the name hash of their class: scene files and the landing rules
// know these components by these values.
namespace FixedTypeId {
inline constexpr std::uint32_t SecretCrate = 0x9321180c;
inline constexpr std::uint32_t FaceToPlayer = 0xe630ee40;
} // namespace FixedTypeId

// Suits that no characters list of the game names: the propeller hat still knows where to sit on
// them by their name hash, should a list bring them.
namespace UnlistedSuit {
inline constexpr std::uint32_t A = 0xb4c7de6b;
inline constexpr std::uint32_t B = 0x06ebbb0a;
inline constexpr std::uint32_t C = 0xd3b7bb92;
inline constexpr std::uint32_t D = 0xe5f40516;
inline constexpr std::uint32_t E = 0x3ebcbf79;
inline constexpr std::uint32_t F = 0x5e956e86;
} // namespace UnlistedSuit

} // namespace kz2
