#include "../../engine/RenderTestSupport.h"
#include "CarouselFixture.h"
#include "EngineExt/NodeHelpers.h"
#include "EngineExt/TextWidgets.h"
#include "Render/LayerColor.h"
#include "Render/RenderTexture.h"
#include "Render/Sprite.h"
#include "UI/Carousel.h"
#include "Widgets/Text.h"

#include <cstdlib>
#include <filesystem>

namespace kz2 {
namespace {

using namespace carouseltests;

// Draws the screen over paper as it fills the bar, keeps the picture, and checks that the centred
// costume, its level, the bar and its numbers, and the tap-to-play line stand apart on the screen.
void drawAndCheckLayout(Carousel& fixture, CharacterSelectionScreenController& screen, eng::Node* stage,
    const std::string& shot, float height)
{
    CharacterDescScroll& centred
        = screen.getEntries()[static_cast<std::size_t>(screen.getSelectedIndex() + 1)];
    const eng::Rect costume = worldBox(centred.costumeNode->getChildren().front());
    const eng::Rect number = worldBox(centred.levelNumberText);
    CharacterLevelBar& bar = screen.getLevelBar();
    const eng::Rect barBox = worldBox(bar.getBar()->getChildren().front());
    const eng::Rect numbers = worldBox(bar.getLeftNumber()).unite(worldBox(bar.getRightNumber()));
    const eng::Rect tap = worldBox(findFirstNodeWithName("TapToPlayText", screen.getPanelNode()));
    for (const eng::Rect& box : {costume, number, barBox, numbers, tap}) {
        EXPECT_GE(box.minX(), 0.0f) << shot;
        EXPECT_LE(box.maxX(), 640.0f) << shot;
        EXPECT_GE(box.minY(), 0.0f) << shot;
        EXPECT_LE(box.maxY(), height) << shot;
    }
    EXPECT_FALSE(costume.intersects(barBox)) << shot;
    EXPECT_FALSE(numbers.intersects(barBox)) << shot;
    EXPECT_FALSE(tap.intersects(costume)) << shot;
    EXPECT_GT(barBox.minY(), numbers.maxY() - 1.0f) << shot;
    (void)fixture;

    if (!eng::test::GLContext::get().ok()) {
        return;
    }
    eng::RenderTexture* target = cardtests::drawOverPaper(stage, height);
    const char* folder = std::getenv("KZ2_SHOTS");
    const std::filesystem::path dir = folder ? std::filesystem::path(folder)
                                             : std::filesystem::temp_directory_path() / "kz2-render-tests";
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(target->saveToFile((dir / shot).string()));
}

TEST_F(Carousel, StandsApartOnTheShortestScreen)
{
    show(fourLevels(), {0, 40});
    finishRun(50);
    send(Msg_Start_Filling_Level_Bar);
    step(30);
    drawAndCheckLayout(*this, *screen, stage.get(), "carousel-9x16.png", screenHeight);
}

TEST_F(TallCarousel, StandsApartOnTheTallestScreen)
{
    show(fourLevels(), {0, 90});
    finishRun(30);
    send(Msg_Start_Filling_Level_Bar);
    step(60 * 3);
    drawAndCheckLayout(*this, *screen, stage.get(), "carousel-9x19.5-unlock.png", screenHeight);
    // The carousel has turned to the opened character, which stands centred and unlocked.
    step(60 * 3);
    EXPECT_EQ(screen->getSelectedIndex(), 1);
    EXPECT_TRUE(screen->getEntries()[2].unlocked);
    EXPECT_FALSE(screen->getEntries()[2].lockNode->isVisible());
    drawAndCheckLayout(*this, *screen, stage.get(), "carousel-9x19.5-opened.png", screenHeight);
}

// Whether some pixel inside `box` is close to `colour`.
bool drawsColour(const eng::test::Pixels& pixels, const eng::Rect& box, eng::Color4B colour)
{
    for (int y = std::max(0, static_cast<int>(box.minY()));
         y < std::min(pixels.height, static_cast<int>(box.maxY())); ++y) {
        for (int x = std::max(0, static_cast<int>(box.minX()));
             x < std::min(pixels.width, static_cast<int>(box.maxX())); ++x) {
            if (eng::test::near(pixels.at(x, y), colour, 12)) {
                return true;
            }
        }
    }
    return false;
}

float luminance(eng::Color4B c)
{
    return 0.299f * static_cast<float>(c.r) + 0.587f * static_cast<float>(c.g)
        + 0.114f * static_cast<float>(c.b);
}

constexpr float SmallestWindowScale = 396.0f / 640.0f; // pixels a point in the smallest window
constexpr float SmallestText = 8.0f; // pixels: no text of the game is smaller there

// Whether a drawn pixel is the ink's rather than the paper's: nearer the one than the other.
bool inky(eng::Color4B pixel, eng::Color4B ink, eng::Color4B paper)
{
    const auto distance = [](eng::Color4B a, eng::Color4B b) {
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
    };
    return distance(pixel, ink) < distance(pixel, paper);
}

// Where a drawn box's ink lies, in rows of the drawing from the bottom.
struct Ink {
    int lowestShortRow = -1; // the short letters' baseline: the lowest row with three strokes or more
    int shortRows = 0; // rows with three strokes or more: only tall letters' stems reach the others
    int highestRow = -1; // of any ink
    int topOfMiddle = -1; // the last row of ink going up from the box's middle without a gap
};

Ink inkIn(const eng::test::Pixels& pixels, const eng::Rect& box, eng::Color4B ink)
{
    const int left = std::max(0, static_cast<int>(box.minX()));
    const int right = std::min(pixels.width, static_cast<int>(box.maxX()));
    const int bottom = std::max(0, static_cast<int>(box.minY()));
    const int top = std::min(pixels.height, static_cast<int>(box.maxY()));
    const eng::Color4B paper = pixels.at(left, bottom);
    constexpr int ShortLetterStrokes = 3;
    Ink found;
    std::vector<bool> inked;
    for (int y = bottom; y < top; ++y) {
        int strokes = 0;
        bool inStroke = false;
        for (int x = left; x < right; ++x) {
            const bool now = inky(pixels.at(x, y), ink, paper);
            strokes += now && !inStroke ? 1 : 0;
            inStroke = now;
        }
        if (strokes >= ShortLetterStrokes) {
            found.lowestShortRow = found.lowestShortRow < 0 ? y : found.lowestShortRow;
            ++found.shortRows;
        }
        found.highestRow = strokes > 0 ? y : found.highestRow;
        inked.push_back(strokes > 0);
    }
    for (int y = (bottom + top) / 2; y < top && inked[static_cast<std::size_t>(y - bottom)]; ++y) {
        found.topOfMiddle = y;
    }
    return found;
}

// The centred level reads as one label in the highlight colour; the level bar's words stand out from
// the bar; its two numbers stand as far from the divider on either side.
TEST_F(Carousel, TheLevelLabelsAndTheBarsWordsAndNumbersReadClearly)
{
    if (!eng::test::GLContext::get().ok()) {
        GTEST_SKIP() << "no GLES2 context";
    }
    show();
    CharacterDescScroll& centred
        = screen->getEntries()[static_cast<std::size_t>(screen->getSelectedIndex() + 1)];
    CharacterLevelBar& bar = screen->getLevelBar();
    const eng::test::Pixels pixels = cardtests::pixelsOverPaper(stage.get(), screenHeight);
    constexpr eng::Color4B Highlight = CharacterSelectionScreenController::HighlightColor;
    EXPECT_TRUE(drawsColour(pixels, worldBox(centred.levelNumberText), Highlight)) << "the number";
    EXPECT_TRUE(drawsColour(pixels, worldBox(centred.levelText), Highlight)) << "its caption";
    // Every level's caption, the side ones drawn smaller, reads in the smallest window, and stands
    // clear of its numeral.
    for (const CharacterDescScroll& entry : screen->getEntries()) {
        if (entry.levelText == nullptr || !entry.levelText->getBackLayer()->isVisible()) {
            continue;
        }
        const eng::Rect caption = worldBox(entry.levelText);
        if (caption.maxX() < 0.0f || caption.minX() > 640.0f) {
            continue;
        }
        const eng::Color4B ink = entry.levelText->getTextColor();
        const Ink letters = inkIn(pixels, caption, ink);
        const float height = static_cast<float>(letters.shortRows) * SmallestWindowScale;
        EXPECT_GE(height, SmallestText) << "level " << entry.carouselIndex + 1 << "'s caption";
        const Ink numeral = inkIn(pixels, worldBox(entry.levelNumberText), ink);
        EXPECT_GT(letters.lowestShortRow, numeral.topOfMiddle + 1)
            << "level " << entry.carouselIndex + 1 << "'s caption stands above its numeral";
    }

    const eng::Vec2 barLeft = bar.getBar()->convertToWorldSpace({-95.0f, 0.0f});
    const eng::Color4B back = pixels.at(static_cast<int>(barLeft.x), static_cast<int>(barLeft.y));
    EXPECT_GT(luminance(back), 150.0f) << "black words on the bar";

    eng::ui::Text* left = bar.getLeftNumber();
    eng::ui::Text* right = bar.getRightNumber();
    eng::Node* divider = left->getParent();
    const float leftGap = worldBox(divider).minX() - worldBox(left).maxX();
    // The right number's width holds its leading space.
    const float space = right->getContentSize().width
        - eng::ui::Text::create(
            std::string(right->getString()).substr(1), right->getFontName(), right->getFontSize())
              ->getContentSize()
              .width;
    EXPECT_NEAR(leftGap, space, 1.5f);
}

} // namespace
} // namespace kz2
