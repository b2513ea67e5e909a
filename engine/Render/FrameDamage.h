#pragma once

#include "Math/Geometry.h"
#include "Render/ClipBox.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace eng {

// Finds the part of the screen that a frame changes, from what its draws look like and where they
// fall, against the frame before. A window that keeps its picture between frames then needs only
// that part drawn again: everything is drawn in its order, under a scissor of the changed box.
class FrameDamage {
public:
    // Pixels around a changed draw's box that are drawn again too: rounding and filtering reach
    // no further than a pixel beyond the corners.
    static constexpr int Margin = 2;

    // One draw, in drawing order: `look` sums up all that it draws (its quads, texture, program and
    // clip), `pixels` the box that its corners span, in framebuffer pixels.
    void addDraw(std::uint64_t look, const Rect& pixels);
    // Something whose pixels cannot be told from its draws, or no picture to build on: the whole
    // frame is drawn.
    void wholeFrame() { _whole = true; }
    // Ends the frame's draws, which the next frame is compared with. `area`: the framebuffer's box
    // that the frame draws in. The box to draw again, inside it: the whole area when the frames
    // cannot be compared, none when nothing changed.
    std::optional<PixelBox> endFrame(const PixelBox& area);

private:
    struct Draw {
        std::uint64_t look = 0;
        Rect pixels;
    };
    std::optional<PixelBox> changedBox(const PixelBox& area) const;

    std::optional<PixelBox> _lastArea;
    std::vector<Draw> _draws;
    std::vector<Draw> _lastDraws;
    bool _whole = true;
};

} // namespace eng
