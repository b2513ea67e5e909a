/*
 * Renders labels from a TrueType font and checks the pixels that come back, the number of draw
 * calls and the uploads of the glyph atlas. The fixture first sets a fallback font and equal
 * design and frame sizes, so offsets in points can be read as pixels. Each test hangs one label
 * under a root node and hands the root to render. The atlas is a shared instance, so its upload
 * count is compared with one taken earlier in the test.
 */
#include "RenderTestSupport.h"

#include "Scene/Director.h"
#include "Text/FontLibrary.h"
#include "Text/GlyphAtlas.h"
#include "Text/Label.h"

#include <string>

namespace eng::test {
namespace {

const std::string GameFont = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf";
const std::string FallbackFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

constexpr Color4B Amber {255, 176, 32, 255};
constexpr Color4B Plum {75, 56, 98, 255};
constexpr Color4B Ink {51, 32, 63, 255};
constexpr Color4F Paper {251 / 255.0f, 241 / 255.0f, 221 / 255.0f, 1};

class RenderLabelTest : public RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        FontLibrary::getInstance().setFallbackFonts({FallbackFont});
        // Glyphs at one pixel a point, as the test window draws.
        Director::getInstance()->setDesignResolutionSize({640, 1138});
        Director::getInstance()->setFrameSize({640, 1138});
    }

    static int count(const Pixels& pixels, Color4B colour, int tolerance = 6)
    {
        int found = 0;
        for (int y = 0; y < pixels.height; ++y) {
            for (int x = 0; x < pixels.width; ++x) {
                found += near(pixels.at(x, y), colour, tolerance) ? 1 : 0;
            }
        }
        return found;
    }
};

TEST_F(RenderLabelTest, OutlineAndShadowDrawAroundTheTextInTheirColours)
{
    RefPtr<Node> root = Node::create();
    Label* label = Label::createWithTTF("Go!", GameFont, 52);
    label->setTextColor(Amber);
    label->enableOutline(Plum, 3);
    label->enableShadow(Ink, {4, -4});
    label->setPosition(64, 64);
    root->addChild(label);

    Pixels pixels = render(root);
    pixels.save("label-outline-shadow");
    Pixels onPaper = render(root, Paper);
    onPaper.save("label-outline-shadow-paper");

    EXPECT_GT(count(pixels, Amber), 300);
    EXPECT_GT(count(pixels, Plum), 150);
    EXPECT_GT(count(pixels, Ink), 40);
    // Outside the label's box nothing is drawn.
    Rect box = label->getBoundingBox();
    // The outline reaches 3 points and the shadow goes 4 to the right, so 8 points to the left
    // clears both.
    EXPECT_TRUE(near(pixels.at(static_cast<int>(box.minX()) - 8, 64), {0, 0, 0, 255}));

    // Half opacity halves every layer; the outline under the fill shows through by a quarter.
    label->setOpacity(128);
    Pixels faded = render(root);
    EXPECT_EQ(count(faded, Amber), 0);
    // Amber at half over plum at half, on black: red 255 / 2 + 75 / 4 = 146, green 176 / 2 + 56 /
    // 4 = 102, blue 32 / 2 + 98 / 4 = 40.
    EXPECT_GT(count(faded, {146, 102, 40, 255}, 8), 200);
}

TEST_F(RenderLabelTest, ScoreChangingEveryFrameUploadsNoTextureAndDrawsInOneCall)
{
    RefPtr<Node> root = Node::create();
    Label* score = Label::createWithTTF("0123456789", GameFont, 30);
    score->setPosition(64, 64);
    root->addChild(score);
    render(root);
    // Taken after the first render, which has put all ten digits in the atlas; taken before it,
    // their uploads would count against the loop.
    auto uploads = GlyphAtlas::getInstance().uploadCount();

    // Runs through 10, 37, 118 and so on to 88570, so the text grows from two digits to five.
    for (int value = 10; value < 100000; value = value * 3 + 7) {
        score->setString(std::to_string(value));
        render(root);
        EXPECT_EQ(renderer().drawCallCount(), 1u) << value;
    }
    EXPECT_EQ(GlyphAtlas::getInstance().uploadCount(), uploads);

    // A character never drawn before rasterises and uploads once.
    score->setString("x");
    render(root);
    // The second render must find the glyph in the atlas: another upload would make it uploads +
    // 2.
    render(root);
    EXPECT_EQ(GlyphAtlas::getInstance().uploadCount(), uploads + 1);
}

TEST_F(RenderLabelTest, SoftShadowFadesOutward)
{
    RefPtr<Node> root = Node::create();
    Label* label = Label::createWithTTF("Ab", GameFont, 56);
    label->setTextColor(Amber);
    label->setPosition(64, 64);
    root->addChild(label);
    // Pixels part way from paper to ink: only edges, which a blur widens.
    auto softPixels = [&](int blur) {
        label->enableShadow(Ink, {3, -5}, blur);
        Pixels pixels = render(root, Paper);
        if (blur > 0) {
            pixels.save("label-soft-shadow");
        }
        int found = 0;
        for (int y = 0; y < pixels.height; ++y) {
            for (int x = 0; x < pixels.width; ++x) {
                Color4B c = pixels.at(x, y);
                // Halfway from paper to ink is (151, 136, 142), which passes. Pure paper has red
                // 251, pure ink red 51 and the amber fill red 255, so all three fail.
                found += c.r < 235 && c.r > 70 && c.b <= c.r && c.g < c.r ? 1 : 0;
            }
        }
        return found;
    };
    int sharp = softPixels(0);
    int soft = softPixels(4);
    EXPECT_GT(soft, 3 * sharp);
}

TEST_F(RenderLabelTest, UnderlineIsDrawnInTheTextColour)
{
    RefPtr<Node> root = Node::create();
    Label* link = Label::createWithTTF("terms", GameFont, 28);
    link->setTextColor(Plum);
    link->enableUnderline();
    link->setPosition(64, 64);
    root->addChild(link);
    Pixels pixels = render(root);
    pixels.save("label-underline");
    // The underline's row under the middle of the word is solid.
    const auto& line = link->getDecorationLines().front();
    // The line is kept in the label's own space, while pixels are read in screen space.
    Vec2 mid = link->convertToWorldSpace({(line.from.x + line.to.x) / 2, line.from.y});
    EXPECT_TRUE(near(pixels.at(static_cast<int>(mid.x), static_cast<int>(mid.y)), Plum, 8));
}

} // namespace
} // namespace eng::test
