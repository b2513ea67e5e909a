#pragma once

#include "Core/EntityId.h"

namespace kz2 {

// The space world's passing objects, made by its theme.

// A meteor that crosses the screen on a slant and explodes on a platform; it places itself.
EntityId createSpaceMeteorEntity();
// A car passing far behind the world, `topOffset` points below the top of the screen; the saucer car
// when `ufo`. It is gone at the end of its one drive.
EntityId createSpaceCarEntity(bool ufo, float topOffset);
// A planet with a rocket circling it, entering from above; nothing builds it yet.
EntityId createSpaceMarsWithRocketEntity();

} // namespace kz2
