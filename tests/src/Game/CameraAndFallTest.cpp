/*
 * Checks the camera's scrolling and the fall back to the menu as plain arithmetic, with no scene
 * or node. The camera tests pass a spring from call to call, since the spring carries the height
 * still owed between frames. The fall tests call init once and then update with a frame time,
 * summing the world offsets it writes. Heights are in points, except for the fall's own heights,
 * which are at half scale.
 */
#include "Game/DampedCamera.h"
#include "Game/FallToMenu.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kz2 {
namespace {

constexpr float FrameSeconds = 1.0f / 60.0f;
constexpr float VisibleHeight = 960.0f; // points
constexpr float Threshold = 480.0f; // points

CameraSpring restingSpring()
{
    // At rest the spring owes nothing, so what a step returns or stores comes from the test's
    // input alone.
    return CameraSpring {0.0f, 0.0f, DampedCameraBehaviorController::DefaultStiffness,
        DampedCameraBehaviorController::DefaultDamping};
}

CameraInput rising(float heroY)
{
    // The 10 is the jump offset; at 0 the spring would take no target.
    return CameraInput {heroY, 10.0f, false, Threshold, VisibleHeight, FrameSeconds};
}

TEST(DampedCameraTest, FollowsFromTheFrameAfterTheHeroPassesTheThreshold)
{
    CameraSpring spring = restingSpring();
    // The step moves the spring before it takes the new target, so the first frame returns 0 and
    // only stores the excess: 480 - 500 = -20.
    EXPECT_EQ(stepCameraSpring(spring, rising(500.0f)), 0.0f);
    EXPECT_FLOAT_EQ(spring.displacement, -20.0f);

    const float second = stepCameraSpring(spring, rising(500.0f));
    EXPECT_LT(second, 0.0f);
    // The spring moves the owed height toward 0, and the world moves down by what it moved.
    EXPECT_GT(spring.velocity, 0.0f);
}

TEST(DampedCameraTest, NoNewTargetAtTheThresholdWithoutRisingOrWhileFalling)
{
    struct Case {
        const char* what;
        CameraInput input;
    };
    // Each row breaks just one condition for a new target, so a failure names the condition that
    // was lost.
    const Case cases[] = {
        {"exactly at the threshold", {Threshold, 10.0f, false, Threshold, VisibleHeight, FrameSeconds}},
        {"jump offset 0", {600.0f, 0.0f, false, Threshold, VisibleHeight, FrameSeconds}},
        {"falling", {600.0f, 10.0f, true, Threshold, VisibleHeight, FrameSeconds}},
    };
    for (const Case& c : cases) {
        CameraSpring spring = restingSpring();
        EXPECT_EQ(stepCameraSpring(spring, c.input), 0.0f) << c.what;
        EXPECT_EQ(spring.displacement, 0.0f) << c.what;
    }
}

TEST(DampedCameraTest, OwedHeightKeepsScrollingAfterTheApex)
{
    CameraSpring spring = restingSpring();
    stepCameraSpring(spring, rising(700.0f));
    CameraInput apex = rising(700.0f);
    // Falling stops new targets, so these 30 frames can only pay off the 700 - 480 = 220 points
    // stored by the step above.
    apex.falling = true;
    float scrolled = 0.0f;
    for (int frame = 0; frame < 30; ++frame) {
        scrolled += stepCameraSpring(spring, apex);
    }
    // Critical damping: most of the 220 owed points are paid, never more than all of them.
    EXPECT_LT(scrolled, -150.0f);
    EXPECT_GE(scrolled, -220.0f);
}

TEST(DampedCameraTest, ScrollDoublesAtTheTopEdgeOfTheView)
{
    const auto secondFrame = [](float heroY) {
        CameraSpring spring = restingSpring();
        // A debt set beforehand makes the very first step scroll. The hero's height then changes
        // the result only through the scale, as its new target is taken after the move.
        spring.displacement = -100.0f;
        return stepCameraSpring(spring, rising(heroY));
    };
    CameraSpring plain = restingSpring();
    plain.displacement = -100.0f;
    CameraInput below = rising(Threshold);
    const float unscaled = stepCameraSpring(plain, below);

    EXPECT_FLOAT_EQ(secondFrame(VisibleHeight - 300.0f), unscaled); // the band's lower edge
    // The band is the top 300 points. Half-way up it, at 810, the factor is 1.25 and not 1.5,
    // which fits 1 + t * t with t = 0.5; at 960 it is 2.
    EXPECT_FLOAT_EQ(secondFrame(VisibleHeight - 150.0f), unscaled * 1.25f);
    EXPECT_FLOAT_EQ(secondFrame(VisibleHeight), unscaled * 2.0f);
}

TEST(DampedCameraTest, StandardScrollingTakesTheWholeExcessOfARisingHeroAtOnce)
{
    struct Case {
        float heroY;
        bool falling;
        float expected;
    };
    const Case cases[] = {
        {Threshold + 120.0f, false, -120.0f},
        {Threshold, false, 0.0f},
        {Threshold - 50.0f, false, 0.0f},
        {Threshold + 120.0f, true, 0.0f},
    };
    for (const Case& c : cases) {
        // This mode keeps no spring: 120 points above the threshold come back as -120 in the same
        // call.
        EXPECT_EQ(standardScrollOffset(c.heroY, c.falling, Threshold), c.expected)
            << c.heroY << " " << c.falling;
    }
}

struct FallRun {
    ClassicFallToMenuBehavior fall;
    ClassicFallToMenuBehavior::Output out;
    bool finished = false;
};

TEST(FallToMenuTest, InitPlacesTheHeroAndGivesTheFirstWorldStep)
{
    FallRun run;
    run.out = run.fall.init(5.0f, -12.0f, VisibleHeight);
    EXPECT_FLOAT_EQ(run.out.heroY, 56.0f);
    // The -6 and the 2.5 are half of the -12 and the 5 given to init. The sum is -16.5 at half
    // scale, so the world's first step is -33 points.
    EXPECT_FLOAT_EQ(run.out.worldOffset, 2.0f * (-6.0f + 10.0f - 2.5f - 18.0f));
    // Half scale again: 360 here is 720 design points.
    EXPECT_FLOAT_EQ(run.fall.stopHeight(), 360.0f);
    EXPECT_NEAR(run.fall.speedRatio(), 1.0f - (720.0f - 227.46f) / 996.132f, 1e-5f);
    EXPECT_NEAR(run.fall.speedRatio(), 0.5055f, 1e-4f);
}

TEST(FallToMenuTest, RisesToTheStopHeightThenFallsOutAndStaysFinished)
{
    FallRun run;
    run.out = run.fall.init(5.0f, -12.0f, VisibleHeight);
    float highest = 0.0f;
    int frames = 0;
    FallPhase previousPhase = FallPhase::Rise;
    // The frame limit ends the loop if the fall never finishes; the assertion after it then fails
    // instead of the test hanging.
    while (!run.finished && frames < 2000) {
        run.finished = run.fall.update(FrameSeconds, run.out);
        ++frames;
        highest = std::max(highest, run.out.heroY);
        // Phases compare in the order of their enumerators: one may last or give way to a later
        // one, but not go back.
        EXPECT_GE(run.fall.phase(), previousPhase);
        previousPhase = run.fall.phase();
        EXPECT_GE(run.fall.fallSpeed(), -18.0f);
        EXPECT_LE(run.fall.fallSpeed(), -17.0f);
    }
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.fall.phase(), FallPhase::Drop);
    EXPECT_LE(run.fall.halfScaleHeroY(), ClassicFallToMenuBehavior::EndHeight);
    // It comes to rest near the stop height (720 design points for a 960-point view).
    EXPECT_NEAR(highest, 720.0f, 40.0f);

