#pragma once

#include "Render/Renderer.h"

namespace eng {

// Draws what `drawContent` queues clipped to `worldBox` (world points), inside any clip already in
// force.
template<typename DrawContent>
void drawClippedToBox(Renderer& renderer, const Rect& worldBox, DrawContent&& drawContent)
{
    renderer.pushClip(worldBox);
    drawContent();
    renderer.popClip();
}

} // namespace eng
