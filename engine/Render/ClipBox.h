#pragma once

#include "Math/Geometry.h"
#include "Render/BatchOrder.h"
#include "Render/Renderer.h"

#include <glm/mat4x4.hpp>

#include <cstddef>
#include <optional>
#include <span>

namespace eng {

// A box in a framebuffer's pixels: a scissor, or where a render target lies in its framebuffer.
struct PixelBox {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    constexpr bool operator==(const PixelBox&) const = default;
};

// A box that a pass's drawing is clipped to. Quads are cut to it on the processor where they can be,
// so that they batch across clips; the rest, and custom commands, draw under its scissor.
struct ClipBox {
    Rect world; // world points, cut to the enclosing clip
    PixelBox pixels; // its scissor
    bool cutsQuads = false; // the view keeps the axes apart, so `pixelEdges` is a box in world points
    BatchBox pixelEdges; // the scissor's edges in world points
};

// The scissor that GL gives a box in world points, rounded to whole pixels of `target`; `toClip`
// maps world points to clip space.
PixelBox scissorPixels(const PixelBox& target, const glm::mat4& toClip, const Rect& worldPoints);

// The clip of `worldBox`, inside `enclosing` when there is one.
ClipBox makeClipBox(
    const PixelBox& target, const glm::mat4& toClip, const Rect& worldBox, const ClipBox* enclosing);

// Cuts the quads in `vertices` (world points, four corners a quad) to the clip, moving those kept
// to the front: how many are kept, or none when the clip cannot cut them all, leaving them as
// they came.
std::optional<std::size_t> cutQuadsToClip(std::span<QuadVertex> vertices, const ClipBox& clip);

} // namespace eng
