#pragma once

#include "Core/EntityId.h"

namespace kz2 {

// The space suit's laser bolt: a straight shot that the laser shooter places, sets moving and adds.
// It goes once its whole rectangle has left the screen, whichever side it flew out of.
EntityId createSpaceProjectile();
// The mech suit's laser shot, the same bolt with the mech's frame and shape.
EntityId createMechProjectile();

} // namespace kz2
