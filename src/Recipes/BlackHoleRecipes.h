#pragma once

#include "Core/EntityId.h"

namespace kz2 {

// A hole that swallows the hero, coins and balls; the caller places it and adds it to the scene.
EntityId createBlackHole();
// The plumber's hole, whose lid shuts over it at the first touch.
EntityId createBlackHolePlumber();

} // namespace kz2
