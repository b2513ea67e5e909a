#pragma once

#include "Core/EntityId.h"
#include "Recipes/RopeRecipes.h"

#include <cstdint>

namespace kz2 {

// The rock monster that stomps when the hero comes near, standing on the host; returns the host.
EntityId createStompingRockMonster(EntityId host);
// The same on a new static platform; returns the platform.
EntityId createStompingRockMonsterOnStaticPlatform();

// Ropes of `count` jointed segments `spacing` points apart, laid out from the rope's origin to the
// right. The strong rope is lighter and its neighbouring segments never drift more than one spacing
// apart.
RopeSegments createRope(std::int32_t count, std::int32_t spacing, std::int32_t visibilityOffset);
RopeSegments createStrongRope(std::int32_t count, std::int32_t spacing, std::int32_t visibilityOffset);

// The rock monster that hangs on a rope: a dynamic body the hero stomps and pushes away.
EntityId createMonsterRock();
// Hangs a monster rock on a rope of at least two segments from the host; returns the host.
EntityId attachMonsterRockToStick(EntityId host, std::int32_t count, std::int32_t spacing);
// A crumbling mountain platform with rocks and a monster rock on a six-segment rope; returns it.
EntityId createRightStickWithMonsterRock();

// A platform with a stick standing on it.
EntityId createPlatformWithStick();
// A blue platform tied by a strong rope of at least two segments to the static host, gliding to
// and fro under it; returns the blue platform.
EntityId createMovingPlatformAttachedToRope(EntityId host, std::int32_t count, std::int32_t spacing);
// The same with a new static platform and a rope of 15 segments 10 points apart.
EntityId createMovingAttachedToStaticPlatform();

} // namespace kz2
