#pragma once

#include "Math/Geometry.h"

namespace kz2 {

struct BezierConfig {
    eng::Vec2 start;
    eng::Vec2 end;
    eng::Vec2 firstControl;
    eng::Vec2 secondControl;
};

eng::Vec2 computeBezierAt(const BezierConfig& curve, float t);
// The same point with the arguments in the order that the platforms and paths pass them: the
// start second and the end third.
eng::Vec2 bezierPointAt(const eng::Vec2& firstControl, const eng::Vec2& start, const eng::Vec2& end,
    const eng::Vec2& secondControl, float t);
// Length in points, by halving the curve until each piece is nearly straight.
float bezierLength(eng::Vec2 start, eng::Vec2 firstControl, eng::Vec2 secondControl, eng::Vec2 end);
// Length of the segment from p1 to p2, summed over steps of `step` in the curve parameter.
float cardinalSplineLength(eng::Vec2 p0, eng::Vec2 p1, eng::Vec2 p2, eng::Vec2 p3, float tension, float step);

// t is clamped to [0, 1]; channels are truncated.
eng::Color4B lerpColor4B(eng::Color4B a, eng::Color4B b, float t);

// How strong the weather is `elapsed` seconds into an effect of `duration` seconds.
float IncreasingIntensityParametricFunc(float elapsed, float duration);
float DecreasingIntensityParametricFunc(float elapsed, float duration);
float FullIntensityParametricFunc(float elapsed, float duration);

} // namespace kz2
