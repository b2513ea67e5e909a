/*
 * Checks text labels through the values they expose, such as content size, line widths, glyph
 * quads and decoration lines, and through the counters of the shared glyph atlas. The fixture
 * collects engine reports, registers one fallback font and makes the design and frame sizes equal,
 * so one point is one pixel. Several tests build a plain label beside a changed one and compare
 * the two, which keeps the expected numbers free of the font's exact metrics. Font library,
 * director and atlas are shared instances, so what a test changes there stays until something sets
 * it back.
 */
#include "Text/Label.h"
#include "Base/Report.h"
#include "Render/Renderer.h"
#include "Scene/Director.h"
#include "Text/FontFace.h"
#include "Text/FontLibrary.h"
#include "Text/GlyphAtlas.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace eng;

namespace {

// The glyph tests rest on what these two files contain: this one lacks U+25CA, the fallback has
// it, and neither has U+540D.
const std::string GameFont = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf";
const std::string FallbackFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr Size Design {640, 1138};

class LabelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The sink captures the fixture, so it must be taken out again before the fixture is
        // destroyed. Each view is copied into an owned string.
        _previousSink = setReportSink([this](std::string_view text) { reports.emplace_back(text); });
        FontLibrary::getInstance().setFallbackFonts({FallbackFont});
        // One pixel a point, unless a test says otherwise.
        Director::getInstance()->setDesignResolutionSize(Design);
        Director::getInstance()->setFrameSize(Design);
    }
    void TearDown() override
    {
        // RasterisesAtTheWindowScaleAndMeasuresInPoints leaves the frame at twice the design size;
        // this puts the scale back to one.
        Director::getInstance()->setFrameSize(Design);
        setReportSink(_previousSink);
        EXPECT_TRUE(allowReports || reports.empty()) << reports.front();
    }

    static RefPtr<Label> make(std::string_view text, const std::string& font = GameFont, float size = 30)
    {
        return Label::createWithTTF(text, font, size);
    }

    std::vector<std::string> reports;
    // A test that provokes reports sets this first; otherwise a single report fails it in
    // TearDown.
    bool allowReports = false;

private:
    ReportSink _previousSink;
};

TEST_F(LabelTest, MeasuresItselfRightAfterEachChange)
{
    auto label = make("12");
    Size two = label->getContentSize();
    EXPECT_GT(two.width, 0);
    EXPECT_GT(two.height, 0);

    label->setString("1212");
    EXPECT_NEAR(label->getContentSize().width, 2 * two.width, 1.0f);
    label->setFontSize(15);
    // Four digits at size 15 should take the room of two at 30, so the first width serves again.
    EXPECT_NEAR(label->getContentSize().width, two.width, 0.5f);
    label->setString("");
    EXPECT_EQ(label->getContentSize(), (Size {0, 0}));
}

TEST_F(LabelTest, FractionalAndZeroSizes)
{
    auto whole = make("level up", GameFont, 21);
    auto fraction = make("level up", GameFont, 10.5f);
    EXPECT_NEAR(fraction->getContentSize().width * 2, whole->getContentSize().width, 0.01f);
    EXPECT_NEAR(fraction->getContentSize().height * 2, whole->getContentSize().height, 0.01f);
    EXPECT_NE(fraction->getContentSize().width, std::floor(fraction->getContentSize().width));

    auto zero = make("level up", GameFont, 0);
    EXPECT_EQ(zero->getContentSize(), (Size {0, 0}));
    EXPECT_TRUE(zero->getGlyphQuads().empty());
}

TEST_F(LabelTest, WrapsToItsWidthAndReportsLines)
{
    auto label = make("the privacy policy and terms of use", GameFont, 23);
    float oneLine = label->getContentSize().width;
    // Height 0 leaves the height free to follow the wrapped text. The width is the one set, even
    // where the lines themselves come out shorter.
    label->setDimensions(oneLine / 2, 0);
    EXPECT_EQ(label->getContentSize().width, oneLine / 2);
    // Past the last line the width reads 0.
    int lines = 0;
    for (; label->getLineWidth(lines) > 0; ++lines) {
        EXPECT_LE(label->getLineWidth(lines), oneLine / 2);
    }
    EXPECT_GE(lines, 2);
    EXPECT_EQ(label->getContentSize().height, label->getTextHeight());
}

