#pragma once

#include "Utils/Hash.h"

#include <cstdint>

namespace kz2::heroShapes {

// The hero's three bodies and the shapes a hero bounces off in an ordinary landing, by the name hash
// under which our shape files key them.
inline constexpr std::uint64_t PlayerFeet = constexpr_sdbm("playerFeetShape"); // landings and stomps
inline constexpr std::uint64_t PlayerSecond = constexpr_sdbm("playerSecondShape"); // the squeeze before one
inline constexpr std::uint64_t PlayerBody = constexpr_sdbm("playerBodyShape"); // knocked out by monsters

inline constexpr std::uint64_t PlatformTop = constexpr_sdbm("platformTopShape");
inline constexpr std::uint64_t PulleyWireMonster = constexpr_sdbm("pulleyWireMonsterShape");
inline constexpr std::uint64_t Tnt = constexpr_sdbm("tntShape");
inline constexpr std::uint64_t FiremansLadder = constexpr_sdbm("firemansLadderShape");
inline constexpr std::uint64_t SpareBounce = constexpr_sdbm("spareBounceShape");

} // namespace kz2::heroShapes
