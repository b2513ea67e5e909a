/*
 * Draws a screen of widgets into a texture and checks single pixels against the colours the
 * widgets were built from. SetUp registers one-colour frames under names, buildScreen makes
 * widgets that look those names up and keeps pointers to the ones a test changes, and draw renders
 * the tree, saves a picture and hands back the pixels for at to read. A test changes a widget's
 * state between two draws and compares the results. Because the frames are flat colours, a pixel
 * tells which frame was drawn there and where it ends.
 */
#include "RenderTestSupport.h"

#include "Render/RenderTexture.h"
#include "Render/SpriteFrame.h"
#include "Render/SpriteFrameCache.h"
#include "Render/Texture2D.h"
#include "Text/FontLibrary.h"
#include "Widgets/Button.h"
#include "Widgets/EditBox.h"
#include "Widgets/ImageView.h"
#include "Widgets/ListView.h"
#include "Widgets/LoadingBar.h"
#include "Widgets/Text.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace eng;
using namespace eng::ui;

namespace {

// The size of both the screen layout and the render target, so a widget position is also a pixel
// position. at also uses the width as its row length, so these must change together.
constexpr int ScreenWidth = 360;
constexpr int ScreenHeight = 480;
constexpr Color4B Paper {251, 241, 221, 255};
constexpr Color4B Ink {51, 32, 63, 255};
constexpr Color4B Teal {18, 165, 148, 255};
constexpr Color4B Amber {255, 176, 32, 255};
constexpr Color4B Pink {229, 72, 127, 255};
constexpr Color4B Violet {108, 69, 196, 255};

Color3B rgb(Color4B c)
{
    return {c.r, c.g, c.b};
}

// A solid frame of one colour under `name`; each frame gets its own texture.
void addSolidFrame(const std::string& name, int width, int height, Color4B color)
{
    std::vector<std::uint8_t> pixels = test::solid(width, height, color);
    Texture2D* texture = Texture2D::createWithPixels(pixels.data(), width, height, false);
    SpriteFrameCache::getInstance()->addSpriteFrame(
        SpriteFrame::createWithTexture(
            texture, {0, 0, static_cast<float>(width), static_cast<float>(height)}),
        name);
}

class WidgetRenderTest : public test::RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        // A skip in the base SetUp returns from that function alone, so this one has to stop by
        // itself before it creates textures.
        if (IsSkipped()) {
            return;
        }
        // Glyph shapes depend on the font installed here, so the tests sample pixels beside the
        // text or count changed ones instead of comparing letters.
        FontLibrary::getInstance().setFallbackFonts({"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"});
        addSolidFrame("test/teal.png", 16, 16, Teal);
        addSolidFrame("test/pink.png", 16, 16, Pink);
        addSolidFrame("test/amber.png", 16, 16, Amber);
        addSolidFrame("test/violet.png", 16, 16, Violet);
        addSolidFrame("test/ink.png", 16, 16, Ink);
    }
    void TearDown() override
    {
        // The cache is shared between tests and the frames are added under the same names each
        // time, so they are taken out here.
        SpriteFrameCache::getInstance()->removeSpriteFrames();
        RenderTest::TearDown();
    }

    // The screen: a title, two buttons, a bar at 60%, a list of rows cut to its view, an edit box.
    RefPtr<Layout> buildScreen()
    {
        // The tree owns the widgets; bar, list, buttons and name are plain pointers into it, good
        // for as long as the caller holds the returned layout.
        RefPtr<Layout> screen = Layout::create();
        screen->setContentSize({ScreenWidth, ScreenHeight});
        screen->setBackGroundColorType(Layout::BackGroundColorType::Solid);
        screen->setBackGroundColor(rgb(Paper));

        Text* title = Text::create("Widgets", "", 36);
        title->setTextColor(Ink);
        title->setPosition(ScreenWidth / 2.0f, 440);
        screen->addChild(title);

        for (int i = 0; i < 2; ++i) {
            buttons[i] = Button::create(
                i == 0 ? "test/teal.png" : "test/pink.png", "test/violet.png", "", TextureResType::Plist);
            Button* button = buttons[i];
            button->setScale9Enabled(true);
            button->setContentSize({140, 50});
            button->setTitleText(i == 0 ? "Play" : "Shop");
            button->setTitleFontSize(24);
            // The middles are at x 95 and 265, so the 140-wide buttons span 25 to 165 and 195 to
            // 335. The tests sample them at x 40 and x 300.
            button->setPosition(95 + i * 170.0f, 370);
            screen->addChild(button);
        }

        bar = LoadingBar::create("test/amber.png", TextureResType::Plist, 60);
        // Lets the bar take the size set next instead of that of its 16 x 16 frame.
        bar->ignoreContentAdaptWithSize(false);
        bar->setContentSize({300, 20});
        bar->setPosition(ScreenWidth / 2.0f, 320);
        screen->addChild(bar);
        ImageView* track = ImageView::create("test/ink.png", TextureResType::Plist);
        track->ignoreContentAdaptWithSize(false);
        track->setContentSize({304, 24});
        track->setPosition(ScreenWidth / 2.0f, 320);
        // Added after the bar but must be drawn behind it, hence the negative order; in front, it
        // would hide the bar's fill. It is 4 points larger each way, which leaves a rim of 2.
        screen->addChild(track, -1);

        list = ListView::create();
        list->setContentSize({300, 180});
        list->setPosition(30, 110);
        list->setItemsMargin(6);
        list->setBackGroundColorType(Layout::BackGroundColorType::Solid);
        list->setBackGroundColor({230, 220, 200});
        // Eight rows of 40 with seven gaps of 6 need 362 points, twice the view's 180, so rows do
        // run past the bottom edge and the clipping has something to cut.
        for (int i = 0; i < 8; ++i) {
            Layout* row = Layout::create();
            row->setContentSize({280, 40});
            row->setBackGroundColorType(Layout::BackGroundColorType::Solid);
            row->setBackGroundColor(i % 2 ? rgb(Teal) : rgb(Violet));
            Text* label = Text::create(std::to_string(i + 1) + ". player", "", 20);
            label->setAnchorPoint({0, 0.5f});
            label->setPosition(12, 20);
            row->addChild(label);
            list->pushBackCustomItem(row);
        }
        list->jumpToTop();
        screen->addChild(list);

        name = EditBox::create({300, 44}, "test/ink.png", TextureResType::Plist);
        name->setPlaceHolder("Your name");
        name->setFontSize(22);
        // The box spans y 28 to 72, which leaves bare background up to the list's edge at 110; the
        // clipping check reads y 100 in that gap.
        name->setPosition(ScreenWidth / 2.0f, 50);
        screen->addChild(name);
        return screen;
    }

    std::vector<std::uint8_t> draw(Node* root, const std::string& picture)
    {
        RefPtr<RenderTexture> target = RenderTexture::create(ScreenWidth, ScreenHeight);
        // Cleared to black, so a paper-coloured pixel can come only from the screen's own
        // background layer.
        target->beginWithClear(0, 0, 0, 1);
        target->visitNode(root);
        target->end();
        const char* folder = std::getenv("KZ2_TEST_OUTPUT");
        auto dir = std::filesystem::path(
            folder ? folder : std::filesystem::temp_directory_path() / "kz2-render-tests");
        std::filesystem::create_directories(dir);
        // An EXPECT, so a picture that can't be written fails the test but still lets the pixel
        // checks run.
        EXPECT_TRUE(target->saveToFile((dir / (picture + ".png")).string()));
        return target->readPixels();
    }

    static Color4B at(const std::vector<std::uint8_t>& pixels, int x, int y)
    {
        // Four bytes a pixel, with rows counted from the bottom as widget positions are: (5, 5)
        // starts at byte (5 * 360 + 5) * 4 = 7220. Nothing checks the range, so x must stay below
        // 360 and y below 480.
        const std::uint8_t* p
            = &pixels[(static_cast<std::size_t>(y) * ScreenWidth + static_cast<std::size_t>(x)) * 4];
        return {p[0], p[1], p[2], p[3]};
    }

    LoadingBar* bar = nullptr;
    ListView* list = nullptr;
    Button* buttons[2] = {};
    EditBox* name = nullptr;
};

