#pragma once

#include "Core/EntityId.h"

namespace kz2 {

// A platform under a clump of leaves that shakes when the hero lands; with `withEgg` the leaves hide
// one of the six eggs, drawn at random, which the first landing pops out.
EntityId createBunnyLeavesPlatform(bool withEgg);
EntityId createBunnyLeavesPlatformWithEgg();
// The same sliding from side to side at `speed` points a frame.
EntityId createBunnyLeavesMovingPlatform(bool withEgg, float speed);

// The bunny's egg, lobbed in an arc; its thrower places it and sets it moving.
EntityId createBunnyProjectile();

} // namespace kz2
