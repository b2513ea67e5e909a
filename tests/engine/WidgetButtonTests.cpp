/*
 * Drives buttons, texts, image views and loading bars without a window, using small frames
 * registered in the sprite frame cache before each test. Touches are sent at scene coordinates and
 * frames are stepped by hand, after which the tests look at which renderer is visible, what size
 * the widget took and what the click listeners wrote to the log. The sizes of the registered
 * frames are the source of most expected numbers, so changing one means changing the checks that
 * depend on it.
 */
#include "WidgetTestSupport.h"

#include "Render/Scale9Sprite.h"
#include "Render/SpriteFrame.h"
#include "Render/SpriteFrameCache.h"
#include "Render/Texture2D.h"
#include "Text/Label.h"
#include "Widgets/Button.h"
#include "Widgets/ImageView.h"
#include "Widgets/ListView.h"
#include "Widgets/LoadingBar.h"
#include "Widgets/Text.h"

#include <gtest/gtest.h>

#include <vector>

using namespace eng;
using namespace eng::ui;

namespace {

using Log = std::vector<std::string>;

// Sheet frames made in memory: a size is all a headless run needs of them.
void addFrame(const std::string& name, int width, int height)
{
    // Four bytes a pixel, all 255, which makes an opaque white image.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width * height) * 4, 255);
    Texture2D* texture = Texture2D::createWithPixels(pixels.data(), width, height, false);
    SpriteFrameCache::getInstance()->addSpriteFrame(
        SpriteFrame::createWithTexture(
            texture, {0, 0, static_cast<float>(width), static_cast<float>(height)}),
        name);
}

// Registers the frames that the tests name with TextureResType::Plist; a button created before
// SetUp has run would not find them.
class ButtonTest : public test::WidgetTest {
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        addFrame("test/button.png", 120, 40);
        addFrame("test/button-on.png", 120, 40);
        addFrame("test/button-off.png", 120, 40);
        addFrame("test/icon.png", 32, 24);
        addFrame("test/bar.png", 200, 20);
    }
    void TearDown() override
    {
        // The cache is a singleton, so the frames would otherwise stay there for the tests that
        // follow.
        SpriteFrameCache::getInstance()->removeSpriteFrames();
        WidgetTest::TearDown();
    }

    // Passing an empty name for the pressed image gives a button without one; the disabled image
    // is always set here.
    Button* addButton(Vec2 at, std::string_view pressed = "test/button-on.png")
    {
        Button* button
            = Button::create("test/button.png", pressed, "test/button-off.png", TextureResType::Plist);
        button->setPosition(at);
        button->addClickEventListener([this](Ref*) { log.push_back("click"); });
        scene->addChild(button);
        return button;
    }
};

TEST_F(ButtonTest, LooksFollowThePressAndTheEnabledState)
{
    Button* button = addButton({100, 100});
    EXPECT_EQ(button->getContentSize(), Size(120, 40)) << "a plain button takes its image's size";
    EXPECT_TRUE(button->getRendererNormal()->isVisible());
    EXPECT_FALSE(button->getRendererClicked()->isVisible());

    // The touch is left down so that the pressed look can be checked before the release.
    touch(TouchPhase::Began, {100, 100});
    EXPECT_FALSE(button->getRendererNormal()->isVisible());
    EXPECT_TRUE(button->getRendererClicked()->isVisible());
    touch(TouchPhase::Ended, {100, 100});
    EXPECT_TRUE(button->getRendererNormal()->isVisible());
    EXPECT_EQ(log, (Log {"click"}));

    button->setEnabled(false);
    EXPECT_TRUE(button->getRendererDisabled()->isVisible());
    EXPECT_FALSE(button->getRendererNormal()->isVisible());
    tap({100, 100});
    EXPECT_EQ(log.size(), 1u) << "a disabled button takes no press";

    Button* plain = addButton({100, 300}, "");
    // addButton gave this button a disabled image, which has to go before the fallback to a grey
    // normal image can show.
    plain->loadTextureDisabled("");
    plain->setEnabled(false);
    EXPECT_TRUE(plain->getRendererNormal()->isVisible());
    EXPECT_EQ(plain->getRendererNormal()->getState(), Scale9Sprite::State::Gray) << "no disabled image: grey";
}

TEST_F(ButtonTest, PressedZoomGrowsFromTheRenderersOwnScaleAndReturns)
{
    Button* button = addButton({100, 100}, "");
    button->setPressedActionEnabled(true);
    // Starting from 0.5 tells a zoom relative to the renderer's scale, 0.5 * 1.1 = 0.55, from one
    // that sets a fixed 1.1. It also shows that the release returns to 0.5 and not to 1.
    for (Scale9Sprite* renderer : {button->getRendererNormal(), button->getRendererClicked()}) {
        renderer->setScale(0.5f);
    }
    touch(TouchPhase::Began, {100, 100});
    frames(10);
    EXPECT_FLOAT_EQ(button->getRendererNormal()->getScaleX(), 0.5f * 1.1f);
    EXPECT_TRUE(button->getRendererNormal()->isVisible()) << "no pressed image: the normal one zooms";
    touch(TouchPhase::Ended, {100, 100});
    frames(10);
    EXPECT_FLOAT_EQ(button->getRendererNormal()->getScaleX(), 0.5f);
}