TEST_F(WidgetRenderTest, ScreenOfWidgetsDrawsBarsToTheirPercentAndListsWithinTheirView)
{
    RefPtr<Layout> screen = buildScreen();
    std::vector<std::uint8_t> pixels = draw(screen.get(), "widgets-screen");

    EXPECT_TRUE(test::near(at(pixels, 5, 5), Paper)) << "background";
    EXPECT_TRUE(test::near(at(pixels, 40, 370), Teal)) << "first button";
    EXPECT_TRUE(test::near(at(pixels, 300, 370), Pink)) << "second button";
    // The bar spans x 30 to 330: 60% reaches x 210; the rest shows the track behind.
    EXPECT_TRUE(test::near(at(pixels, 100, 320), Amber));
    EXPECT_TRUE(test::near(at(pixels, 200, 320), Amber));
    EXPECT_TRUE(test::near(at(pixels, 220, 320), Ink));
    // The list's first row is at its top; rows past its bottom edge (y 110) are cut away.
    EXPECT_TRUE(test::near(at(pixels, 300, 280), Violet));
    EXPECT_TRUE(test::near(at(pixels, 300, 100), Paper)) << "clipped below the list";

    bar->setDirection(LoadingBar::Direction::Right);
    bar->setPercent(25);
    list->scrollToBottom(0, false);
    pixels = draw(screen.get(), "widgets-screen-moved");
    // Filled from the right, 25% of 300 is 75 points, x 255 to 330: x 300 is in the fill and x 200
    // shows the track.
    EXPECT_TRUE(test::near(at(pixels, 300, 320), Amber));
    EXPECT_TRUE(test::near(at(pixels, 200, 320), Ink));
    EXPECT_TRUE(test::near(at(pixels, 300, 100), Paper));
}

TEST_F(WidgetRenderTest, PressedAndDisabledButtonsAndTypedTextShow)
{
    RefPtr<Layout> screen = buildScreen();
    buttons[0]->setHighlighted(true);
    buttons[1]->setEnabled(false);
    // Drawn after the button states are set, so the name is the one thing that differs between the
    // two pictures.
    std::vector<std::uint8_t> before = draw(screen.get(), "widgets-states-empty");
    name->setText("Alex");
    std::vector<std::uint8_t> pixels = draw(screen.get(), "widgets-states");

    EXPECT_TRUE(test::near(at(pixels, 40, 370), Violet)) << "pressed look";
    Color4B grey = at(pixels, 300, 370);
    // Pink's channels lie up to 157 apart, so values within 12 of each other mean the colour was
    // really taken out, not just dimmed.
    EXPECT_NEAR(grey.r, grey.g, 12) << "no disabled image: the normal one in grey";
    EXPECT_NEAR(grey.g, grey.b, 12);
    // The name replaces the dimmer placeholder: the box's text area changes.
    int changed = 0;
    // The area lies inside the box's edges and holds 165 x 30 = 4950 pixels; more than 50 changed
    // is enough to show new text without relying on exact glyphs.
    for (int x = 35; x < 200; ++x) {
        for (int y = 35; y < 65; ++y) {
            changed += at(pixels, x, y) == at(before, x, y) ? 0 : 1;
        }
    }
    EXPECT_GT(changed, 50);
}

} // namespace
