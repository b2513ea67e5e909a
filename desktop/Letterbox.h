#pragma once

#include "Math/Geometry.h"

namespace kz2::desktop {

// Where the game's frame sits in the window's drawable: the largest rectangle of the frame's
// aspect ratio that fits, centred, in whole pixels. The rest is bars.
struct Letterbox {
    int x = 0; // drawable pixels from the left
    int y = 0; // drawable pixels from the top
    int width = 0;
    int height = 0;
    bool operator==(const Letterbox&) const = default;
};

Letterbox fitLetterbox(eng::Size drawable, eng::Size frame);
// Drawable pixels (y down) to frame pixels (y down): what the director's `convertToGL` takes.
eng::Vec2 drawableToFrame(const Letterbox& box, eng::Size frame, eng::Vec2 drawablePixel);
// A window point to drawable pixels, for displays where the two differ.
eng::Vec2 windowToDrawable(eng::Vec2 windowPoint, eng::Size window, eng::Size drawable);
// GL counts viewport rows from the bottom.
int viewportBottom(const Letterbox& box, eng::Size drawable);
bool contains(const Letterbox& box, eng::Vec2 drawablePixel);

// The launch drawable's own shape while it lies between the widest and the tallest shape that the game
// lays out for (as width : height), else the nearer of the two, whose letterbox then leaves bars.
eng::Size chooseFrameAspect(eng::Size drawable, eng::Size widest, eng::Size tallest);

// The frame size that the game is told once at launch: the aspect of the design's window shape,
// as large as the launch drawable's letterbox and never smaller than the design size in either side.
eng::Size chooseFrameSize(eng::Size drawable, eng::Size aspect, eng::Size design);

} // namespace kz2::desktop
