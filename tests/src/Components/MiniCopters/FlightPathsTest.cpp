/*
 * Checks how path texts become curve templates and how those templates, or built-in patterns,
 * become the point lists that objects fly. Most tests turn a text into a CurvePath through
 * parsed() and compare its points, arm lengths and arm angles with values worked out by hand.
 * Mirrors change a path in place, so their test keeps a copy to compare with. The later tests call
 * the two generators for spawns on both sides of x = 320, the middle of a 640 wide screen. The
 * zigzag draws random numbers, so its test seeds the engine first.
 */
#include "Components/MiniCopters/FlightPaths.h"

#include "Base/Random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace kz2 {
namespace {

constexpr float Pi = std::numbers::pi_v<float>;
constexpr float Near = 1e-4f;

CurvePath parsed(const char* text, bool fixEnd = false)
{
    CurvePath path;
    parseSVGtoPath(text, path, fixEnd);
    return path;
}

// Angles a whole turn apart point the same way.
void expectSameDirection(float a, float b)
{
    // Cosine alone would also accept a and -a, and sine alone a and Pi - a; together they accept
    // only whole turns, so Pi matches -Pi.
    EXPECT_NEAR(std::cos(a), std::cos(b), Near) << a << " and " << b;
    EXPECT_NEAR(std::sin(a), std::sin(b), Near) << a << " and " << b;
}

void expectSamePoint(const CurvePoint& a, const CurvePoint& b)
{
    EXPECT_NEAR(a.point.x, b.point.x, Near);
    EXPECT_NEAR(a.point.y, b.point.y, Near);
    EXPECT_NEAR(a.inLength, b.inLength, Near);
    EXPECT_NEAR(a.outLength, b.outLength, Near);
    expectSameDirection(a.inAngle, b.inAngle);
    expectSameDirection(a.outAngle, b.outAngle);
}

TEST(FlightPathsTest, TextsWithoutAFullSegmentAfterTheStartGiveNoTemplate)
{
    // A segment needs three pairs after the C: two control points and an end. "C10,0 20,40 30,40"
    // has all three but no M to start from.
    for (const char* text : {"", "M0,0", "M0,0 C1,2 3,4", "C10,0 20,40 30,40", "M0,0 C10,0 20,40"}) {
        SCOPED_TRACE(text);
        EXPECT_TRUE(parsed(text).empty());
    }
}

TEST(FlightPathsTest, SegmentsBecomePointsWithArmsThatPointBackAlongThePath)
{
    const CurvePath path = parsed("M0,0 C10,0 20,40 30,40 C40,40 50,0 60,0");
    ASSERT_EQ(path.size(), 3u);
    expectSamePoint(path[0], {{0, 0}, 10, 10, -Pi, -Pi});
    // The joint's arms: towards (20, 40) coming in, towards (40, 40) going out.
    expectSamePoint(path[1], {{30, 40}, 10, 10, Pi, -Pi});
    expectSamePoint(path[2], {{60, 0}, 10, 10, Pi, Pi});
}

TEST(FlightPathsTest, APathAndItsImageTopToBottomGiveTheSameClimbingTemplate)
{
    const CurvePath down = parsed("M0,0 C10,0 20,40 30,40 C40,40 50,80 60,90");
    // Each y here is 90 minus the y above: 40 becomes 50, 80 becomes 10. Both texts must yield
    // heights 0, 40 and 90 above the start.
    const CurvePath up = parsed("M0,90 C10,90 20,50 30,50 C40,50 50,10 60,0");
    ASSERT_EQ(down.size(), up.size());
    for (std::size_t i = 0; i < down.size(); ++i) {
        expectSamePoint(down[i], up[i]);
    }
    EXPECT_GT(up.back().point.y, 0);
}

TEST(FlightPathsTest, AFirstArmOnTheStartIsRebuiltFromTheCurve)
{
    // The first control point equals the start, so that arm has neither length nor direction. The
    // 10 expected below is the distance from (20, 40) to (30, 40).
    const CurvePath path = parsed("M0,0 C0,0 20,40 30,40");
    ASSERT_EQ(path.size(), 2u);
    EXPECT_FLOAT_EQ(path[0].outLength, 10) << "the second arm's length";
    EXPECT_NE(path[0].outAngle, -Pi) << "aimed along the curve, not along a zero arm";
}

TEST(FlightPathsTest, FixEndAimsTheLastArmAlongTheCurve)
{
    // Without the flag this text ends in a point whose arms are both 10 long, so the 100 below
    // comes from the flag.
    const CurvePath path = parsed("M0,0 C10,0 20,40 30,40 C40,40 50,0 60,0", true);
    EXPECT_FLOAT_EQ(path.back().outLength, 100);
    EXPECT_FLOAT_EQ(path.back().inLength, path[1].outLength);
    EXPECT_EQ(path.back().inAngle, path.back().outAngle);
}

TEST(FlightPathsTest, ASecondStartPointIsLeftOutSoTheArmsStayInStep)
{
    const CurvePath path = parsed("M0,0 C10,0 20,40 30,40 M100,100 C40,40 50,0 60,0");
    ASSERT_EQ(path.size(), 3u);
    // Measured from (100, 100) instead, the arm to (40, 40) would be about 85 long.
    EXPECT_FLOAT_EQ(path[1].outLength, 10) << "the segment after the stray start still leaves from (30, 40)";
    EXPECT_FLOAT_EQ(path[2].point.x, 60);
}

TEST(FlightPathsTest, MirrorsKeepThePathStartingWhereItShould)
{
    CurvePath path = parsed("M0,0 C10,0 20,40 30,40 C40,40 50,80 60,90");
    const CurvePath original = path;
    mirrorPathHorz(path, 0);
    EXPECT_FLOAT_EQ(path[2].point.x, -60);
    EXPECT_NEAR(path[0].inAngle, Pi - original[0].inAngle, Near);
    // The top-to-bottom mirror and a left-right one about the new start run the path backwards.
    path = original;
    // The axis of the second mirror is the start as the first mirror leaves it, so the order of
    // these two calls matters.
    mirrorPathVert(path);
    mirrorPathHorz(path, path.front().point.x);
    ASSERT_EQ(path.size(), original.size());
    for (std::size_t i = 0; i < path.size(); ++i) {
        // For i = 1 this is (60, 90) - (30, 40) = (30, 50).
        const eng::Vec2 expected = original.back().point - original[original.size() - 1 - i].point;
        EXPECT_NEAR(path[i].point.x, expected.x, Near);
        EXPECT_NEAR(path[i].point.y, expected.y, Near);
    }
    // Flown backwards, a point's arms change roles: the old last outgoing arm is the new first
    // incoming one.
    EXPECT_FLOAT_EQ(path.front().inLength, original.back().outLength);
}

TEST(FlightPathsTest, TheZigzagEntersBesideTheSpawnAndAlternatesBetweenTheSides)
{
    struct Case {
        float x;
        eng::Vec2 entry, leadIn;
        bool firstColumnRight;
    };
    // The lead-in lies 50 from the spawn, away from the side of entry, and the first column is on
    // the other side of the middle from the lead-in. So 319 enters from the left, but its lead-in
    // at 369 is already past 320 and the first column is the left one.
    const Case cases[] = {
        {100, {-100, -200}, {150, 200}, true},
        {600, {740, -200}, {550, 200}, false},
        {319, {-100, -200}, {369, 200}, false},
        {320, {740, -200}, {270, 200}, true},
    };
    eng::seedRandomEngine(7);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        const GeneratedPath path = generateObjectPath({c.x, 0});
        // The entry, spawn, lead-in and exit make four points; the other 27 to 30 are the column
        // points.
        ASSERT_GE(path.points.size(), 31u);
        ASSERT_LE(path.points.size(), 34u);
        ASSERT_EQ(path.angles.size(), path.points.size());
        EXPECT_EQ(path.points[0], c.entry);
        EXPECT_EQ(path.points[1], (eng::Vec2 {c.x, 0}));
        EXPECT_EQ(path.points[2], c.leadIn);
        bool right = c.firstColumnRight;
        const std::size_t last = path.points.size() - 1;
        for (std::size_t i = 3; i < last; ++i) {
            const float x = path.points[i].x;
            EXPECT_TRUE(right ? (x >= 510 && x < 540) : (x >= 100 && x < 130)) << i << ": " << x;
            const float step = path.points[i].y - path.points[i - 1].y;
            // The step from the lead-in to the first column is not held to the 360 to 400 range.
            EXPECT_TRUE(i == 3 || (step >= 360 && step <= 400)) << i << ": " << step;
            right = !right;
        }
        // The columns stop at the first point that reaches 10700. The exit follows 300 higher, 150
        // beyond the edge nearer to the last column.
        EXPECT_GE(path.points[last - 1].y, 10700);
        EXPECT_LT(path.points[last - 2].y, 10700);
        EXPECT_FLOAT_EQ(path.points[last].y, path.points[last - 1].y + 300);
        EXPECT_EQ(path.points[last].x, path.points[last - 1].x > 320 ? 790 : -150);
    }
}

