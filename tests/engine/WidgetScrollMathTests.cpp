#include "Widgets/ScrollMath.h"

#include <gtest/gtest.h>

using namespace eng;
using namespace eng::scroll;

namespace {

TEST(ScrollMathTest, OffsetRangeAndClamping)
{
    OffsetRange range = containerOffsetRange({100, 200}, {400, 300}, 1);
    EXPECT_EQ(range.min, Vec2(-300, -100));
    EXPECT_EQ(range.max, Vec2(0, 0));
    EXPECT_EQ(clampOffset({-350, 20}, range), Vec2(-300, 0));
    EXPECT_EQ(clampOffset({-10, -50}, range), Vec2(-10, -50));
    // Zoomed content is larger.
    EXPECT_EQ(containerOffsetRange({100, 200}, {400, 300}, 2).min, Vec2(-700, -400));
    // Content shorter than the view rests at its top: the lower limit wins.
    OffsetRange shortContent = containerOffsetRange({100, 200}, {100, 50}, 1);
    EXPECT_EQ(clampOffset({0, -20}, shortContent), Vec2(0, 150));
    EXPECT_EQ(clampOffset({0, 300}, shortContent), Vec2(0, 150));
}

TEST(ScrollMathTest, GlideSlowsDownAndStopsAtTheInsetsOrWhenSlow)
{
    OffsetRange insets {{-500, -500}, {50, 50}};
    GlideStep step = glide({0, 0}, {0, -20}, insets);
    EXPECT_EQ(step.position, Vec2(0, -20));
    EXPECT_FLOAT_EQ(step.distance.y, -20 * GlideKeptPerFrame);
    EXPECT_FALSE(step.finished);

    int frames = 0;
    Vec2 position;
    Vec2 distance(0, -20);
    while (!(step = glide(position, distance, insets)).finished) {
        position = step.position;
        distance = step.distance;
        ASSERT_LT(++frames, 1000);
    }
    // Twenty points a frame decaying by 5% a frame travel about 400 points in all.
    EXPECT_NEAR(
        step.position.y, -20 * (1 - std::pow(GlideKeptPerFrame, frames + 1)) / (1 - GlideKeptPerFrame), 0.01);

    GlideStep hard = glide({0, -490}, {0, -30}, insets);
    EXPECT_EQ(hard.position, Vec2(0, -500));
    EXPECT_TRUE(hard.finished);
    // An axis that does not move may rest on its limit.
    EXPECT_FALSE(glide({50, 0}, {0, -30}, insets).finished);
}

TEST(ScrollMathTest, DragBeyondTheLimitsIsDampedOrHeld)
{
    OffsetRange limits {{-300, -100}, {0, 0}};
    struct Case {
        Vec2 from, delta;
        bool bounce;
        Vec2 expected;
    } cases[] = {
        {{-100, -50}, {-20, 10}, true, {-120, -40}}, // inside: moves fully
        {{0, 0}, {20, 0}, true, {10, 0}}, // pulled out past the start: half
        {{-300, 0}, {-20, 0}, true, {-310, 0}}, // past the end: half
        {{10, 0}, {-20, 0}, true, {-10, 0}}, // pushed back in: fully
        {{-10, 0}, {20, 0}, false, {0, 0}}, // without bounce: held
        {{-290, -95}, {-20, -20}, false, {-300, -100}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dragStep(c.from, c.delta, limits, c.bounce), c.expected) << c.from.x << "," << c.from.y;
    }
    EXPECT_EQ(outOfBounds({20, -130}, limits), Vec2(-20, 30));
    EXPECT_EQ(outOfBounds({-20, -30}, limits), Vec2(0, 0));
}

TEST(ScrollMathTest, FlingSpeedDistanceAndProgress)
{
    EXPECT_EQ(flingVelocity({}), Vec2(0, 0));
    EXPECT_EQ(flingVelocity({{{0, 0}, 0}}), Vec2(0, 0));
    Vec2 v = flingVelocity({{{0, 10}, 0.1f}, {{0, 30}, 0.1f}});
    EXPECT_FLOAT_EQ(v.y, 200);

    EXPECT_EQ(flingFor({0, FlingMinSpeed}).displacement, Vec2(0, 0));
    Fling fling = flingFor({0, 600});
    EXPECT_GT(fling.displacement.y, 0);
    EXPECT_LT(fling.displacement.y, 600 / FlingDecelerationPerSecond);
    EXPECT_GT(fling.seconds, 0);
    // The speed at the end of the fling is the minimum speed.
    EXPECT_NEAR(600 * std::exp(-FlingDecelerationPerSecond * fling.seconds), FlingMinSpeed, 0.01);

    EXPECT_FLOAT_EQ(flingProgress(0, fling.seconds), 0);
    EXPECT_FLOAT_EQ(flingProgress(fling.seconds, fling.seconds), 1);
    EXPECT_GT(flingProgress(fling.seconds / 2, fling.seconds), 0.5f) << "a fling slows down";
    EXPECT_FLOAT_EQ(flingProgress(1, 0), 1);
    EXPECT_FLOAT_EQ(easeOutQuint(0), 0);
    EXPECT_FLOAT_EQ(easeOutQuint(1), 1);
}

TEST(ScrollMathTest, PercentsAndIntersections)
{
    // A 100-high view on 500 points of content.
    EXPECT_FLOAT_EQ(verticalOffsetForPercent(0, 100, 500), -400);
    EXPECT_FLOAT_EQ(verticalOffsetForPercent(100, 100, 500), 0);
    EXPECT_FLOAT_EQ(verticalOffsetForPercent(25, 100, 500), -300);
    EXPECT_FLOAT_EQ(horizontalOffsetForPercent(50, 100, 300), -100);

    EXPECT_EQ(Rect(0, 0, 100, 100).intersection({50, 60, 100, 100}), Rect(50, 60, 50, 40));
    // Apart on one axis only is apart.
    EXPECT_EQ(Rect(0, 0, 10, 10).intersection({50, 0, 10, 10}).size, Size(0, 0));
}

} // namespace
