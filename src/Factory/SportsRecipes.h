#pragma once

#include "Core/EntityId.h"

namespace kz2 {

// A tackle monster that stands still and does not scroll: the football line carries it.
EntityId createTackleMonsterNoMovement();
// Three tackle monsters that walk sideways together between the side margins.
EntityId createTackleMonsterLineup();

} // namespace kz2
