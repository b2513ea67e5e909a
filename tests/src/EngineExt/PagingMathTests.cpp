#include "EngineExt/PagingMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace kz2::paging;

TEST(PagingMath, PagesRoundHalvesAwayFromZeroAndLoopsWrapByOneLength)
{
    struct Case {
        float offset;
        int page;
    } cases[] = {{0, 0}, {-140, 1}, {-69.9f, 0}, {-70, 1}, {70, -1}, {-210, 2}};
    for (const Case& c : cases) {
        EXPECT_EQ(pageAtOffset(c.offset, 140), c.page) << c.offset;
    }
    EXPECT_EQ(pageAtOffset(-140, 0), 0) << "no page size: no division";
    EXPECT_EQ(pageAtOffset(std::numeric_limits<float>::quiet_NaN(), 140), 0);

    EXPECT_FLOAT_EQ(wrapHorizontal(-700, 560), -140);
    EXPECT_FLOAT_EQ(wrapHorizontal(20, 560), -540);
    EXPECT_FLOAT_EQ(wrapHorizontal(-560, 560), -560) << "the ends themselves stay";
    EXPECT_FLOAT_EQ(wrapVertical(-10, 520), 510);
    EXPECT_FLOAT_EQ(wrapVertical(530, 520), 10);
    EXPECT_FLOAT_EQ(wrapVertical(0, 520), 0);
}

TEST(PagingMath, SettleTimesAreAlwaysFiniteAndPositive)
{
    // A fast release settles in well under a frame's worth of the formula; slow or stopped ones
    // (where the formula is infinite or negative) take half a second.
    EXPECT_NEAR(easedSettleSeconds(28, 10), 1.0f / (60 * (1 + std::cbrt(1.8f))), 1e-6);
    for (float speed : {0.0f, -5.0f, 5.0f, std::numeric_limits<float>::quiet_NaN()}) {
        float seconds = easedSettleSeconds(speed, 10);
        EXPECT_TRUE(std::isfinite(seconds) && seconds > 0) << speed;
    }
    EXPECT_FLOAT_EQ(easedSettleSeconds(0, 10), FallbackSettleSeconds) << "speed 0 gives an infinite time";
    EXPECT_FLOAT_EQ(easedSettleSeconds(5, -10), FallbackSettleSeconds)
        << "a span that points back: negative time";
    EXPECT_FLOAT_EQ(easedSettleSeconds(10, 0), FallbackSettleSeconds) << "no distance: no time";

    EXPECT_FLOAT_EQ(snapSettleSeconds(0, 140), 0.5f);
    EXPECT_FLOAT_EQ(snapSettleSeconds(70, 140), 0.625f);
    EXPECT_FLOAT_EQ(snapSettleSeconds(500, 140), 0.75f);
}

TEST(PagingMath, PageMovesShortenAlongASineUpToTwoPagesAndBouncesKeepALeastSpeed)
{
    EXPECT_FLOAT_EQ(pageMoveSeconds(560, 140, 800), 280.0f / 800) << "beyond two pages: two pages' time";
    EXPECT_FLOAT_EQ(pageMoveSeconds(280, 140, 800), 280.0f / 800);
    EXPECT_NEAR(pageMoveSeconds(140, 140, 800), 280.0f / 800 * std::sin(0.5f * 3.14159265f / 2), 1e-6);
    EXPECT_FLOAT_EQ(pageMoveSeconds(0, 140, 800), 0);

    EXPECT_FLOAT_EQ(bounceSpeed(35, 20, 2), 20);
    EXPECT_FLOAT_EQ(bounceSpeed(-35, 20, 2), -20);
    EXPECT_FLOAT_EQ(bounceSpeed(0, 20, 2), 2) << "zero counts as positive";
    EXPECT_FLOAT_EQ(bounceSpeed(-1, 20, 2), -2);
    EXPECT_FLOAT_EQ(bounceSpeed(7, 20, 2), 7);
}

TEST(PagingMath, DragMovesAreCutOrPulledTowardTheOnePageSpeed)
{
    const MoveShaping shaping {40, 10, 20, 25};
    struct Case {
        float length;
        float shaped;
    } cases[] = {{50, 40}, {25, 25}, {22, 16}, {15, 10}, {10, 10}, {9, 9}, {0, 0}};
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(shapedMoveLength(c.length, shaping), c.shaped) << c.length;
    }
    EXPECT_FLOAT_EQ(shapedMoveLength(12, MoveShaping {}), 0) << "no tuning: nothing moves";
}

TEST(PagingMath, ProjectedPageGoesOnOnlyWhenTheSpeedBeatsTheThreshold)
{
    struct Case {
        float projected;
        float speed;
        int page;
    } cases[] = {
        {-280, -50, 2}, // on a page: that page, whatever the speed
        // 20 points past page 2 toward page 3: the threshold is 0.5 x (10 - 9 x ease(4/7)), about 1.9.
        {-300, -1, 2},
        {-300, -2, 3},
        {-300, 6, 2}, // moving back toward the page it passed
        // 10 points short of page 2: going on never skips it; moving back beats a threshold of 4.6.
        {-270, -6, 2},
        {-270, 4, 2},
        {-270, 6, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(projectedPage(c.projected, 140, c.speed, 0.5f), c.page) << c.projected << " " << c.speed;
    }
    EXPECT_EQ(projectedPage(-300, 0, -6, 0.5f), 0) << "no page size";
}
