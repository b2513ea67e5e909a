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
    if (!(pageLength > 0) || !std::isfinite(offset)) {
        return 0;
    }
    return -static_cast<int>(std::round(offset / pageLength));
}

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
    return std::isfinite(seconds) && seconds > 0 ? seconds : FallbackSettleSeconds;
}

float snapSettleSeconds(float distance, float pageLength)
{
    constexpr float Base = 0.5f; // seconds
    constexpr float PerPage = 0.25f; // seconds for a whole page
    float share = pageLength > 0 ? std::clamp(distance / pageLength, 0.0f, 1.0f) : 0.0f;
    return Base + PerPage * share;
}

float pageMoveSeconds(float distance, float pageLength, float speed)
{
    float span = 2 * pageLength;
    float seconds = span / speed;
    if (distance <= span && span > 0) {
        seconds *= eng::ease::sineOut(distance / span);
    }
    return seconds;
}

float bounceSpeed(float speed, float limit, float least)
{
    float clamped = std::clamp(speed, -limit, limit);
    if (std::abs(clamped) < least) {
        return clamped < 0 ? -least : least;
    }
    return clamped;
}

} // namespace kz2::paging
