/*
 * Checks ButtonEnh, a button that takes over from an ordinary one and adds a clickable area of its
 * own, colour changes and overlay sprites for its looks. The widget tests put a button in a scene,
 * tap it at chosen points and count the entries its click listener writes to the log. Timed colour
 * changes are advanced with frames before the result is read. The last test draws three buttons in
 * different states and compares single pixels.
 */
#include "EngineExt/ButtonEnh.h"

#include "../../engine/WidgetTestSupport.h"
#include "UiKitTestSupport.h"

#include "Core/Vocabulary/ActionTags.h"
#include "Render/Scale9Sprite.h"
#include "Render/Sprite.h"
#include "Render/SpriteFrameCache.h"

#include <gtest/gtest.h>

namespace kz2 {
namespace {

using eng::Rect;
using eng::RefPtr;
using eng::Size;
using eng::Vec2;
using test::rgb;

TEST(ButtonEnhArea, PutsTheAreasAnchorAtTheContentsCentre)
{
    struct Case {
        Size area;
        Vec2 anchor;
        Rect expected;
    };
    // The lower-left corner is half the content size less the anchor's share of the area. For the
    // second case that is 60 - 0.5 * 200 = -40 and 20 - 0.5 * 100 = -30; for the last, 60 - 60 = 0
    // and 20 - 20 = 0.
    const Case cases[] = {
        {{120, 40}, {0.5f, 0.5f}, {0, 0, 120, 40}}, // the button's own rectangle
        {{200, 100}, {0.5f, 0.5f}, {-40, -30, 200, 100}}, // grown all round
        {{60, 20}, {0, 0}, {60, 20, 60, 20}}, // from the centre up and right
        {{60, 20}, {1, 1}, {0, 0, 60, 20}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(clickableRect({120, 40}, c.area, c.anchor), c.expected);
    }
    EXPECT_TRUE(compare({3, 4}, {3, 4}));
    EXPECT_FALSE(compare({3, 4}, {3, 5}));
    EXPECT_FALSE(compare({3, 4}, {4, 4}));
}

class ButtonEnhTest : public eng::test::WidgetTest {
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        for (const char* name : {"test/button.png", "test/button-on.png", "test/button-off.png"}) {
            test::addSolidFrame(name, 120, 40, test::Teal);
        }
        test::addSolidFrame("test/mark.png", 20, 20, test::Amber);
    }
    void TearDown() override
    {
        // The frame cache is a singleton that outlives the test, so the names added in SetUp are
        // taken out again.
        eng::SpriteFrameCache::getInstance()->removeSpriteFrames();
        WidgetTest::TearDown();
    }

    // Goes through createWithButton as a loaded layout would: the plain button must be in the
    // scene first, because the new one takes its place under the same parent. Every click adds an
    // entry to the log, so a test reads the log's size to tell a hit from a miss.
    ButtonEnh* addButton(Vec2 at)
    {
        eng::ui::Button* source = eng::ui::Button::create(
            "test/button.png", "test/button-on.png", "test/button-off.png", eng::ui::TextureResType::Plist);
        source->setPosition(at);
        source->setName("play");
        scene->addChild(source, 4);
        ButtonEnh* button = ButtonEnh::createWithButton(source, true, 0);
        button->addClickEventListener([this](eng::Ref*) { log.push_back("click"); });
        return button;
    }
    eng::Sprite* mark() { return eng::Sprite::createWithSpriteFrameName("test/mark.png"); }
};

TEST_F(ButtonEnhTest, TakesTheEditorButtonsPlaceImagesAndSize)
{
    eng::ui::Button* source = eng::ui::Button::create(
        "test/button.png", "test/button-on.png", "test/button-off.png", eng::ui::TextureResType::Plist);
    source->setPosition(200, 300);
    source->setName("play");
    source->setScale(3);
    scene->addChild(source, 4);
    // The scene lets go of the source when it is replaced; this reference keeps it alive so that
    // its parent can still be asked for below.
    RefPtr<eng::ui::Button> held(source);
    ButtonEnh* button = ButtonEnh::createWithButton(source, true, 0);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(source->getParent(), nullptr);
    EXPECT_EQ(button->getParent(), scene.get());
    EXPECT_EQ(scene->getChildByName("play"), button);
    EXPECT_EQ(button->getPosition(), Vec2(200, 300));
    EXPECT_EQ(button->getScale(), 1) << "the scale stays behind";
    // The source sat at z-order 4; the copy goes in at the value passed, not at the source's.
    EXPECT_EQ(button->getLocalZOrder(), 0);
    EXPECT_EQ(button->getNormalFile().file, "test/button.png");
    EXPECT_EQ(button->getPressedFile().file, "test/button-on.png");
    EXPECT_EQ(button->getDisabledFile().type, eng::ui::TextureResType::Plist);
    EXPECT_EQ(button->getClickableArea(), Size(120, 40));

    // Without a parent there is nothing to replace; with a z-order the copy goes in at it.
    RefPtr<eng::ui::Button> loose = eng::ui::Button::create();
    ButtonEnh* copy = ButtonEnh::createWithButton(loose.get(), true, 0);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getParent(), nullptr);
    scene->addChild(loose.get());
    // The loose button has a parent by now, so this copy is placed in the scene, at 9.
    EXPECT_EQ(ButtonEnh::createWithButton(loose.get(), true, 9)->getLocalZOrder(), 9);
    EXPECT_EQ(ButtonEnh::createWithButton(nullptr, true, 0), nullptr);
}

TEST_F(ButtonEnhTest, TouchesCountWithinTheClickableAreaOnly)
{
    ButtonEnh* button = addButton({320, 480}); // spans (260, 460) to (380, 500)
    tap({265, 465});
    EXPECT_EQ(log.size(), 1u) << "the area is the button's own rectangle at first";
    // The smaller area stays centred and spans (300, 470) to (340, 490). The point 5 units inside
    // the button's corner, which counted before, now misses, while (330, 485) hits.
    button->setClickableAreaSize({40, 20});
    tap({265, 465});
    EXPECT_EQ(log.size(), 1u);
    tap({330, 485});
    EXPECT_EQ(log.size(), 2u);
    // Only the height changes, so the area runs from y 380 to 580 and takes in 560, although the
    // image ends at 500.
    button->setClickableAreaHeight(200);
    EXPECT_EQ(button->getClickableArea(), Size(40, 200));
    tap({320, 560});
    EXPECT_EQ(log.size(), 3u) << "a taller area reaches beyond the drawn button";
    // With this anchor the area starts at the button's centre and extends right and up, from (320,
    // 380 + 100) to (360, 680). That leaves 310 outside and 350 inside.
    button->setClickableAreaAnchorPoint({0, 0});
    EXPECT_EQ(button->getClickableAreaAnchor(), Vec2(0, 0));
    tap({310, 485});
    EXPECT_EQ(log.size(), 3u);
    tap({350, 485});
    EXPECT_EQ(log.size(), 4u);
}

TEST_F(ButtonEnhTest, AScaledButtonKeepsItsAreaAtItsCentre)
{
    // Drawn twice as big, the 40 x 20 area of the button's own points covers 80 x 40 on the screen,
    // centred on the button: (280, 460) to (360, 500).
    ButtonEnh* button = addButton({320, 480});
    button->setScale(2);
    button->setClickableAreaSize({40, 20});
    tap({285, 465});
    tap({355, 495});
    EXPECT_EQ(log.size(), 2u);
    // These three points lie 5 units outside the area yet still on the drawn image, which spans
    // (200, 440) to (440, 520) at this scale. They show that the area decides, not the picture.
    tap({275, 480});
    tap({365, 480});
    tap({320, 505});
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(ButtonEnhTest, ANewColourChangeReplacesTheRunningOneOfThatLook)
{
    ButtonEnh* button = addButton({100, 100});
    eng::Node* normal = button->getRendererNormal();
    button->setButtonColors(rgb(test::Pink), rgb(test::Ink), 0.5f);
    // Stops partway through the first change, so that the next call meets one still running.
    frames(5);
    button->setButtonColors(rgb(test::Violet), 0.2f);
    // Two changes at once would fight over the colour, and the older, longer one would finish last
    // and leave pink. The one-colour call concerns the normal look alone, so the pressed look's
    // change to ink runs on undisturbed.
    EXPECT_EQ(normal->getNumberOfRunningActionsByTag(buttonColorActionTag), 1u);
    EXPECT_EQ(button->getRendererClicked()->getNumberOfRunningActionsByTag(buttonColorActionTag), 1u);
    frames(40);
    EXPECT_EQ(normal->getColor(), rgb(test::Violet));
    EXPECT_EQ(button->getRendererClicked()->getColor(), rgb(test::Ink));
    button->setButtonColors(rgb(test::Teal), rgb(test::Teal), rgb(test::Amber), 0);
    frames(2);
    EXPECT_EQ(button->getRendererDisabled()->getColor(), rgb(test::Amber));
}

TEST_F(ButtonEnhTest, OverlaysSitOnTheirLooksWithTheirColours)
{
    ButtonEnh* button = addButton({100, 100});
    // The colours are set before there is any overlay, so the button has to remember them and
    // apply them when the sprites arrive.
    button->setButtonOverlayColors({255, 0, 0, 200}, {0, 0, 255, 255}, 0);
    eng::Sprite* first = mark();
    button->setButtonOverlays(first, mark());
    EXPECT_EQ(first->getParent(), button->getRendererNormal());
    EXPECT_EQ(first->getAnchorPoint(), Vec2(0, 0));
    EXPECT_EQ(first->getColor(), (eng::Color3B {255, 0, 0}));
    EXPECT_EQ(first->getOpacity(), 200);

    eng::Sprite* pressed = mark();
    eng::Sprite* oldPressed = button->getPressedOverlay();
    // Keeps the replaced sprite alive after the button drops it, so that its missing parent can be
    // checked.
    RefPtr<eng::Sprite> keepOld(oldPressed);
    button->setButtonOverlays(nullptr, pressed);
    EXPECT_EQ(button->getNormalOverlay(), first) << "a null sprite keeps its look's overlay";
    EXPECT_EQ(button->getPressedOverlay(), pressed);
    EXPECT_EQ(oldPressed->getParent(), nullptr);
    EXPECT_EQ(pressed->getParent(), button->getRendererClicked());

    button->setButtonOverlayColors({0, 255, 0, 100}, {0, 255, 0, 100}, 0.1f);
    frames(12);
    EXPECT_EQ(first->getColor(), (eng::Color3B {0, 255, 0}));
    EXPECT_EQ(first->getOpacity(), 100);
}

TEST_F(ButtonEnhTest, WithOverlayOpacityOffTheButtonsOpacityReachesTheOverlays)
{
    ButtonEnh* button = addButton({100, 100});
    eng::Sprite* overlay = mark();
    button->setButtonOverlays(overlay);
    button->setOverlayOpacityDisabled(true);
    // With overlay opacity off, the 40 in these colours is ignored and the sprite's own opacity
    // stays 255. The button's 100 is then what shows: 255 * 100 / 255 = 100.
    button->setButtonOverlayColors({10, 20, 30, 40}, {10, 20, 30, 40}, 0.1f);
    frames(12);
    EXPECT_EQ(overlay->getColor(), (eng::Color3B {10, 20, 30}));
    EXPECT_EQ(overlay->getOpacity(), 255) << "only the tint changes";
    button->setOpacity(100);
    EXPECT_EQ(overlay->getDisplayedOpacity(), 100);
    EXPECT_EQ(button->getRendererNormal()->getDisplayedOpacity(), 100);
}

TEST_F(ButtonEnhTest, StatesZeroToTwoPickALookAndOthersChangeNothing)
{
    ButtonEnh* button = addButton({100, 100});
    button->setRendererScale(0.5f);
    EXPECT_EQ(button->getRenderScale(), 0.5f);
    EXPECT_EQ(button->getRendererDisabled()->getScaleY(), 0.5f);
    button->setButtonState(1);
    EXPECT_EQ(button->getBrightStyle(), eng::ui::BrightStyle::Highlight);
    // An unknown state is tried after 1, and later after 2, rather than after 0, so that a silent
    // return to the normal look would be noticed.
    button->setButtonState(3);
    EXPECT_EQ(button->getBrightStyle(), eng::ui::BrightStyle::Highlight);
    EXPECT_TRUE(button->isBright());
    button->setButtonState(2);
    EXPECT_FALSE(button->isBright());
    button->setButtonState(-1);
    EXPECT_FALSE(button->isBright());
    button->setButtonState(0);
    EXPECT_TRUE(button->isBright());
    EXPECT_EQ(button->getBrightStyle(), eng::ui::BrightStyle::Normal);
}

class ButtonEnhRender : public test::UiRenderTest { };

TEST_F(ButtonEnhRender, ShowsEachStateWithItsOverlay)
{
    test::addSolidFrame("test/up.png", 90, 50, test::Teal, 4, test::Ink);
    test::addSolidFrame("test/down.png", 90, 50, test::Violet, 4, test::Ink);
    test::addSolidFrame("test/off.png", 90, 50, test::Plum, 4, test::Ink);
    // The overlay is white because a tint multiplies the sprite's colour: white comes out as
    // exactly the tint, which the pixel checks rely on.
    test::addSolidFrame("test/star.png", 24, 24, eng::Color4B {255, 255, 255, 255});
    RefPtr<eng::Node> root = eng::Node::create();
    ButtonEnh* buttons[3] = {};
    for (int i = 0; i < 3; ++i) {
        buttons[i] = ButtonEnh::create();
        ButtonEnh* button = buttons[i];
        button->loadTextures("test/up.png", "test/down.png", "test/off.png", eng::ui::TextureResType::Plist);
        button->setPosition(60.0f + 100.0f * static_cast<float>(i), 40);
        button->setButtonOverlayColors(test::Amber, test::Pink, test::Paper, 0);
        button->setButtonOverlays(eng::Sprite::createWithSpriteFrameName("test/star.png"),
            eng::Sprite::createWithSpriteFrameName("test/star.png"),
            eng::Sprite::createWithSpriteFrameName("test/star.png"));
        // The loop index doubles as the state, giving normal, pressed and disabled from left to
        // right, 100 points apart.
        button->setButtonState(i);
        root->addChild(button);
    }
    test::UiRenderTest::Picture p = draw(root.get(), 320, 80, "button-enh-states");
    // Each button spans x - 45 to x + 45, y 15 to 65; its overlay covers the lower-left 24 points.
    EXPECT_TRUE(eng::test::near(p.at(80, 50), test::Teal));
    EXPECT_TRUE(eng::test::near(p.at(26, 26), test::Amber));
    EXPECT_TRUE(eng::test::near(p.at(180, 50), test::Violet));
    EXPECT_TRUE(eng::test::near(p.at(126, 26), test::Pink));
    EXPECT_TRUE(eng::test::near(p.at(280, 50), test::Plum));
    EXPECT_TRUE(eng::test::near(p.at(226, 26), test::Paper));
}

} // namespace
} // namespace kz2