TEST_F(LabelTest, GlyphTheFontLacksIsDrawnByTheFallback)
{
    // The game font has no lozenge; the fallback does.
    const auto& faces = FontLibrary::getInstance().facesFor(GameFont);
    ASSERT_EQ(faces.size(), 2u);
    EXPECT_EQ(FontLibrary::faceForGlyph(faces, U'\u25CA')->getPath(), FallbackFont);
    // Both fonts have this letter, so the game font must be asked first to win.
    EXPECT_EQ(FontLibrary::faceForGlyph(faces, U'a')->getPath(), GameFont);
    auto label = make("a\u25CAb");
    EXPECT_EQ(label->getGlyphQuads().size(), 3u);
    auto plain = make("ab");
    EXPECT_GT(label->getContentSize().width, plain->getContentSize().width + 5);
}

TEST_F(LabelTest, GlyphNoFontHasIsLeftOutInsteadOfDrawnAsABox)
{
    // Neither font draws this ideograph.
    const auto& faces = FontLibrary::getInstance().facesFor(GameFont);
    EXPECT_EQ(FontLibrary::faceForGlyph(faces, U'\u540D'), nullptr);
    auto label = make("a\u540Db");
    auto plain = make("ab");
    EXPECT_EQ(label->getGlyphQuads().size(), 2u);
    // A left-out glyph adds no quad and no advance, so its neighbours close up as if it were not
    // there.
    EXPECT_FLOAT_EQ(label->getContentSize().width, plain->getContentSize().width);
    EXPECT_EQ(make("\u540D")->getContentSize().width, 0);
}

TEST_F(LabelTest, MissingFontFileIsReportedOnceAndSystemFontNamesAreQuiet)
{
    allowReports = true;
    auto missing = make("hello", "fonts/not_there.ttf");
    auto again = make("hello", "fonts/not_there.ttf");
    auto system = Label::createWithSystemFont("hello", "sans-serif", 30);
    auto fallback = make("hello", FallbackFont);
    // Two labels ask for the same missing path, yet it is reported once; the system font name adds
    // nothing to the count.
    EXPECT_EQ(reports.size(), 1u);
    EXPECT_NE(reports.front().find("fonts/not_there.ttf"), std::string::npos);
    EXPECT_EQ(missing->getContentSize(), fallback->getContentSize());
    EXPECT_EQ(system->getContentSize(), fallback->getContentSize());
}

TEST_F(LabelTest, TruncatedOrGarbledFontFilesAreReportedAndDrawWithTheFallback)
{
    allowReports = true;
    namespace fs = std::filesystem;
    fs::path folder = fs::temp_directory_path()
        / ("kz2-fonts-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    fs::create_directories(folder);
    std::ifstream source(GameFont, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(source)), std::istreambuf_iterator<char>());
    // Guards the cases below: with more than 4096 bytes read, a third is at least 1365 bytes, well
    // past the 12-byte header, and so a different kind of damage.
    ASSERT_GT(bytes.size(), 4096u);
    struct Case {
        const char* name;
        std::string content;
    };
    const Case cases[] = {
        {"truncated-header.ttf", bytes.substr(0, 12)},
        {"truncated-tables.ttf", bytes.substr(0, bytes.size() / 3)},
        {"garbled.ttf", std::string(bytes.size(), '\x5a')},
        {"empty.ttf", ""},
    };
    auto fallback = make("hello", FallbackFont);
    for (const Case& broken : cases) {
        std::string path = (folder / broken.name).string();
        std::ofstream(path, std::ios::binary) << broken.content;
        reports.clear();
        auto label = make("hello", path);
        // Laying the text out again must not report the file a second time, and ending on the
        // first text keeps the size comparable with the fallback label.
        label->setString("hello again");
        label->setString("hello");
        ASSERT_EQ(reports.size(), 1u) << broken.name;
        EXPECT_NE(reports.front().find(broken.name), std::string::npos) << reports.front();
        EXPECT_EQ(label->getContentSize(), fallback->getContentSize()) << broken.name;
    }
    fs::remove_all(folder);
}

TEST_F(LabelTest, ChangingScoreRasterisesNoGlyphOnceTheDigitsExist)
{
    auto score = make("0123456789", GameFont, 44);
    GlyphAtlas& atlas = GlyphAtlas::getInstance();
    // Reading a page's changed flag also clears it. Emptying the flags here means that a page
    // reading true at the end was written to by the score changes.
    for (std::size_t page = 0; page < atlas.pageCount(); ++page) {
        atlas.takeChanged(page);
    }
    auto rasterised = atlas.rasterisedCount();
    // Runs through 0, 37, 74 and on to 4995: 136 texts of one to four digits, made up of glyphs
    // already in the atlas.
    for (int value = 0; value < 5000; value += 37) {
        score->setString(std::to_string(value));
    }
    EXPECT_EQ(atlas.rasterisedCount(), rasterised);
    for (std::size_t page = 0; page < atlas.pageCount(); ++page) {
        EXPECT_FALSE(atlas.takeChanged(page));
    }
}

