/*
 * Tests label lines under or through text, a text widget that draws with such a label, and a text
 * that lies on a grey back layer. The source given to a layered text becomes both its parent and
 * its back layer, so string, size, position and scale set on the front reach the source as well.
 * Decoration lines are read after a draw, and touches are sent through the scene. The last test
 * draws the widgets and counts pixels of the expected colours.
 */
#include "EngineExt/TextWidgets.h"

#include "../../engine/WidgetTestSupport.h"
#include "UiKitTestSupport.h"

#include <gtest/gtest.h>

namespace kz2 {
namespace {

using eng::RefPtr;
using eng::Vec2;
using eng::ui::Text;

class TextWidgetsTest : public eng::test::WidgetTest { };

TEST_F(TextWidgetsTest, UnderlinesEachLineWithItsOwnThicknessAndColour)
{
    for (bool strike : {false, true}) {
        RefPtr<LabelEnh> label = LabelEnh::create();
        label->setFontSize(20);
        label->setString("one\nthree\nfive");
        strike ? label->enableStrikethrough() : label->enableUnderline();
        // Screens write the style after the text is laid out: the next draw uses it.
        label->underlineRadius = 2.5f;
        label->underlineColor = {100, 100, 100};
        eng::Renderer headless;
        label->draw(headless, eng::AffineTransform::identity());

        const auto& lines = label->getDecorationLines();
        ASSERT_EQ(lines.size(), 3u);
        // The three lines share the text height equally, so h is the distance from one line to the
        // next.
        float h = label->getTextHeight() / 3;
        // The foot of the last line of text. A strikethrough lies h / 2 above the foot of its
        // line, so that half is taken off again to give both styles the same base.
        float bottom = lines[2].from.y - (strike ? h / 2 : 0);
        for (std::size_t i = 0; i < 3; ++i) {
            // Lines count from the top, while y grows upwards: underlines lie at 2h, h and 0 above
            // the base, strikethroughs at 2.5h, 1.5h and 0.5h.
            EXPECT_FLOAT_EQ(lines[i].from.y - bottom, static_cast<float>(2 - i) * h + (strike ? h / 2 : 0));
            EXPECT_EQ(lines[i].radius, 2.5f);
            // The colour was given without an alpha and has to come out opaque.
            EXPECT_EQ(lines[i].color, (eng::Color4B {100, 100, 100, 255}));
            EXPECT_FLOAT_EQ(lines[i].to.x - lines[i].from.x, label->getLineWidth(static_cast<int>(i)));
        }
        // "three" is wider than "one", which shows that a line takes the width of its own text and
        // not a shared one.
        EXPECT_GT(lines[1].to.x - lines[1].from.x, lines[0].to.x - lines[0].from.x);
    }
}

TEST_F(TextWidgetsTest, TextEnhDrawsWithAnEnhancedLabelAndGrowsByItsPressScale)
{
    TextEnh* link = TextEnh::create();
    ASSERT_NE(link->getLabelEnh(), nullptr);
    // The widget has to draw through the enhanced label itself. With another renderer, decorations
    // set on the label would not show.
    EXPECT_EQ(link->getVirtualRenderer(), link->getLabelEnh());
    link->setString("terms of use");
    link->setFontSize(28);
    link->setTouchEnabled(true);
    link->setTouchScaleChangeEnabled(true);
    link->setOnSelectScale(0.04f);
    link->setPosition(320, 480);
    scene->addChild(link);
    touch(eng::TouchPhase::Began, {320, 480});
    // The press scale is added to 1, giving 1 + 0.04, and it is applied to the label inside the
    // widget. Releasing the touch brings the label back to 1.
    EXPECT_FLOAT_EQ(link->getLabelEnh()->getScale(), 1.04f);
    touch(eng::TouchPhase::Ended, {320, 480});
    EXPECT_FLOAT_EQ(link->getLabelEnh()->getScale(), 1.0f);
}

TEST_F(TextWidgetsTest, LayeredTextLiesOnItsGreyedSourceAndFollowsIt)
{
    Text* source = Text::create("Level 3", SystemFont, 30);
    source->setTextColor({255, 130, 56, 255});
    source->setTextHorizontalAlignment(eng::TextHAlignment::Right);
    source->setPosition(100, 200);
    scene->addChild(source);
    // The front takes over text, size, colour and alignment, and the source turns grey. The colour
    // has to be copied before that change, or the front would be grey too instead of orange.
    LayeredText* front = LayeredText::create(source);
    ASSERT_NE(front, nullptr);
    EXPECT_EQ(front->getParent(), source);
    EXPECT_EQ(front->getBackLayer(), source);
    EXPECT_EQ(front->getString(), "Level 3");
    EXPECT_EQ(front->getFontSize(), 30);
    EXPECT_EQ(front->getTextColor(), (eng::Color4B {255, 130, 56, 255}));
    EXPECT_EQ(front->getTextHorizontalAlignment(), eng::TextHAlignment::Right);
    EXPECT_EQ(source->getTextColor(), LayeredText::DefaultBackLayerColor);
    EXPECT_EQ(front->getAnchorPoint(), Vec2(0, 0));
    EXPECT_EQ(front->getPosition(), Vec2(0.5f, -0.5f));

    front->setLayeredString("Level 4");
    front->setLayeredFontSize(24);
    EXPECT_EQ(source->getString(), "Level 4");
    EXPECT_EQ(front->getString(), "Level 4");
    EXPECT_EQ(source->getFontSize(), 24);
    // The move goes to the source. The front is its child and keeps its small offset, so the two
    // stay together.
    front->setLayeredPosition({300, 400});
    EXPECT_EQ(source->getPosition(), Vec2(300, 400));

    // The opacity changes the alpha of the grey and leaves its other channels alone, so that 255
    // brings back exactly the default colour.
    front->setBackLayerOpacity(0);
    EXPECT_EQ(source->getTextColor(), (eng::Color4B {166, 166, 166, 0})) << "hidden, still grey";
    front->setBackLayerOpacity(255);
    EXPECT_EQ(source->getTextColor(), LayeredText::DefaultBackLayerColor);
}

TEST_F(TextWidgetsTest, ScalingALayeredTextScalesItsBackLayerAndWidensTheShadow)
{
    struct Case {
        float x;
        float y;
        Vec2 offset;
    };
    // The offsets fit 0.5 + 3 * (1 - s) on each axis, with s held between 0 and 1 and y negated. A
    // factor of 0.25 gives 0.5 + 3 * 0.75 = 2.75, and -1 counts as 0 and gives 3.5.
    const Case cases[] = {
        {1, 1, {0.5f, -0.5f}},
        {0.5f, 0.5f, {2.0f, -2.0f}},
        {2, 2, {0.5f, -0.5f}}, // the offset stops at a factor of 1
        {0, 1, {3.5f, -0.5f}},
        {-1, 0.25f, {3.5f, -2.75f}},
    };
    Text* source = Text::create("9", SystemFont, 30);
    scene->addChild(source);
    LayeredText* front = LayeredText::create(source);
    // One front text goes through all the cases in turn, so an offset that added up from case to
    // case, instead of being worked out afresh, would fail here.
    for (const Case& c : cases) {
        EXPECT_EQ(layeredTextOffset(c.x, c.y), c.offset) << c.x << ", " << c.y;
        front->setScale(c.x, c.y);
        EXPECT_EQ(source->getScaleX(), c.x);
        EXPECT_EQ(source->getScaleY(), c.y);
        // The scale is stored on the source and reaches the front through its parent. If the front
        // kept it as well, it would apply twice.
        EXPECT_EQ(front->getScaleX(), 1);
        EXPECT_EQ(front->getPosition(), c.offset);
    }
    front->setScale(0.5f);
    EXPECT_EQ(source->getScale(), 0.5f);
    EXPECT_EQ(front->getPosition(), Vec2(2.0f, -2.0f));
}

TEST_F(TextWidgetsTest, ALayeredTextWithoutABackLayerMovesNothingAndBothGoTogether)
{
    RefPtr<LayeredText> alone = LayeredText::create();
    alone->setPosition(5, 5);
    // A layered position or opacity is meant for the back layer. Without one, the calls leave the
    // text itself at (5, 5).
    alone->setLayeredPosition({300, 300});
    alone->setBackLayerOpacity(0);
    EXPECT_EQ(alone->getPosition(), Vec2(5, 5));
    EXPECT_EQ(alone->getBackLayer(), nullptr);
    // Leaving the source out makes a text without a back layer, but passing a null source makes no
    // text at all.
    EXPECT_EQ(LayeredText::create(nullptr), nullptr);

    // The back layer owns the front text and nothing owns it back: removing the back layer frees
    // both (the leak checker sees any cycle).
    Text* source = Text::create("x", SystemFont, 20);
    scene->addChild(source);
    LayeredText* front = LayeredText::create(source);
    front->removeFromParent();
    EXPECT_EQ(front->getBackLayer(), nullptr) << "a text that left its back layer has none";
    source->addChild(front);
    source->removeFromParent();
}

class TextWidgetsRender : public test::UiRenderTest { };

TEST_F(TextWidgetsRender, DrawsAShadowedTitleAndAnUnderlinedLink)
{
    RefPtr<eng::Node> root = eng::Node::create();
    Text* title = Text::create("Level 7", SystemFont, 40);
    title->setTextColor(test::Orange);
    title->setPosition(120, 110);
    root->addChild(title);
    LayeredText* front = LayeredText::create(title);
    // At 0.6 the shadow offset is 0.5 + 3 * 0.4 = 1.7 in the source's units, or about 1 pixel once
    // scaled, which leaves a visible grey rim.
    front->setScale(0.6f);

    TextEnh* link = TextEnh::create();
    link->setFontSize(28);
    link->setString("terms of use");
    link->setTextColor(test::Teal);
    link->getLabelEnh()->enableUnderline();
    link->getLabelEnh()->underlineColor = {100, 100, 100};
    link->setPosition(120, 40);
    root->addChild(link);

    test::UiRenderTest::Picture p = draw(root.get(), 240, 150, "text-widgets");
    int grey = 0;
    int orange = 0;
    // Rows count from the bottom, so this band lies around the title at y = 110 and stays clear of
    // the link at y = 40.
    for (int y = 80; y < 140; ++y) {
        for (int x = 0; x < 240; ++x) {
            grey += eng::test::near(p.at(x, y), {166, 166, 166, 255}, 10) ? 1 : 0;
            orange += eng::test::near(p.at(x, y), test::Orange, 10) ? 1 : 0;
        }
    }
    EXPECT_GT(grey, 40) << "the shadow shows beside the text";
    EXPECT_GT(orange, 200);
    // The underline is a grey bar under the link, wider than any letter.
    int run = 0;
    int longest = 0;
    for (int y = 15; y < 40; ++y) {
        // Each row starts from 0, or a run at the end of one row would join a run at the start of
        // the next.
        run = 0;
        for (int x = 0; x < 240; ++x) {
            run = eng::test::near(p.at(x, y), {100, 100, 100, 255}, 10) ? run + 1 : 0;
            longest = std::max(longest, run);
        }
    }
    EXPECT_GT(longest, 120);
}

} // namespace
} // namespace kz2
