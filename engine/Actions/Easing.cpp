#include "Actions/Easing.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>

namespace eng::ease {
namespace {

constexpr float Pi = std::numbers::pi_v<float>;
constexpr float HalfPi = Pi / 2;
constexpr float ExpoSteepness = 10; // doublings over the whole curve of the exponential and elastic curves
constexpr float BackInOutScale = 1.525f; // the in-out back curve swings further than the plain ones
constexpr float ElasticInOutPeriodScale = 1.5f; // the in-out elastic curve swings slower than the others

// The shared end rule: the curves are exact at 0 and 1 whatever their rounding in between.
bool atEnd(float t)
{
    return t == 0 || t == 1;
}

float signedPow(float t, float exponent)
{
    if (t >= 0 || exponent == std::floor(exponent)) {
        return std::pow(t, exponent);
    }
    // A fractional power of a negative number has no real value: mirror the curve instead.
    return -std::pow(-t, exponent);
}

// The bounce curve is four parabolic arcs of the same curvature, each lower than the last.
struct BounceArc {
    float end; // progress at which the arc ends
    float apex; // progress at which it touches the top
    float floor; // the value at its lowest point
};
constexpr float BounceSpan = 2.75f;
constexpr float BounceCurvature = BounceSpan * BounceSpan; // the first arc spans 0 to 1
constexpr BounceArc BounceArcs[] = {
    {1 / BounceSpan, 0, 0},
    {2 / BounceSpan, 1.5f / BounceSpan, 0.75f},
    {2.5f / BounceSpan, 2.25f / BounceSpan, 0.9375f},
    {1, 2.625f / BounceSpan, 0.984375f},
};

float bounceTime(float t)
{
    for (const BounceArc& arc : BounceArcs) {
        if (t < arc.end || &arc == &BounceArcs[std::size(BounceArcs) - 1]) {
            float u = t - arc.apex;
            return BounceCurvature * u * u + arc.floor;
        }
    }
    return 1;
}

} // namespace

float rateIn(float t, float rate)
{
    return atEnd(t) ? t : signedPow(t, rate);
}

float rateOut(float t, float rate)
{
    return atEnd(t) ? t : signedPow(t, 1 / rate);
}

float rateInOut(float t, float rate)
{
    if (atEnd(t)) {
        return t;
    }
    t *= 2;
    if (t < 1) {
        return 0.5f * signedPow(t, rate);
    }
    return 1 - 0.5f * signedPow(2 - t, rate);
}

float sineIn(float t)
{
    return atEnd(t) ? t : 1 - std::cos(t * HalfPi);
}

float sineOut(float t)
{
    return atEnd(t) ? t : std::sin(t * HalfPi);
}

float sineInOut(float t)
{
    return atEnd(t) ? t : -0.5f * (std::cos(Pi * t) - 1);
}

float quadIn(float t)
{
    return t * t;
}

float quadOut(float t)
{
    return -t * (t - 2);
}

float quadInOut(float t)
{
    t *= 2;
    if (t < 1) {
        return 0.5f * t * t;
    }
    t -= 1;
    return -0.5f * (t * (t - 2) - 1);
}

float cubicIn(float t)
{
    return t * t * t;
}

float cubicOut(float t)
{
    t -= 1;
    return t * t * t + 1;
}

float cubicInOut(float t)
{
    if (t < 0.5f) {
        return 4 * t * t * t;
    }
    t -= 1;
    return 1 + 4 * t * t * t;
}

float quartIn(float t)
{
    return t * t * t * t;
}

float quartOut(float t)
{
    t -= 1;
    return 1 - t * t * t * t;
}

float quartInOut(float t)
{
    if (t < 0.5f) {
        return 8 * t * t * t * t;
    }
    t -= 1;
    return 1 - 8 * t * t * t * t;
}

float expoIn(float t)
{
    return atEnd(t) ? t : std::exp2(ExpoSteepness * (t - 1));
}

float expoOut(float t)
{
    return atEnd(t) ? t : 1 - std::exp2(-ExpoSteepness * t);
}

float expoInOut(float t)
{
    if (atEnd(t)) {
        return t;
    }
    if (t < 0.5f) {
        return 0.5f * std::exp2(ExpoSteepness * (2 * t - 1));
    }
    return 1 - 0.5f * std::exp2(-ExpoSteepness * (2 * t - 1));
}

// Beyond [-1, 1] the circle has no points: the curve holds its end value there.
float circleIn(float t)
{
    return 1 - std::sqrt(std::max(0.0f, 1 - t * t));
}

float circleOut(float t)
{
    t -= 1;
    return std::sqrt(std::max(0.0f, 1 - t * t));
}

float circleInOut(float t)
{
    t *= 2;
    if (t < 1) {
        return 0.5f * circleIn(t);
    }
    return 0.5f + 0.5f * circleOut(t - 1);
}

float backIn(float t)
{
    constexpr float O = BackOvershoot;
    return atEnd(t) ? t : t * t * ((O + 1) * t - O);
}

float backOut(float t)
{
    constexpr float O = BackOvershoot;
    if (atEnd(t)) {
        return t;
    }
    t -= 1;
    return t * t * ((O + 1) * t + O) + 1;
}

float backInOut(float t)
{
    constexpr float O = BackOvershoot * BackInOutScale;
    if (atEnd(t)) {
        return t;
    }
    t *= 2;
    if (t < 1) {
        return t * t * ((O + 1) * t - O) / 2;
    }
    t -= 2;
    return t * t * ((O + 1) * t + O) / 2 + 1;
}

float bounceIn(float t)
{
    return atEnd(t) ? t : 1 - bounceTime(1 - t);
}

float bounceOut(float t)
{
    return atEnd(t) ? t : bounceTime(t);
}

float bounceInOut(float t)
{
    if (atEnd(t)) {
        return t;
    }
    if (t < 0.5f) {
        return (1 - bounceTime(1 - 2 * t)) * 0.5f;
    }
    return bounceTime(2 * t - 1) * 0.5f + 0.5f;
}

float elasticIn(float t, float period)
{
    if (atEnd(t)) {
        return t;
    }
    period = period == 0 ? ElasticPeriod : period;
    float s = period / 4;
    t -= 1;
    return -std::exp2(ExpoSteepness * t) * std::sin((t - s) * 2 * Pi / period);
}

float elasticOut(float t, float period)
{
    if (atEnd(t)) {
        return t;
    }
    period = period == 0 ? ElasticPeriod : period;
    float s = period / 4;
    return std::exp2(-ExpoSteepness * t) * std::sin((t - s) * 2 * Pi / period) + 1;
}

float elasticInOut(float t, float period)
{
    if (atEnd(t)) {
        return t;
    }
    if (period == 0) {
        period = ElasticPeriod * ElasticInOutPeriodScale;
    }
    float s = period / 4;
    t = 2 * t - 1;
    float wave = std::sin((t - s) * 2 * Pi / period);
    if (t < 0) {
        return -0.5f * std::exp2(ExpoSteepness * t) * wave;
    }
    return std::exp2(-ExpoSteepness * t) * wave * 0.5f + 1;
}

} // namespace eng::ease
