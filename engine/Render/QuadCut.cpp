#include "Render/QuadCut.h"

#include <algorithm>

namespace eng {
namespace {

BatchBox boundsOf(const Quad& quad)
{
    BatchBox bounds {quad.tl.x, quad.tl.y, quad.tl.x, quad.tl.y};
    for (const QuadVertex* corner : {&quad.bl, &quad.tr, &quad.br}) {
        bounds.grow({corner->x, corner->y, corner->x, corner->y});
    }
    return bounds;
}

bool sameColour(const Quad& quad)
{
    return quad.tl.color == quad.bl.color && quad.tl.color == quad.tr.color && quad.tl.color == quad.br.color;
}

// Texture coordinates that follow one linear map over both triangles.
bool evenTexture(const Quad& quad)
{
    return quad.tl.u + quad.br.u == quad.bl.u + quad.tr.u && quad.tl.v + quad.br.v == quad.bl.v + quad.tr.v;
}

// Moves a corner into the box; the texture follows along the quad's edges from its top-left corner,
// `acrossX` telling whether the top-left to top-right edge runs along x (else along y).
void moveCorner(QuadVertex& corner, const Quad& quad, const BatchBox& box, bool acrossX)
{
    const float x = std::clamp(corner.x, box.minX, box.maxX);
    const float y = std::clamp(corner.y, box.minY, box.maxY);
    if (x == corner.x && y == corner.y) {
        return;
    }
    const float alongX = (x - quad.tl.x) / (acrossX ? quad.tr.x - quad.tl.x : quad.bl.x - quad.tl.x);
    const float alongY = (y - quad.tl.y) / (acrossX ? quad.bl.y - quad.tl.y : quad.tr.y - quad.tl.y);
    const float toRight = acrossX ? alongX : alongY; // along top-left to top-right
    const float toBottom = acrossX ? alongY : alongX; // along top-left to bottom-left
    corner.x = x;
    corner.y = y;
    corner.u = quad.tl.u + toRight * (quad.tr.u - quad.tl.u) + toBottom * (quad.bl.u - quad.tl.u);
    corner.v = quad.tl.v + toRight * (quad.tr.v - quad.tl.v) + toBottom * (quad.bl.v - quad.tl.v);
}

} // namespace

QuadCut cutQuad(Quad& quad, const BatchBox& box)
{
    const BatchBox bounds = boundsOf(quad);
    if (bounds.maxX <= box.minX || bounds.minX >= box.maxX || bounds.maxY <= box.minY
        || bounds.minY >= box.maxY) {
        return QuadCut::Gone;
    }
    if (bounds.minX >= box.minX && bounds.maxX <= box.maxX && bounds.minY >= box.minY
        && bounds.maxY <= box.maxY) {
        return QuadCut::Whole;
    }
    if (bounds.minX == bounds.maxX || bounds.minY == bounds.maxY) {
        return QuadCut::Gone; // no area, so no pixels: nothing to cut
    }
    const bool acrossX = quad.tl.x == quad.bl.x && quad.tr.x == quad.br.x && quad.tl.y == quad.tr.y
        && quad.bl.y == quad.br.y;
    const bool acrossY = quad.tl.x == quad.tr.x && quad.bl.x == quad.br.x && quad.tl.y == quad.bl.y
        && quad.tr.y == quad.br.y;
    if (!(acrossX || acrossY) || !sameColour(quad) || !evenTexture(quad)) {
        return QuadCut::Uncut;
    }
    const Quad whole = quad;
    for (QuadVertex* corner : {&quad.tl, &quad.bl, &quad.tr, &quad.br}) {
        moveCorner(*corner, whole, box, acrossX);
    }
    return QuadCut::Cut;
}

} // namespace eng
