/*
 * Checks the arithmetic that fits the game's frame into a window of another shape, turns window
 * positions into frame positions and picks the frame's size. Everything is worked out from plain
 * sizes, with expected values in whole pixels.
 */
#include "Letterbox.h"

#include <gtest/gtest.h>

using namespace kz2::desktop;

TEST(Letterbox, FitsTheFrameCentredInWholePixels)
{
    struct Case {
        eng::Size drawable;
        Letterbox expected;
    };
    const eng::Size frame {640, 1138};
    // The bars share what is left over: (2000 - 1138) / 2 = 431. At 321 wide the height is 1138 *
    // 321 / 640 = 570.8, rounded to 571, and the offset 283.5 drops to 283.
    const Case cases[] = {
        {{640, 1138}, {0, 0, 640, 1138}}, {{1280, 1138}, {320, 0, 640, 1138}}, // bars left and right
        {{640, 2000}, {0, 431, 640, 1138}}, // bars above and below
        {{321, 1138}, {0, 283, 321, 571}}, // odd widths round, never overflow
        {{1, 1}, {0, 0, 1, 1}}, {{0, 500}, {}}, // minimised
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fitLetterbox(c.drawable, frame), c.expected)
            << c.drawable.width << "x" << c.drawable.height;
    }
}

TEST(Letterbox, MapsWindowPixelsToFramePixels)
{
    const eng::Size frame {640, 1138};
    const eng::Size drawable {1280, 1138 * 2};
    auto box = fitLetterbox(drawable, frame);
    ASSERT_EQ(box, (Letterbox {0, 0, 1280, 2276}));
    EXPECT_EQ(drawableToFrame(box, frame, {640, 1138}), (eng::Vec2 {320, 569}));

    // The box spans x from 680 to 1320, as (2000 - 640) / 2 = 680. Its left edge is inside and its
    // right edge outside, though 1320 still maps to the frame's far edge, 640.
    auto wide = fitLetterbox({2000, 1138}, frame);
    EXPECT_EQ(drawableToFrame(wide, frame, {680, 0}), (eng::Vec2 {0, 0}));
    EXPECT_EQ(drawableToFrame(wide, frame, {1320, 1138}), (eng::Vec2 {640, 1138}));
    EXPECT_TRUE(contains(wide, {680, 0}));
    EXPECT_FALSE(contains(wide, {679, 500}));
    EXPECT_FALSE(contains(wide, {1320, 500}));

    auto tall = fitLetterbox({640, 1140}, frame);
    EXPECT_EQ(tall.y, 1);
    EXPECT_EQ(viewportBottom(tall, {640, 1140}), 1);
    // Three spare rows can't be halved: one goes above and two below, so the top offset won't do
    // as the GL one.
    auto uneven = fitLetterbox({640, 1141}, frame);
    EXPECT_EQ(uneven.y, 1);
    EXPECT_EQ(viewportBottom(uneven, {640, 1141}), 2) << "GL rows count from the bottom";

    EXPECT_EQ(windowToDrawable({100, 50}, {540, 960}, {1080, 1920}), (eng::Vec2 {200, 100}));
}

TEST(Letterbox, FrameSizeIsNeverBelowTheDesign)
{
    const eng::Size aspect {9, 16};
    const eng::Size design {640, 960};
    // At the design width of 640, 9:16 needs 640 * 16 / 9 = 1137.8 rows, so the frame is taller
    // than the design's 960. Larger drawables give larger frames, limited by the tighter side:
    // 1920 * 9 / 16 = 1080.
    EXPECT_EQ(chooseFrameSize({540, 960}, aspect, design), (eng::Size {640, 1138}));
    EXPECT_EQ(chooseFrameSize({1080, 1920}, aspect, design), (eng::Size {1080, 1920}));
    EXPECT_EQ(chooseFrameSize({2000, 1920}, aspect, design), (eng::Size {1080, 1920}));
    EXPECT_EQ(chooseFrameSize({0, 0}, aspect, design), (eng::Size {640, 1138}));
}

TEST(Letterbox, TheFrameTakesTheWindowsShapeBetweenTheShapesTheGameLaysOutFor)
{
    const eng::Size widest {9, 16};
    const eng::Size tallest {9, 19.5f};
    const eng::Size design {640, 960};
    struct Case {
        eng::Size drawable;
        eng::Size frame;
    };
    // Shapes outside the two limits are clamped to the nearer one: 300x900 is 1:3, so it gets
    // 9:19.5, and 640 * 19.5 / 9 = 1386.7 rounds to 1387. An empty drawable gets the widest shape.
    const Case cases[] = {
        {{540, 960}, {640, 1138}}, // 9:16 itself
        {{450, 975}, {640, 1387}}, // 9:19.5: no bars, and the game sees a tall screen
        {{400, 800}, {640, 1280}}, // between the two
        {{300, 900}, {640, 1387}}, // taller still: bars above and below
        {{800, 800}, {640, 1138}}, // wider than 9:16: bars at the sides
        {{0, 0}, {640, 1138}},
    };
    for (const Case& c : cases) {
        const eng::Size aspect = chooseFrameAspect(c.drawable, widest, tallest);
        EXPECT_EQ(chooseFrameSize(c.drawable, aspect, design), c.frame)
            << c.drawable.width << " x " << c.drawable.height;
    }
}
