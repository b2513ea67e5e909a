#include "Utils/Curves.h"

#include <gtest/gtest.h>

namespace kz2 {
namespace {

using eng::Vec2;

TEST(CurvesTest, BezierPointTakesStartSecondAndEndThird)
{
    const Vec2 c1 {0, 10};
    const Vec2 start {1, 2};
    const Vec2 end {9, 4};
    const Vec2 c2 {10, 10};
    const Vec2 atStart = bezierPointAt(c1, start, end, c2, 0.0f);
    const Vec2 atEnd = bezierPointAt(c1, start, end, c2, 1.0f);
    EXPECT_FLOAT_EQ(atStart.x, 1);
    EXPECT_FLOAT_EQ(atStart.y, 2);
    EXPECT_FLOAT_EQ(atEnd.x, 9);
    EXPECT_FLOAT_EQ(atEnd.y, 4);
    // At the middle: (start + 3 c1 + 3 c2 + end) / 8.
    const Vec2 middle = computeBezierAt({start, end, c1, c2}, 0.5f);
    EXPECT_FLOAT_EQ(middle.x, (1 + 0 + 30 + 9) / 8.0f);
    EXPECT_FLOAT_EQ(middle.y, (2 + 30 + 30 + 4) / 8.0f);
}

TEST(CurvesTest, BezierLengthOfLinesPointsAndArcs)
{
    EXPECT_FLOAT_EQ(bezierLength({0, 0}, {10, 0}, {20, 0}, {60, 0}), 60.0f);
    EXPECT_FLOAT_EQ(bezierLength({5, 5}, {5, 5}, {5, 5}, {5, 5}), 0.0f);
    // The usual four-point quarter circle of radius 100 (itself within 0.03 % of the arc) comes out
    // a little long, as pieces under about 16 points count by their control polygons.
    constexpr float Radius = 100.0f;
    constexpr float Handle = 0.5522847f * Radius;
    const float quarter = bezierLength({Radius, 0}, {Radius, Handle}, {Handle, Radius}, {0, Radius});
    EXPECT_NEAR(quarter, 3.14159265f * Radius / 2, 0.5f);
    // A curve is never shorter than its chord nor longer than its control polygon.
    const float bent = bezierLength({0, 0}, {0, 100}, {100, 100}, {100, 0});
    EXPECT_GT(bent, 100.0f);
    EXPECT_LT(bent, 300.0f);
}

TEST(CurvesTest, CardinalSplineLengthSumsItsSteps)
{
    // Evenly spaced points on a line: the segment p1..p2 is straight and 10 long.
    EXPECT_NEAR(cardinalSplineLength({0, 0}, {10, 0}, {20, 0}, {30, 0}, 0.5f, 0.125f), 10.0f, 1e-4f);
    // Steps that float does not hold exactly, or that do not divide 1, still measure all of it.
    for (float step : {0.1f, 0.3f, 0.07f, 1.0f, 2.0f}) {
        EXPECT_NEAR(cardinalSplineLength({0, 0}, {10, 0}, {20, 0}, {30, 0}, 0.5f, step), 10.0f, 1e-3f)
            << step;
    }
    EXPECT_EQ(cardinalSplineLength({0, 0}, {10, 0}, {20, 0}, {30, 0}, 0.5f, 0.0f), 0.0f);
}

TEST(CurvesTest, InterpolatesColoursAndIntensities)
{
    const eng::Color4B a {0, 100, 200, 255};
    const eng::Color4B b {255, 0, 100, 55};
    EXPECT_EQ(lerpColor4B(a, b, 1.5f), b);
    EXPECT_EQ(lerpColor4B(a, b, -1.0f), a);
    EXPECT_EQ(lerpColor4B(a, b, 0.5f), (eng::Color4B {127, 50, 150, 155}));
    EXPECT_FLOAT_EQ(IncreasingIntensityParametricFunc(1.0f, 4.0f), 0.25f);
    EXPECT_FLOAT_EQ(DecreasingIntensityParametricFunc(1.0f, 4.0f), 0.75f);
    EXPECT_FLOAT_EQ(FullIntensityParametricFunc(1.0f, 4.0f), 1.0f);
}

} // namespace
} // namespace kz2
