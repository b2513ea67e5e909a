/*
 * Turns scroll offsets, speeds and distances into page numbers, wrapped offsets, durations and
 * braking values. The functions are pure: they share constants but no state, so they may be called
 * in any order. Several catch a zero length or an unusable quotient and answer with a fixed value,
 * while others leave such limits to the caller.
 */
#include "EngineExt/PagingMath.h"

#include "Actions/Easing.h"

#include <algorithm>
#include <cmath>

namespace kz2::paging {
namespace {

constexpr float FramesPerSecond = 60.0f; // the settle formula counts in frames at this rate

} // namespace

int pageAtOffset(float offset, float pageLength)
{
    // Written as a negated comparison so that a NaN length is caught along with zero and negative
    // ones. For example, offset -700 with pages of 320 gives -2.19, rounds to -2 and answers page
    // 2.
    if (!(pageLength > 0) || !std::isfinite(offset)) {
        return 0;
    }
    return -static_cast<int>(std::round(offset / pageLength));
}

// One call moves the offset by one loop at most. With a loop of 960, -1000 becomes -40, but -2000
// becomes -1040 and is still outside. Both ends, -960 and 0, stay as they are.
float wrapHorizontal(float x, float loopLength)
{
    if (x < -loopLength) {
        return x + loopLength;
    }
    if (x > 0) {
        return x - loopLength;
    }
    return x;
}

float wrapVertical(float y, float loopLength)
{
    if (y > loopLength) {
        return y - loopLength;
    }
    if (y < 0) {
        return y + loopLength;
    }
    return y;
}

float easedSettleSeconds(float speed, float distance)
{
    float seconds = 1.0f / (FramesPerSecond * (1.0f + std::cbrt(speed / distance - 1.0f)));
    // A zero distance also lands here: the quotient is infinite or NaN, and the result, 0 or NaN,
    // fails the test.
    return std::isfinite(seconds) && seconds > 0 ? seconds : FallbackSettleSeconds;
}

float snapSettleSeconds(float distance, float pageLength)
{
    constexpr float Base = 0.5f; // seconds
    constexpr float PerPage = 0.25f; // seconds for a whole page
    // Half a page away gives 0.5 + 0.25 * 0.5 = 0.625 seconds; a distance beyond one page costs no
    // more than a whole page.
    float share = pageLength > 0 ? std::clamp(distance / pageLength, 0.0f, 1.0f) : 0.0f;
    return Base + PerPage * share;
}

float pageMoveSeconds(float distance, float pageLength, float speed)
{
    float span = 2 * pageLength;
    float seconds = span / speed;
    // With pages of 320 and speed 1280 the full time is 0.5 seconds; a move of 320 is half the
    // span, and sine ease-out of 0.5 is about 0.71, giving 0.35. The span test keeps zero-length
    // pages out of the division.
    if (distance <= span && span > 0) {
        seconds *= eng::ease::sineOut(distance / span);
    }
    return seconds;
}

float bounceSpeed(float speed, float limit, float least)
{
    // The limit must not be negative, since clamp needs ordered bounds. With limit 20 and least 5,
    // a speed of 30 gives 20, -3 gives -5 and 0 gives 5.
    float clamped = std::clamp(speed, -limit, limit);
    if (std::abs(clamped) < least) {
        return clamped < 0 ? -least : least;
    }
    return clamped;
}

float shapedMoveLength(float length, const MoveShaping& shaping)
{
    if (length > shaping.accelDistLimit) {
        return shaping.accelDistLimit;
    }
    if (length < shaping.onePageMoveSpeed || length >= shaping.midMoveSpeed) {
        return length;
    }
    if (length < shaping.onePageMoveThreshold) {
        return shaping.onePageMoveSpeed;
    }
    // Reached only from the threshold up to below the middle speed, so the divisor is positive.
    // With one-page speed 100, threshold 200 and middle speed 300, a length of 250 has share 0.5
    // and becomes 200.
    float share
        = (length - shaping.onePageMoveThreshold) / (shaping.midMoveSpeed - shaping.onePageMoveThreshold);
    return shaping.onePageMoveSpeed + share * (shaping.midMoveSpeed - shaping.onePageMoveSpeed);
}

int projectedPage(float projected, float pageLength, float speed, float steady)
{
    if (!(pageLength > 0) || !std::isfinite(projected)) {
        return 0;
    }
    constexpr float QuarterPages = 4.0f; // the threshold rises over a quarter of a page
    constexpr float FarFactor = 10.0f; // the threshold far from a page, in `steady` units
    int nearest = static_cast<int>(std::round(projected / pageLength));
    float page = static_cast<float>(nearest) * pageLength;
    if (page == projected) {
        return -nearest;
    }
    float t = std::clamp(std::abs(page - projected) * QuarterPages / pageLength, 0.0f, 1.0f);
    float threshold = steady * (FarFactor - (FarFactor - 1) * eng::ease::cubicInOut(t));
    // Negative speed advances the pages, so stepping on makes sense only when the nearest page is
    // already behind. At -680 with pages of 320 the nearest is page 2 at -640, and a fast enough
    // move goes on to page 3.
    if (speed < -threshold && page > projected) {
        return -nearest + 1;
    }
    if (speed > threshold && page < projected) {
        return -nearest - 1;
    }
    return -nearest;
}

float glideRest(float position, float speed, float loss)
{
    // A deliberately short estimate, half the geometric sum, counted from the frame before: braking
    // starts early enough to bring the glide onto a page.
    if (!(loss > 0)) {
        return position;
    }
    return position - speed + speed / (2 * loss);
}

float brakingLoss(float speed, float distance, float fallback)
{
    // Squaring drops the speed's sign, so the sign of the result is that of the distance. Speed 10
    // over 100 points loses 0.5 a frame: 20 frames at an average of 5.
    return distance != 0 ? speed * speed / (2 * distance) : fallback;
}

} // namespace kz2::paging