TEST_F(LabelTest, OutlineGrowsTheLabelAndShadowCopiesTheGlyphs)
{
    auto plain = make("Go");
    auto styled = make("Go");
    styled->enableOutline({0, 0, 0, 255}, 3);
    styled->enableShadow({0, 0, 0, 128}, {1, -1});
    // An outline of 3 widens the label on both sides, hence 6.
    EXPECT_NEAR(styled->getContentSize().width, plain->getContentSize().width + 6, 0.001f);
    EXPECT_NEAR(styled->getContentSize().height, plain->getContentSize().height + 6, 0.001f);

    // Indexed by the layer's enum value: 0 shadow, 1 outline, 2 fill. Two letters give two quads
    // in each.
    std::vector<Label::GlyphQuad> byLayer[3];
    for (const auto& quad : styled->getGlyphQuads()) {
        byLayer[static_cast<int>(quad.layer)].push_back(quad);
    }
    ASSERT_EQ(byLayer[0].size(), 2u);
    ASSERT_EQ(byLayer[1].size(), 2u);
    ASSERT_EQ(byLayer[2].size(), 2u);
    // The outline glyph surrounds the fill glyph; the shadow is the outline shape moved.
    EXPECT_LT(byLayer[1][0].box.minX(), byLayer[2][0].box.minX());
    EXPECT_GT(byLayer[1][0].box.maxY(), byLayer[2][0].box.maxY());
    EXPECT_EQ(byLayer[0][0].box.origin, byLayer[1][0].box.origin + Vec2(1, -1));

    // The shadow stays on here, which shows that it does not count towards the size.
    styled->disableEffect(LabelEffect::Outline);
    EXPECT_EQ(styled->getContentSize(), plain->getContentSize());
}

TEST_F(LabelTest, BlurredShadowSpreadsBeyondTheGlyph)
{
    auto label = make("o");
    label->enableShadow({0, 0, 0, 255}, {2, -2}, 3);
    const auto& quads = label->getGlyphQuads();
    ASSERT_EQ(quads.size(), 2u);
    const Rect& shadow = quads[0].box;
    const Rect& fill = quads[1].box;
    ASSERT_EQ(quads[0].layer, Label::GlyphQuad::Layer::Shadow);
    // Two box passes of radius 3 spread 6 pixels each way.
    EXPECT_EQ(shadow.size.width, fill.size.width + 12);
    // The offset of 2, -2 less the 6 of spread puts the corner at -4, -8 from the fill's.
    EXPECT_EQ(shadow.origin, fill.origin + Vec2(2 - 6, -2 - 6));
}

TEST_F(LabelTest, RasterisesAtTheWindowScaleAndMeasuresInPoints)
{
    auto early = make("Hg");
    // Copied by value, because the label replaces its quads when it rasterises again below.
    Label::GlyphQuad onePixel = early->getGlyphQuads().front();
    Director::getInstance()->setFrameSize(Design * 2);
    auto sharp = make("Hg");
    EXPECT_EQ(sharp->getContentSize(), early->getContentSize());
    Label::GlyphQuad twoPixels = sharp->getGlyphQuads().front();
    EXPECT_NEAR(twoPixels.box.size.width, onePixel.box.size.width, 1.0f);
    EXPECT_NEAR(twoPixels.box.size.height, onePixel.box.size.height, 1.0f);
    // At twice the scale the glyph covers twice the texels, while its box in points stays about
    // the same. The slack is two texels of the page.
    EXPECT_NEAR(twoPixels.uv.size.width, 2 * onePixel.uv.size.width, 2.0f / GlyphAtlas::PageSize);

    // Made before the window had its size: it rasterises again when first drawn.
    Renderer headless;
    early->visit(headless);
    EXPECT_EQ(early->getGlyphQuads().front().uv, twoPixels.uv);
    AutoreleasePool::instance().drain();
}

TEST_F(LabelTest, UnderlineRunsUnderEachLine)
{
    auto label = make("ab\nabcd");
    label->enableUnderline();
    const auto& lines = label->getDecorationLines();
    ASSERT_EQ(lines.size(), 2u);
    // Two lines share the text height, so h is one line. With y pointing up, the first line's foot
    // is at h and the last one's at 0.
    float h = label->getTextHeight() / 2;
    EXPECT_EQ(lines[0].from.y, h);
    EXPECT_EQ(lines[1].from.y, 0);
    EXPECT_EQ(lines[1].to.x - lines[1].from.x, label->getLineWidth(1));
    EXPECT_FLOAT_EQ(lines[0].radius, h / 12);
    label->enableStrikethrough();
    EXPECT_EQ(label->getDecorationLines()[1].from.y, h / 2);
}

} // namespace
