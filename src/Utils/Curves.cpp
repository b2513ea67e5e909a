#include "Utils/Curves.h"

#include "Actions/IntervalActions.h"

#include <algorithm>
#include <cmath>

namespace kz2 {

namespace {

// Above this sum of the cosines at the two inner corners the control polygon counts as straight.
constexpr float StraightBend = 1.98f;
// A polygon shorter than (MaxBend - bend) x ShortPolygonPoints points is short enough as it is.
constexpr float MaxBend = 4.0f;
constexpr float ShortPolygonPoints = 8.0f;
constexpr float Half = 0.5f;

eng::Vec2 normalisedOrZero(eng::Vec2 v, float length)
{
    return length > 0.0f ? v / length : eng::Vec2 {};
}

float channel(unsigned char a, unsigned char b, float t)
{
    return static_cast<float>(a) + (static_cast<float>(b) - static_cast<float>(a)) * t;
}

} // namespace

eng::Vec2 computeBezierAt(const BezierConfig& curve, float t)
{
    const float u = 1.0f - t;
    return curve.start * (u * u * u) + curve.firstControl * (3.0f * t * u * u)
        + curve.secondControl * (3.0f * t * t * u) + curve.end * (t * t * t);
}

eng::Vec2 bezierPointAt(const eng::Vec2& firstControl, const eng::Vec2& start, const eng::Vec2& end,
    const eng::Vec2& secondControl, float t)
{
    return computeBezierAt({start, end, firstControl, secondControl}, t);
}

float bezierLength(eng::Vec2 p0, eng::Vec2 p1, eng::Vec2 p2, eng::Vec2 p3)
{
    const eng::Vec2 a = p0 - p1;
    const eng::Vec2 b = p2 - p1;
    const eng::Vec2 c = p3 - p2;
    const float la = a.length();
    const float lb = b.length();
    const float lc = c.length();
    const eng::Vec2 na = normalisedOrZero(a, la);
    const eng::Vec2 nb = normalisedOrZero(b, lb);
    const eng::Vec2 nc = normalisedOrZero(c, lc);
    const float bend = std::abs(na.dot(nb)) + std::abs((-nb).dot(nc));
    const float polygon = la + lb + lc;
    if (bend > StraightBend || polygon < (MaxBend - bend) * ShortPolygonPoints) {
        return polygon;
    }
    const eng::Vec2 p01 = (p0 + p1) * Half;
    const eng::Vec2 p12 = (p1 + p2) * Half;
    const eng::Vec2 p23 = (p2 + p3) * Half;
    const eng::Vec2 p012 = (p01 + p12) * Half;
    const eng::Vec2 p123 = (p12 + p23) * Half;
    const eng::Vec2 middle = (p012 + p123) * Half;
    return bezierLength(p0, p01, p012, middle) + bezierLength(middle, p123, p23, p3);
}

float cardinalSplineLength(eng::Vec2 p0, eng::Vec2 p1, eng::Vec2 p2, eng::Vec2 p3, float tension, float step)
{
    if (!(step > 0.0f)) {
        return 0.0f;
    }
    // Count the pieces rather than summing the parameter: a step that float does not hold exactly
    // would otherwise stop short of 1 and leave the last piece out. A step that does not divide 1
    // ends with a shorter piece, so the whole curve is measured.
    constexpr float StepSlack = 1e-4f; // share of a step below which a last piece is rounding, not curve
    const int pieces = std::max(1, static_cast<int>(std::ceil(1.0f / step - StepSlack)));
    float length = 0.0f;
    eng::Vec2 previous = p1;
    for (int piece = 1; piece <= pieces; ++piece) {
        const float t = std::min(1.0f, static_cast<float>(piece) * step);
        const eng::Vec2 point = eng::cardinalSplinePoint(p0, p1, p2, p3, tension, t);
        length += previous.distance(point);
        previous = point;
    }
    return length;
}

eng::Color4B lerpColor4B(eng::Color4B a, eng::Color4B b, float t)
{
    t = std::clamp(t, 0.0f, 1.0f);
    return {static_cast<unsigned char>(channel(a.r, b.r, t)),
        static_cast<unsigned char>(channel(a.g, b.g, t)), static_cast<unsigned char>(channel(a.b, b.b, t)),
        static_cast<unsigned char>(channel(a.a, b.a, t))};
}

float IncreasingIntensityParametricFunc(float elapsed, float duration)
{
    return elapsed / duration;
}

float DecreasingIntensityParametricFunc(float elapsed, float duration)
{
    return (duration - elapsed) / duration;
}

float FullIntensityParametricFunc(float /*elapsed*/, float /*duration*/)
{
    return 1.0f;
}

} // namespace kz2
