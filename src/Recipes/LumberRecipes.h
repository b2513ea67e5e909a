#pragma once

#include "Core/EntityId.h"

namespace kz2 {

// The spinning axe that the woodland and stone-age heroes throw on a parabola; the thrower places it,
// gives it its speed and adds it.
EntityId createAxeProjectile();

} // namespace kz2