TEST(FlightPathsTest, TheFixedLoopPassesItsPointsAndLeavesBeyondTheFarEdge)
{
    const GeneratedPath left = generateSteadyObjectPath({100, 0}, nullptr, 640);
    const std::vector<eng::Vec2> expected = {{-100, -200}, {100, 0}, {150, 200}, {250, 400}, {400, 300},
        {250, 200}, {110, 300}, {150, 540}, {245, 740}, {890, 1040}};
    EXPECT_EQ(left.points, expected);
    ASSERT_EQ(left.curve.size(), expected.size());
    // These compare the exact angle, not just the direction, so a result a whole turn off fails.
    EXPECT_FLOAT_EQ(left.curve[0].inAngle, 2 * Pi);
    EXPECT_FLOAT_EQ(left.curve[0].outAngle, -Pi);
    EXPECT_FLOAT_EQ(left.curve[3].inLength, 70);
    // 540 mirrors the spawn at 100, so each expected x is 640 minus the left one: -100 gives 740,
    // 150 gives 490, 890 gives -250.
    const GeneratedPath right = generateSteadyObjectPath({540, 0}, nullptr, 640);
    EXPECT_EQ(right.points[0], (eng::Vec2 {740, -200}));
    EXPECT_EQ(right.points[2], (eng::Vec2 {490, 200}));
    EXPECT_EQ(right.points[9], (eng::Vec2 {-250, 1040}));
    // A spawn just left of the middle turns as the right side does, on the left side's track.
    const GeneratedPath middle = generateSteadyObjectPath({300, 0}, nullptr, 640);
    EXPECT_FLOAT_EQ(middle.angles[3], 2 * Pi);
    EXPECT_EQ(middle.points[3], (eng::Vec2 {450, 400}));
}

