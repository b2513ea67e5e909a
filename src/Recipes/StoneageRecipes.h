#pragma once

#include "Core/EntityId.h"

namespace kz2 {

// The stone-age world's creatures. Each stands in its editor scene's own placement under its host
// platform's sprite and rides with it; given the invalid id, the T-rex and the turtle stand alone.
EntityId createTriceratop(EntityId host);
EntityId createTRexMonster(EntityId host);
EntityId createTurtle(EntityId host);

// A new static platform carrying the creature; each returns the platform.
EntityId createTriceratopOnPlatform();
EntityId createTRexOnStaticPlatform();
EntityId createTurtleOnPlatform();

// A T-rex on no platform that scrolls by itself and neither moves at waking nor shakes the screen.
EntityId createStaticTRex();

// A heavy boulder that rolls on platform slabs; the caller places it and adds it.
EntityId createStoneWheel();

} // namespace kz2
