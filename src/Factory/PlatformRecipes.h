#pragma once

#include "Core/EntityId.h"

namespace kz2 {

// The classic platforms. Each returns a new entity that is not yet in a scene; the caller positions
// it and adds it.
EntityId createStaticPlatform();
EntityId createMovingPlatform(float speed); // points a frame; the sign is the direction
EntityId createMovingPlatformWithDefaultSpeed();
EntityId createMovingLoopPlatformWithDefaultSpeed();
EntityId createBrokenPlatform();

} // namespace kz2
