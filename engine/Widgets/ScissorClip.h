#pragma once

#include "Math/Geometry.h"

#include <functional>

namespace eng {

class Renderer;

// Draws what `drawContent` queues clipped to `worldBox` (world points), inside any clip already in
// force, and restores that clip after. The commands sit at `globalZ` among the others.
void drawClippedToBox(
    Renderer& renderer, const Rect& worldBox, float globalZ, const std::function<void()>& drawContent);

} // namespace eng
