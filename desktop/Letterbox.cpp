/*
 * Converts between window points, drawable pixels and the game's frame pixels, with y running
 * downwards in all three. A frame shape is chosen from the drawable, grown to a frame size, and
 * fitted back as a centred box; the other functions map points through that box. Nothing here
 * keeps state.
 */
#include "Letterbox.h"

#include <algorithm>
#include <cmath>

namespace kz2::desktop {

// The smaller scale lets the whole frame fit. A 640x960 frame in 1000x1000 scales by 1.0417 to
// 667x1000 at x 166, the odd pixel going to the right bar. The clamps keep rounding from passing
// the drawable or reaching zero.
Letterbox fitLetterbox(eng::Size drawable, eng::Size frame)
{
    if (drawable.empty() || frame.empty()) {
        return {};
    }
    float scale = std::min(drawable.width / frame.width, drawable.height / frame.height);
    int width
        = std::clamp(static_cast<int>(std::lround(frame.width * scale)), 1, static_cast<int>(drawable.width));
    int height = std::clamp(
        static_cast<int>(std::lround(frame.height * scale)), 1, static_cast<int>(drawable.height));
    return {(static_cast<int>(drawable.width) - width) / 2, (static_cast<int>(drawable.height) - height) / 2,
        width, height};
}

// Points outside the box are not clamped: they come out negative or beyond the frame, as in a drag
// over the bars.
eng::Vec2 drawableToFrame(const Letterbox& box, eng::Size frame, eng::Vec2 drawablePixel)
{
    if (box.width <= 0 || box.height <= 0) {
        return {};
    }
    return {(drawablePixel.x - static_cast<float>(box.x)) * frame.width / static_cast<float>(box.width),
        (drawablePixel.y - static_cast<float>(box.y)) * frame.height / static_cast<float>(box.height)};
}

// The two sizes differ on high-density displays, where one window point covers several pixels.
eng::Vec2 windowToDrawable(eng::Vec2 windowPoint, eng::Size window, eng::Size drawable)
{
    if (window.empty()) {
        return windowPoint;
    }
    return {windowPoint.x * drawable.width / window.width, windowPoint.y * drawable.height / window.height};
}

int viewportBottom(const Letterbox& box, eng::Size drawable)
{
    return static_cast<int>(drawable.height) - box.y - box.height;
}

// The right and bottom edges are outside: a box at x 166 and 667 wide holds 166 up to, but not
// including, 833.
bool contains(const Letterbox& box, eng::Vec2 drawablePixel)
{
    return drawablePixel.x >= static_cast<float>(box.x) && drawablePixel.y >= static_cast<float>(box.y)
        && drawablePixel.x < static_cast<float>(box.x + box.width)
        && drawablePixel.y < static_cast<float>(box.y + box.height);
}

eng::Size chooseFrameAspect(eng::Size drawable, eng::Size widest, eng::Size tallest)
{
    if (drawable.empty()) {
        return widest;
    }
    const float ratio = drawable.height / drawable.width;
    if (ratio <= widest.height / widest.width) {
        return widest;
    }
    if (ratio >= tallest.height / tallest.width) {
        return tallest;
    }
    // Between the two limits the drawable's own shape is used, so no bars are needed: 1080x2160,
    // ratio 2, lies between 16/9 and 19.5/9.
    return drawable;
}

eng::Size chooseFrameSize(eng::Size drawable, eng::Size aspect, eng::Size design)
{
    Letterbox box = fitLetterbox(drawable, aspect);
    float width = static_cast<float>(box.width);
    float height = static_cast<float>(box.height);
    if (box.width <= 0 || box.height <= 0) {
        width = aspect.width;
        height = aspect.height;
    }
    // Never shrinks, and keeps the shape while covering the design size: a 608x1080 box with a
    // 640x960 design grows by 640/608 to 640x1137. The fallback above keeps both divisors above
    // zero when there is no box.
    float grow = std::max({1.0f, design.width / width, design.height / height});
    return {std::round(width * grow), std::round(height * grow)};
}

} // namespace kz2::desktop
