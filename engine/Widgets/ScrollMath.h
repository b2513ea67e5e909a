#pragma once

#include "Math/Geometry.h"

#include <vector>

// Scrolling arithmetic that needs no node: offset limits, deceleration, inertia and easing.
namespace eng::scroll {

// Offsets of a container that scrolls under a view: the most negative shows its far end.
struct OffsetRange {
    Vec2 min;
    Vec2 max;
};

// A container of `content` points scaled by `zoom` under a view of `view` points. When the content
// is smaller than the view the lower limit lies above the upper one, and clamping keeps the lower.
constexpr OffsetRange containerOffsetRange(Size view, Size content, float zoom)
{
    return {{view.width - content.width * zoom, view.height - content.height * zoom}, {0, 0}};
}

constexpr float clampToRange(float value, float low, float high)
{
    return value > high ? (low > high ? low : high) : (value < low ? low : value);
}

constexpr Vec2 clampOffset(Vec2 offset, const OffsetRange& range)
{
    return {
        clampToRange(offset.x, range.min.x, range.max.x), clampToRange(offset.y, range.min.y, range.max.y)};
}

// How far a bounceable container may be dragged beyond its limits: a share of the view.
inline constexpr float BounceInsetShare = 0.2f;

constexpr OffsetRange bounceInsets(const OffsetRange& limits, Size view)
{
    return {{limits.min.x - view.width * BounceInsetShare, limits.min.y - view.height * BounceInsetShare},
        {limits.max.x + view.width * BounceInsetShare, limits.max.y + view.height * BounceInsetShare}};
}

// One frame of the container view's glide after a fling.
struct GlideStep {
    Vec2 position;
    Vec2 distance; // the move of the next frame
    bool finished = false;
};

inline constexpr float GlideKeptPerFrame = 0.95f; // share of the move kept from one frame to the next
inline constexpr float GlideStopDistance = 1.0f; // points per frame below which the glide ends

// `insets` bound the glide; a glide ends when it slows down or reaches them.
GlideStep glide(Vec2 position, Vec2 distance, const OffsetRange& insets);

// The widget scroll view's drag: outside its limits a drag moves the container by a share only.
inline constexpr float OutOfBoundsDragShare = 0.5f;

// Moves `position` by `delta` along the axes that scroll, holding it within `limits` unless
// `bounce` lets it go beyond (then at a reduced rate).
Vec2 dragStep(Vec2 position, Vec2 delta, const OffsetRange& limits, bool bounce);

// How far `position` lies outside `limits`: the move that brings it back, zero inside.
Vec2 outOfBounds(Vec2 position, const OffsetRange& limits);

// Recent moves of a drag with the time each took, for the speed of the fling at release.
struct MoveSample {
    Vec2 delta;
    float seconds = 0;
};
inline constexpr std::size_t MoveSamplesKept = 5;
inline constexpr float MoveSampleMaxAge = 0.5f; // seconds; older samples do not count

// Points per second over the samples; zero for no samples or no time.
Vec2 flingVelocity(const std::vector<MoveSample>& samples);

// The distance a fling at `velocity` glides before it stops, and how long it takes.
struct Fling {
    Vec2 displacement;
    float seconds = 0;
};
inline constexpr float FlingDecelerationPerSecond = 2.5f; // exponential decay rate of the speed
inline constexpr float FlingMinSpeed = 30.0f; // points per second below which a release does not glide
Fling flingFor(Vec2 velocity);

// Ease-out used by attenuated scrolls and flings: fast at first, gentle at the end.
float easeOutQuint(float t);
// The progress of a fling at time t of its total: matches the exponential decay of its speed.
float flingProgress(float t, float totalSeconds);

// Vertical percent 0 is the top of the content, 100 its bottom; horizontal 0 is its left edge.
float verticalOffsetForPercent(float percent, float viewHeight, float contentHeight);
float horizontalOffsetForPercent(float percent, float viewWidth, float contentWidth);

} // namespace eng::scroll
