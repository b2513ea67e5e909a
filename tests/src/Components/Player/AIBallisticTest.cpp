#include "Components/Player/AIBallistic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace kz2 {
namespace {

constexpr double RootTolerance = 1e-9;
constexpr float VelocityTolerance = 1e-4f;
const double Root2 = std::sqrt(2.0);
constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

struct RootCase {
    const char* what;
    std::vector<double> coefficients; // highest power first: 3 to 5 of them
    std::vector<double> roots; // in any order
};

// Runs the solver of the case's degree; the slots it leaves must hold NaN.
std::vector<double> solve(const std::vector<double>& k)
{
    double s[4] {0.0, 0.0, 0.0, 0.0};
    int n = 0;
    int slots = 0;
    if (k.size() == 3) {
        n = AIBallisticComponent::solveQuadric(k[0], k[1], k[2], s[0], s[1]);
        slots = 2;
    } else if (k.size() == 4) {
        n = AIBallisticComponent::solveCubic(k[0], k[1], k[2], k[3], s[0], s[1], s[2]);
        slots = 3;
    } else {
        n = AIBallisticComponent::solveQuartic(k[0], k[1], k[2], k[3], k[4], s[0], s[1], s[2], s[3]);
        slots = 4;
    }
    for (int i = n; i < slots; ++i) {
        EXPECT_TRUE(std::isnan(s[i])) << "slot " << i << " should be empty";
    }
    return {s, s + n};
}

TEST(AIBallisticTest, RootSolversFindExactRoots)
{
    const RootCase cases[] = {
        {"two roots", {1, -3, 2}, {2, 1}},
        {"scaled leading coefficient", {2, -6, 4}, {2, 1}},
        {"double root", {1, -4, 4}, {2}},
        {"no real root", {1, 0, 1}, {}},
        {"line when a vanishes", {0, 2, -8}, {4}},
        {"constant has no root", {0, 0, 5}, {}},
        {"cubic with three roots", {1, -6, 11, -6}, {3, 1, 2}},
        {"cubic x^3 has the single root 0", {1, 0, 0, 0}, {0}},
        {"cubic with a double root", {1, -4, 5, -2}, {2, 1}},
        {"cubic with one real root", {1, 0, 0, -8}, {2}},
        {"cubic that is a quadric", {0, 1, -3, 2}, {2, 1}},
        {"quartic with four roots", {1, -10, 35, -50, 24}, {1, 2, 4, 3}},
        {"biquadratic", {1, 0, -5, 0, 4}, {1, 2, -1, -2}},
        {"quartic with no real root", {1, 0, 0, 0, 1}, {}},
        {"quartic that is a cubic", {0, 1, -6, 11, -6}, {3, 1, 2}},
        // With r = 0 only the cubic's roots count: y(y^2 - 1) gives -1, 0, 1 and no extra 0.
        {"quartic whose r vanishes", {1, 0, -1, 0, 0}, {1, -1, 0}},
    };
    for (const RootCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<double> roots = solve(c.coefficients);
        ASSERT_EQ(roots.size(), c.roots.size());
        std::vector<double> expected = c.roots;
        std::sort(roots.begin(), roots.end());
        std::sort(expected.begin(), expected.end());
        for (std::size_t i = 0; i < roots.size(); ++i) {
            EXPECT_NEAR(roots[i], expected[i], 1e-7);
        }
    }
}

TEST(AIBallisticTest, RootSolversRefuseNonFiniteCoefficients)
{
    for (double bad : {NaN, Inf, -Inf}) {
        EXPECT_TRUE(solve({1, bad, 1}).empty());
        EXPECT_TRUE(solve({bad, 0, 0, 1}).empty());
        EXPECT_TRUE(solve({1, 0, 0, 0, bad}).empty());
    }
}

TEST(AIBallisticTest, CubeRootAndZeroFollowTheirSigns)
{
    EXPECT_NEAR(AIBallisticComponent::getCubicRoot(27.0), 3.0, RootTolerance);
    EXPECT_NEAR(AIBallisticComponent::getCubicRoot(-8.0), -2.0, RootTolerance);
    EXPECT_EQ(AIBallisticComponent::getCubicRoot(0.0), 0.0);
    EXPECT_TRUE(AIBallisticComponent::isZero(9e-10));
    EXPECT_FALSE(AIBallisticComponent::isZero(1e-9));
    EXPECT_FALSE(AIBallisticComponent::isZero(-1e-9));
}

void expectVelocity(const Vec3& v, double x, double y)
{
    EXPECT_NEAR(v.x, x, VelocityTolerance);
    EXPECT_NEAR(v.y, y, VelocityTolerance);
    EXPECT_EQ(v.z, 0.0f);
}

TEST(AIBallisticTest, FixedTargetGivesTheLowThenTheHighArc)
{
    // g = 1, 3 points away on the level, speed^2 = 5: R = 16, so the arcs rise at atan2(1, 3) and
    // atan2(9, 3), the velocities (3, 1)/sqrt(2) and (1, 3)/sqrt(2).
    Vec3 s0;
    Vec3 s1;
    ASSERT_EQ(
        AIBallisticComponent::solveBallisticArc({10, 20, 0}, std::sqrt(5.0f), {13, 20, 0}, 1.0f, s0, s1), 2);
    expectVelocity(s0, 3 / Root2, 1 / Root2);
    expectVelocity(s1, 1 / Root2, 3 / Root2);

    // Leftward the ground direction flips and the heights stay.
    ASSERT_EQ(
        AIBallisticComponent::solveBallisticArc({0, 0, 0}, std::sqrt(5.0f), {-3, 0, 0}, 1.0f, s0, s1), 2);
    expectVelocity(s0, -3 / Root2, 1 / Root2);

    // speed^2 = g x: R = 0, the single 45-degree arc.
    ASSERT_EQ(AIBallisticComponent::solveBallisticArc({0, 0, 0}, 10.0f, {10, 0, 0}, 10.0f, s0, s1), 1);
    expectVelocity(s0, 10 / Root2, 10 / Root2);
    expectVelocity(s1, 0, 0);
}

TEST(AIBallisticTest, FixedTargetStraightAboveOrBelowThrowsVertically)
{
    Vec3 s0;
    Vec3 s1;
    // 10 points up at speed 20 under g = 10: R = 160000 - 40000; both arcs are straight up.
    ASSERT_EQ(AIBallisticComponent::solveBallisticArc({5, 0, 0}, 20.0f, {5, 10, 0}, 10.0f, s0, s1), 1);
    expectVelocity(s0, 0, 20);
    // Below: straight down, or straight up and back down.
    ASSERT_EQ(AIBallisticComponent::solveBallisticArc({5, 0, 0}, 20.0f, {5, -10, 0}, 10.0f, s0, s1), 2);
    expectVelocity(s0, 0, -20);
    expectVelocity(s1, 0, 20);
}

TEST(AIBallisticTest, DegenerateCasesStayFinite)
{
    struct Case {
        const char* what;
        Vec3 position;
        float speed;
        Vec3 target;
        float gravity;
        int fixedSolutions;
        int movingSolutions; // the quartic form with a still target
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {"out of reach", {0, 0, 0}, 5.0f, {100, 0, 0}, 10.0f, 0, 0},
        {"zero speed", {0, 0, 0}, 0.0f, {0, -10, 0}, 10.0f, 0, 0},
        // Without gravity only the quartic form has an answer: the straight line.
        {"zero gravity", {0, 0, 0}, 10.0f, {5, 5, 0}, 0.0f, 0, 1},
        // On the spot the flight-time form finds the throw straight up that falls back.
        {"zero distance", {7, 7, 0}, 10.0f, {7, 7, 0}, 10.0f, 0, 1},
        {"not a number", {0, nan, 0}, 10.0f, {5, 5, 0}, 10.0f, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Vec3 s0 {9, 9, 9};
        Vec3 s1 {9, 9, 9};
        EXPECT_EQ(AIBallisticComponent::solveBallisticArc(c.position, c.speed, c.target, c.gravity, s0, s1),
            c.fixedSolutions);
        expectVelocity(s0, 0, 0);
        expectVelocity(s1, 0, 0);
        EXPECT_EQ(
            AIBallisticComponent::solveBallisticArc(c.position, c.speed, c.target, {}, c.gravity, s0, s1),
            c.movingSolutions);
        for (const Vec3& v : {s0, s1}) {
            EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
        }
        if (c.movingSolutions == 1) {
            EXPECT_NEAR(std::hypot(s0.x, s0.y), c.speed, 1e-3);
        }
    }
}

TEST(AIBallisticTest, StillTargetThroughTheQuarticMatchesTheExactFlightTimes)
{
    // g = 2, 4 points away, speed^2 = 10: t^4 - 10 t^2 + 16 = 0, flights of sqrt(2) and 2 sqrt(2).
    Vec3 s0;
    Vec3 s1;
    ASSERT_EQ(
        AIBallisticComponent::solveBallisticArc({0, 0, 0}, std::sqrt(10.0f), {4, 0, 0}, {}, 2.0f, s0, s1), 2);
    expectVelocity(s0, 2 * Root2, Root2);
    expectVelocity(s1, Root2, 2 * Root2);
}

TEST(AIBallisticTest, MovingTargetVelocitiesMeetTheTarget)
{
    const Vec3 from {100, 200, 0};
    const Vec3 target {260, 330, 0};
    const Vec3 drift {-12, 4, 0};
    const float g = 10.0f;
    const float speed = 80.0f;
    Vec3 s[2];
    const int n = AIBallisticComponent::solveBallisticArc(from, speed, target, drift, g, s[0], s[1]);
    ASSERT_EQ(n, 2);
    for (const Vec3& v : s) {
        EXPECT_NEAR(std::hypot(v.x, v.y), speed, 1e-2);
        // The ball and the target share x at the flight time; then they share y too.
        const double t = (target.x - from.x) / (v.x - drift.x);
        ASSERT_GT(t, 0.0);
        EXPECT_NEAR(from.y + v.y * t - 0.5 * g * t * t, target.y + drift.y * t, 1e-2);
    }
    EXPECT_GT(s[0].x, s[1].x) << "the earlier meeting is the flatter throw";
}

TEST(AIBallisticTest, RequiredPowerIsTheSpeedOfTheArcThroughTheAimPoint)
{
    // Level ground: the 45-degree throw of range x needs sqrt(g x).
    float power = 0.0f;
    ASSERT_TRUE(AIBallisticComponent::computeRequiredPower({0, 0, 0}, {10, 0, 0}, 10.0f, 0.0f, power));
    EXPECT_NEAR(power, 10.0f, 1e-4f);

    // Raised by a height, the angle is halfway between the aim line and straight up, and the arc at
    // that angle passes through the raised point.
    const Vec3 from {300, 100, 0};
    const Vec3 to {120, 160, 0};
    const float g = 1.5625f;
    const float height = 50.0f;
    ASSERT_TRUE(AIBallisticComponent::computeRequiredPower(from, to, g, height, power));
    const double dx = 180.0;
    const double y = 60.0 + height;
    const double theta = std::atan2(y, dx) / 2.0 + std::atan(1.0);
    const double t = dx / (power * std::cos(theta));
    EXPECT_NEAR(power * std::sin(theta) * t - 0.5 * g * t * t, y, 1e-2);
}

TEST(AIBallisticTest, RequiredPowerFailsWithoutASoundArc)
{
    float power = -1.0f;
    EXPECT_FALSE(AIBallisticComponent::computeRequiredPower({5, 0, 0}, {5, 100, 0}, 10.0f, 0.0f, power))
        << "straight above";
    EXPECT_FALSE(AIBallisticComponent::computeRequiredPower({0, 0, 0}, {10, 0, 0}, 0.0f, 0.0f, power))
        << "no gravity";
    EXPECT_FALSE(AIBallisticComponent::computeRequiredPower({0, 0, 0}, {10, 0, 0}, -10.0f, 0.0f, power))
        << "negative gravity";
    EXPECT_FALSE(AIBallisticComponent::computeRequiredPower(
        {0, 0, 0}, {10, std::numeric_limits<float>::infinity(), 0}, 10.0f, 0.0f, power))
        << "infinite target";
    EXPECT_EQ(power, -1.0f) << "a failure leaves the caller's value";
}

} // namespace
} // namespace kz2
