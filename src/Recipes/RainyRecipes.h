#pragma once

#include "Core/EntityId.h"

namespace kz2 {

// Wet platforms: classic platforms with a puddle that splashes, or with mud that spatters the hero.
// The active world's folder gives their frames, so one recipe serves every world that has them.
EntityId createStaticPuddlePlatform();
EntityId createMovingPuddlePlatform();
// A moving puddle platform that wraps round the screen's sides, either way at random.
EntityId createMovingLoopPuddlePlatformWithDefaultSpeed();
EntityId createStaticMudPlatform();
EntityId createMovingMudPlatform();
// A static platform in the mud's look with a splash frozen on it; it is a plain platform otherwise.
EntityId createStaticMudPlatformWithSplash();

} // namespace kz2
