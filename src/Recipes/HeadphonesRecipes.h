#pragma once

#include "Core/EntityId.h"

namespace kz2 {

// A music note that wiggles along a small figure-eight, rings now and then, and keeps flying behind
// the menus too.
EntityId createMusicNote();
// A static platform that flashes like a dance floor.
EntityId createDiscoPlatform();

} // namespace kz2
