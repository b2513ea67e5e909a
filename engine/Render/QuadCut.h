#pragma once

#include "Render/BatchOrder.h"
#include "Render/Renderer.h"

namespace eng {

enum class QuadCut {
    Whole, // inside the box: drawn as it is
    Cut, // partly inside: the quad now covers only the part inside
    Gone, // nothing of it inside
    Uncut, // partly inside, and not a shape that cutting its corners keeps: left for the scissor
};

// Cuts `quad` (world points) to `box` on the processor, moving its corners onto the box's edges and
// their texture coordinates with them, so that the quad draws the pixels that a scissor of the box
// would leave and needs no scissor of its own. Only a rectangle whose edges run along the axes, with
// one colour and an even texture mapping, is cut; a box's edges must lie on pixel edges for the
// pixels to match.
QuadCut cutQuad(Quad& quad, const BatchBox& box);

} // namespace eng
