/*
 * Computes scrolling positions without touching a node: callers pass in a position and its limits
 * and apply the result themselves. Drags, glides and flings work on both axes, each bounded on its
 * own. Limits may arrive with the lower one above the upper, as happens when the content is
 * smaller than the view, so the axis helpers put them in order first.
 */
#include "Widgets/ScrollMath.h"

#include <algorithm>
#include <cmath>

namespace eng::scroll {
namespace {

float lowerLimit(float low, float high)
{
    return low > high ? high : low;
}

float upperLimit(float low, float high)
{
    return low > high ? low : high;
}

float dragAxis(float position, float delta, float low, float high, bool bounce)
{
    float lo = lowerLimit(low, high);
    float hi = upperLimit(low, high);
    if (!bounce) {
        // The raw limits go in on purpose: for content of 150 in a view of 200 they are 50 and 0,
        // and clampToRange then pins the axis at 50.
        return clampToRange(position + delta, low, high);
    }
    // Only a move further out is slowed. With an upper limit of 0, a drag of 10 at position 0
    // moves 5, while a drag back inwards moves in full.
    bool pullingOut = (position >= hi && delta > 0) || (position <= lo && delta < 0);
    return position + (pullingOut ? delta * OutOfBoundsDragShare : delta);
}

float outOfAxis(float position, float low, float high)
{
    float lo = lowerLimit(low, high);
    float hi = upperLimit(low, high);
    if (position > hi) {
        return hi - position;
    }
    if (position < lo) {
        return lo - position;
    }
    return 0;
}

} // namespace

GlideStep glide(Vec2 position, Vec2 distance, const OffsetRange& insets)
{
    GlideStep step;
    // This frame takes the whole distance and the next one 95 percent of it: a move of 10 is
    // followed by 9.5.
    step.position = clampOffset(position + distance, insets);
    step.distance = distance * GlideKeptPerFrame;
    bool slow
        = std::fabs(step.distance.x) <= GlideStopDistance && std::fabs(step.distance.y) <= GlideStopDistance;
    // A still axis may rest on its limit (content that fits the view): only a moving one stops here.
    bool reachedX = distance.x != 0 && (step.position.x <= insets.min.x || step.position.x >= insets.max.x);
    bool reachedY = distance.y != 0 && (step.position.y <= insets.min.y || step.position.y >= insets.max.y);
    step.finished = slow || reachedX || reachedY;
    return step;
}

Vec2 dragStep(Vec2 position, Vec2 delta, const OffsetRange& limits, bool bounce)
{
    return {dragAxis(position.x, delta.x, limits.min.x, limits.max.x, bounce),
        dragAxis(position.y, delta.y, limits.min.y, limits.max.y, bounce)};
}

Vec2 outOfBounds(Vec2 position, const OffsetRange& limits)
{
    return {
        outOfAxis(position.x, limits.min.x, limits.max.x), outOfAxis(position.y, limits.min.y, limits.max.y)};
}

Vec2 flingVelocity(const std::vector<MoveSample>& samples)
{
    Vec2 moved;
    float seconds = 0;
    for (const MoveSample& sample : samples) {
        moved += sample.delta;
        seconds += sample.seconds;
    }
    // Total distance over total time weighs the samples by duration: 10 points in 0.01 s and 10 in
    // 0.03 s give 500 per second.
    return seconds > 0 ? moved / seconds : Vec2 {};
}

Fling flingFor(Vec2 velocity)
{
    float speed = velocity.length();
    // Also keeps a speed of zero out of the divisions below.
    if (speed <= FlingMinSpeed) {
        return {};
    }
    // The speed decays as v0 e^(-k t) and the glide ends when it falls to the minimum.
    float seconds = std::log(speed / FlingMinSpeed) / FlingDecelerationPerSecond;
    // At 300 points per second the glide covers (300 - 30) / 2.5 = 108 points in ln(10) / 2.5,
    // about 0.92 seconds.
    Vec2 displacement = velocity * ((1 - FlingMinSpeed / speed) / FlingDecelerationPerSecond);
    return {displacement, seconds};
}

float easeOutQuint(float t)
{
    float u = t - 1;
    return u * u * u * u * u + 1;
}

float flingProgress(float t, float totalSeconds)
{
    if (totalSeconds <= 0 || t >= totalSeconds) {
        return 1;
    }
    // Dividing by the progress at the end makes the curve reach exactly 1 there, although the
    // exponential alone never would.
    float whole = 1 - std::exp(-FlingDecelerationPerSecond * totalSeconds);
    return (1 - std::exp(-FlingDecelerationPerSecond * t)) / whole;
}

float verticalOffsetForPercent(float percent, float viewHeight, float contentHeight)
{
    float top = viewHeight - contentHeight;
    // A view of 200 over content of 500 gives -300 at 0 percent, -150 at 50 and 0 at 100.
    return top - top * (percent / 100.0f);
}

float horizontalOffsetForPercent(float percent, float viewWidth, float contentWidth)
{
    return -(contentWidth - viewWidth) * (percent / 100.0f);
}

} // namespace eng::scroll