TEST(FlightPathsTest, ATemplateStartsOnTheSpawnPointOnBothSidesAndLeavesBeyondTheEdges)
{
    const CurvePath shape = parsed("M0,0 C100,0 200,-100 300,-200 C400,-300 350,-400 200,-500");
    for (const float x : {0.0f, 640.0f, 200.0f}) {
        SCOPED_TRACE(x);
        const GeneratedPath path = generateSteadyObjectPath({x, 100}, &shape, 640);
        // The generator adds an entry before the template and an exit after it, so points[i + 1]
        // belongs to shape[i].
        ASSERT_EQ(path.points.size(), shape.size() + 2);
        EXPECT_EQ(path.points[1], (eng::Vec2 {x, 100}));
        const bool left = x < 320;
        EXPECT_TRUE(left ? path.points[0].x <= -150 : path.points[0].x >= 790) << path.points[0].x;
        const float exitX = path.points.back().x;
        EXPECT_TRUE(exitX <= -250 || exitX >= 890) << exitX;
        // Mirrored on the right, the template still rises to the same heights.
        EXPECT_FLOAT_EQ(path.points[2].y, shape[1].point.y + 100);
        // shape[1] is (300, 200): a spawn at 200 puts this point at x = 500, one at 640 puts it at
        // 340.
        EXPECT_FLOAT_EQ(path.points[2].x, left ? x + shape[1].point.x : x - shape[1].point.x);
    }
}

} // namespace
} // namespace kz2