    const float heroY = run.fall.halfScaleHeroY();
    // Once finished, update must keep answering true and leave the hero exactly where he is, so
    // calling it again does no harm.
    EXPECT_TRUE(run.fall.update(FrameSeconds, run.out));
    EXPECT_TRUE(run.fall.update(FrameSeconds, run.out));
    EXPECT_EQ(run.fall.halfScaleHeroY(), heroY);
}

TEST(FallToMenuTest, FrameRatesChangeInterpolationNotTheStepsPath)
{
    // At 120 frames a second the first frame steps (nothing was sampled yet) and then every second
    // frame does, so 79 frames take the 40 steps that 40 frames at 60 take.
    FallRun at60;
    FallRun at120;
    // The first world step that init returns is dropped for both runs, so the sums compare only
    // what update gives.
    at60.fall.init(5.0f, -12.0f, VisibleHeight);
    at120.fall.init(5.0f, -12.0f, VisibleHeight);
    float world60 = 0.0f;
    float world120 = 0.0f;
    for (int frame = 0; frame < 40; ++frame) {
        at60.fall.update(FrameSeconds, at60.out);
        world60 += at60.out.worldOffset;
    }
    for (int frame = 0; frame < 79; ++frame) {
        at120.fall.update(FrameSeconds * 0.5f, at120.out);
        world120 += at120.out.worldOffset;
    }
    // The stepped height must agree closely, while the world's offset is interpolated: half of a
    // 46-point step is 23, within the 30 allowed below.
    EXPECT_NEAR(at120.fall.halfScaleHeroY(), at60.fall.halfScaleHeroY(), 1e-3f);
    // The last frame stands half-way between two steps; a step moves the world about 46 points.
    EXPECT_NEAR(world120, world60, 30.0f);
}

TEST(FallToMenuTest, ThirtyFramesASecondMoveTheWorldTwoStepsAFrame)
{
    FallRun at30;
    FallRun at60;
    at30.fall.init(5.0f, -12.0f, VisibleHeight);
    at60.fall.init(5.0f, -12.0f, VisibleHeight);
    float world30 = 0.0f;
    float world60 = 0.0f;
    for (int frame = 0; frame < 20; ++frame) {
        // Twenty frames of 1/30 second and forty of 1/60 both cover two thirds of a second. Only
        // the world is compared, because the slower run takes half as many steps.
        at30.fall.update(FrameSeconds * 2.0f, at30.out);
        world30 += at30.out.worldOffset;
    }
    for (int frame = 0; frame < 40; ++frame) {
        at60.fall.update(FrameSeconds, at60.out);
        world60 += at60.out.worldOffset;
    }
    // One step a frame, extrapolated one more step each frame: the world keeps its real-time speed.
    EXPECT_NEAR(world30, world60, std::fabs(world60) * 0.1f);
}

} // namespace
} // namespace kz2
