#pragma once

#include "Utils/Hash.h"

#include <cstdint>

namespace kz2::heroShapes {

// The hero's three bodies and the shapes a hero bounces off in an ordinary landing, by the name hash
// under which the shape files key them.
inline constexpr std::uint64_t PlayerFeet = constexpr_sdbm("playerFeetShape"); // landings and stomps
inline constexpr std::uint64_t PlayerSecond = constexpr_sdbm("playerSecondShape"); // the squeeze before one
inline constexpr std::uint64_t PlayerBody = constexpr_sdbm("playerBodyShape"); // knocked out by monsters

inline constexpr std::uint64_t PlatformTop = constexpr_sdbm("platformTopShape");
inline constexpr std::uint64_t PulleyWireMonster = constexpr_sdbm("pulleyWireMonsterShape");
inline constexpr std::uint64_t Tnt = constexpr_sdbm("tntShape");
inline constexpr std::uint64_t FiremansLadder = constexpr_sdbm("firemansLadderShape");
inline constexpr std::uint64_t SpareBounce = constexpr_sdbm("spareBounceShape");

static_assert(PlayerFeet == 0xe4757ec0u && PlayerSecond == 0x25ebe5f4u && PlayerBody == 0x95623de0u);
static_assert(PlatformTop == 0x41c28f22u && PulleyWireMonster == 0xee0354e2u && Tnt == 0xf0bd4ca1u
    && FiremansLadder == 0xa1269911u && SpareBounce == 0xcfded03fu);

} // namespace kz2::heroShapes
