/*
 * Works out the clip for a box in world points, both as a scissor in whole pixels and as the same
 * edges mapped back to world points, then cuts quads to those edges. `makeClipBox` builds the clip
 * and `cutQuadsToClip` applies it to a batch of vertices. Cutting to the rounded pixel edges, not
 * to the box first asked for, keeps cut quads in line with what the scissor would show.
 */
#include "Render/ClipBox.h"

#include "Render/QuadCut.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

constexpr std::size_t VerticesPerQuad = 4;

// The scissor's edges as world points, where the view maps x and y each on its own.
bool pixelEdgesInWorld(
    const PixelBox& target, const glm::mat4& toClip, const PixelBox& pixels, BatchBox& edges)
{
    // Off-diagonal terms mean that x and y mix, as under a rotated view, so the scissor is no
    // upright box in world points. A zero scale could not be divided by below.
    if (toClip[1][0] != 0 || toClip[0][1] != 0 || toClip[0][0] == 0 || toClip[1][1] == 0) {
        return false;
    }
    // Undoes the view for one pixel edge. In a target 200 wide at x 0, pixel 50 is -0.5 in clip
    // space; with a scale of 0.01 and an offset of -1 that is world x 50.
    auto worldX = [&](int pixel) {
        float clip = static_cast<float>(pixel - target.x) / (0.5f * static_cast<float>(target.width)) - 1;
        return (clip - toClip[3][0]) / toClip[0][0];
    };
    auto worldY = [&](int pixel) {
        float clip = static_cast<float>(pixel - target.y) / (0.5f * static_cast<float>(target.height)) - 1;
        return (clip - toClip[3][1]) / toClip[1][1];
    };
    float x0 = worldX(pixels.x);
    float x1 = worldX(pixels.x + pixels.width);
    float y0 = worldY(pixels.y);
    float y1 = worldY(pixels.y + pixels.height);
    // A view that flips an axis swaps its two edges, so they are sorted again.
    edges = {std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
    return true;
}

} // namespace

PixelBox scissorPixels(const PixelBox& target, const glm::mat4& toClip, const Rect& worldPoints)
{
    auto toPixels = [&](Vec2 p) {
        glm::vec4 clip = toClip * glm::vec4(p.x, p.y, 0, 1);
        return Vec2 {(clip.x + 1) * 0.5f * static_cast<float>(target.width),
            (clip.y + 1) * 0.5f * static_cast<float>(target.height)};
    };
    Vec2 a = toPixels(worldPoints.origin);
    Vec2 b = toPixels({worldPoints.maxX(), worldPoints.maxY()});
    // Each edge is rounded to the nearest pixel by itself and the size taken from the difference,
    // so boxes that share an edge share its pixel too. Edges at 10.4 and 20.6 become 10 and 21, a
    // width of 11.
    auto x0 = static_cast<int>(std::floor(std::min(a.x, b.x) + 0.5f));
    auto y0 = static_cast<int>(std::floor(std::min(a.y, b.y) + 0.5f));
    auto x1 = static_cast<int>(std::floor(std::max(a.x, b.x) + 0.5f));
    auto y1 = static_cast<int>(std::floor(std::max(a.y, b.y) + 0.5f));
    return {target.x + x0, target.y + y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0)};
}

ClipBox makeClipBox(
    const PixelBox& target, const glm::mat4& toClip, const Rect& worldBox, const ClipBox* enclosing)
{
    ClipBox clip;
    clip.world = enclosing ? worldBox.intersection(enclosing->world) : worldBox;
    // The order matters: the intersection decides the pixels, and the pixels decide the edges used
    // for cutting.
    clip.pixels = scissorPixels(target, toClip, clip.world);
    clip.cutsQuads = pixelEdgesInWorld(target, toClip, clip.pixels, clip.pixelEdges);
    return clip;
}

std::optional<std::size_t> cutQuadsToClip(std::span<QuadVertex> vertices, const ClipBox& clip)
{
    if (!clip.cutsQuads) {
        return std::nullopt;
    }
    const std::size_t count = vertices.size() / VerticesPerQuad;
    auto quadAt = [&](std::size_t index) {
        const QuadVertex* corner = &vertices[index * VerticesPerQuad];
        return Quad {corner[0], corner[1], corner[2], corner[3]};
    };
    // A trial run on copies. One quad that cannot be cut rejects the whole batch, and `vertices`
    // must then be as it came, so nothing is written until all have passed.
    for (std::size_t i = 0; i < count; ++i) {
        Quad quad = quadAt(i);
        if (cutQuad(quad, clip.pixelEdges) == QuadCut::Uncut) {
            return std::nullopt;
        }
    }
    std::size_t kept = 0;
    for (std::size_t i = 0; i < count; ++i) {
        Quad quad = quadAt(i);
        if (cutQuad(quad, clip.pixelEdges) == QuadCut::Gone) {
            continue;
        }
        // `kept` never passes `i`, so packing to the front cannot overwrite a quad still to be
        // read. A result of 0 means that all were cut away, unlike the empty optional.
        QuadVertex* out = &vertices[kept++ * VerticesPerQuad];
        out[0] = quad.tl;
        out[1] = quad.bl;
        out[2] = quad.tr;
        out[3] = quad.br;
    }
    return kept;
}

} // namespace eng