TEST_F(ButtonTest, ButtonsInAListClickOnTapAndScrollOnDrag)
{
    ListView* list = ListView::create();
    list->setContentSize({200, 300});
    scene->addChild(list);
    // Ten rows of 40 points make 400 in a view of 300, so the inner container has 100 points to
    // travel and stands at y = -100 when the list is at its top.
    for (int i = 0; i < 10; ++i) {
        Button* button = Button::create("test/button.png", "", "", TextureResType::Plist);
        button->addClickEventListener([this, i](Ref*) { log.push_back("row " + std::to_string(i)); });
        list->pushBackCustomItem(button);
    }
    list->jumpToTop();
    // Row 0 fills the top 40 points of the view.
    tap({100, 280});
    EXPECT_EQ(log, (Log {"row 0"}));
    // The drag starts on row 0 just as the tap did, but once it becomes a scroll the row must not
    // log a click.
    drag({100, 280}, {100, 380}, 10);
    EXPECT_EQ(log, (Log {"row 0"}));
    // The finger moves 100 points, and the container must follow for more than 80 of them; the
    // margin leaves room for what the drag threshold takes.
    EXPECT_GT(list->getInnerContainerPosition().y, -100 + 80);
}

TEST_F(ButtonTest, MissingImageIsReportedOnceAndTheButtonStillWorks)
{
    std::vector<std::string> reports;
    // The sink refers to a local vector, so the previous one is put back as soon as the button has
    // been created.
    ReportSink previous = setReportSink([&](std::string_view text) { reports.emplace_back(text); });
    Button* button = Button::create("test/nothing.png", "", "", TextureResType::Plist);
    setReportSink(previous);
    ASSERT_NE(button, nullptr);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("test/nothing.png"), std::string::npos);
    EXPECT_EQ(button->getContentSize(), Size(0, 0));

    button->setTitleText("Play");
    EXPECT_GT(button->getContentSize().width, 0) << "a button without an image takes its title's size";
    // With nine-slice scaling on, the size set by hand wins over the title's size, and the title
    // is centred in it: half of 300 by 80 is (150, 40).
    button->setScale9Enabled(true);
    button->setContentSize({300, 80});
    EXPECT_EQ(button->getContentSize(), Size(300, 80));
    EXPECT_EQ(button->getTitleLabel()->getPosition(), Vec2(150, 40));
}

TEST_F(ButtonTest, CloneKeepsImagesTitleAndZoom)
{
    Button* button = addButton({0, 0});
    button->setTitleText("Go");
    button->setTitleFontSize(30);
    button->setPressedActionEnabled(true);
    // The copy is never added to the scene, so this pointer is what keeps it alive through the
    // checks.
    RefPtr<Widget> copy = button->clone();
    auto* cloned = dynamic_cast<Button*>(copy.get());
    ASSERT_NE(cloned, nullptr);
    EXPECT_EQ(cloned->getPressedFile().file, "test/button-on.png");
    EXPECT_EQ(cloned->getTitleText(), "Go");
    EXPECT_EQ(cloned->getTitleFontSize(), 30);
    EXPECT_EQ(cloned->getContentSize(), Size(120, 40));
    // The zoom runs as an action on the renderer, so one running action proves that the setting
    // was copied, without stepping any frames.
    cloned->setHighlighted(true);
    EXPECT_EQ(cloned->getRendererClicked()->getNumberOfRunningActions(), 1u) << "a press on the copy zooms";
}

TEST_F(ButtonTest, TextMeasuresAtOnceAndImageViewsTakeTheirImagesSize)
{
    Text* text = Text::create("Score", "", 24);
    // No frame is run in between: layout code may read the size straight after creating or
    // changing a text.
    EXPECT_EQ(text->getContentSize(), text->getVirtualRenderer()->getContentSize());
    float width = text->getContentSize().width;
    EXPECT_GT(width, 0);
    text->setString("Score 1000");
    EXPECT_GT(text->getContentSize().width, width) << "measured right after the change";
    text->setString("");
    EXPECT_EQ(text->getContentSize().width, 0);
    EXPECT_EQ(text->getStringLength(), 0u);
    // Five bytes of UTF-8 for three characters, as each accented letter takes two; the length
    // counts characters.
    text->setString("\xC3\xA9t\xC3\xA9");
    EXPECT_EQ(text->getStringLength(), 3u);

    ImageView* icon = ImageView::create("test/icon.png", TextureResType::Plist);
    EXPECT_EQ(icon->getContentSize(), Size(32, 24));
    // While the view adapts to its image the size follows the frame. Switching that off lets the
    // size be set and stretches the renderer to it; switching it on again restores 32 by 24.
    icon->ignoreContentAdaptWithSize(false);
    icon->setContentSize({64, 64});
    EXPECT_EQ(icon->getVirtualRenderer()->getContentSize(), Size(64, 64));
    icon->ignoreContentAdaptWithSize(true);
    EXPECT_EQ(icon->getContentSize(), Size(32, 24));
}

TEST_F(ButtonTest, LoadingBarShowsItsPercentFromEitherEnd)
{
    LoadingBar* bar = LoadingBar::create("test/bar.png", TextureResType::Plist, 25);
    EXPECT_EQ(bar->getContentSize(), Size(200, 20));
    // 25 percent of 200 points is 50. Filled from the right, the same 50 points begin at 200 - 50
    // = 150.
    EXPECT_EQ(bar->getShownRect(), Rect(0, 0, 50, 20));
    bar->setDirection(LoadingBar::Direction::Right);
    EXPECT_EQ(bar->getShownRect(), Rect(150, 0, 50, 20));
    // Values outside 0 to 100 are clamped, so the shown part can neither exceed the image nor get
    // a negative width.
    bar->setPercent(140);
    EXPECT_EQ(bar->getPercent(), 100);
    bar->setPercent(-5);
    EXPECT_EQ(bar->getPercent(), 0);
    EXPECT_EQ(bar->getShownRect().size.width, 0);
}

} // namespace
