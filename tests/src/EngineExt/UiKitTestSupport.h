/*
 * Shared support for tests that draw user interface trees: a palette, frames of plain colour, and
 * a fixture that turns a node tree into pixels. A test adds the frames it needs to the shared
 * cache by name, builds its tree and calls draw, which also saves a PNG. The fixture sets the
 * fallback font before a test and empties the frame cache after it, so that one test's frames are
 * not found by the next.
 */
#pragma once

#include "../../engine/RenderTestSupport.h"

#include "Render/RenderTexture.h"
#include "Render/SpriteFrame.h"
#include "Render/SpriteFrameCache.h"
#include "Render/Texture2D.h"
#include "Text/FontLibrary.h"

#include <filesystem>
#include <string>
#include <vector>

namespace kz2::test {

inline constexpr eng::Color4B Paper {251, 241, 221, 255};
inline constexpr eng::Color4B Ink {51, 32, 63, 255};
inline constexpr eng::Color4B Plum {75, 56, 98, 255};
inline constexpr eng::Color4B Teal {18, 165, 148, 255};
inline constexpr eng::Color4B Amber {255, 176, 32, 255};
inline constexpr eng::Color4B Orange {255, 130, 56, 255};
inline constexpr eng::Color4B Pink {229, 72, 127, 255};
inline constexpr eng::Color4B Violet {108, 69, 196, 255};

// Drops the alpha, for calls that take a colour without one.
inline eng::Color3B rgb(eng::Color4B c)
{
    return {c.r, c.g, c.b};
}

// A frame of one colour under `name`, with a border of another when `border` is above 0 (so that
// slicing shows), each on a texture of its own.
inline eng::SpriteFrame* addSolidFrame(const std::string& name, int width, int height, eng::Color4B color,
    int border = 0, eng::Color4B edge = Ink)
{
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // With a width of 10 and a border of 2, columns 0, 1, 8 and 9 are rim. With a border
            // of 0, none of the four conditions can hold and the frame is plain.
            bool rim = x < border || y < border || x >= width - border || y >= height - border;
            eng::Color4B c = rim ? edge : color;
            pixels.insert(pixels.end(), {c.r, c.g, c.b, c.a});
        }
    }
    eng::Texture2D* texture = eng::Texture2D::createWithPixels(pixels.data(), width, height, false);
    eng::SpriteFrame* frame = eng::SpriteFrame::createWithTexture(
        texture, {0, 0, static_cast<float>(width), static_cast<float>(height)});
    eng::SpriteFrameCache::getInstance()->addSpriteFrame(frame, name);
    return frame;
}

// Draws a tree into a `width` x `height` texture, one point a pixel, keeps a picture of it to look
// at, and reads it back (bottom row first).
class UiRenderTest : public eng::test::RenderTest {
protected:
    // Text is drawn with this font file, so it has to be installed where the tests run.
    static constexpr const char* SystemFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

    void SetUp() override
    {
        RenderTest::SetUp();
        eng::FontLibrary::getInstance().setFallbackFonts({SystemFont});
    }
    void TearDown() override
    {
        // The cache is shared by the whole process, so it is emptied while the base fixture is
        // still set up.
        eng::SpriteFrameCache::getInstance()->removeSpriteFrames();
        RenderTest::TearDown();
    }

    struct Picture {
        int width = 0;
        int height = 0;
        std::vector<std::uint8_t> pixels;

        // x and y have to lie inside the picture. In a picture 240 wide, (5, 2) starts at byte (2
        // * 240 + 5) * 4 = 1940.
        eng::Color4B at(int x, int y) const
        {
            const std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width)
                                                + static_cast<std::size_t>(x))
                * 4];
            return {p[0], p[1], p[2], p[3]};
        }
    };

    // The name is the file name without its ending, so two pictures with one name overwrite each
    // other in the folder.
    Picture draw(eng::Node* root, int width, int height, const std::string& name, eng::Color4B clear = Paper)
    {
        eng::RefPtr<eng::RenderTexture> target = eng::RenderTexture::create(width, height);
        // The background is opaque whatever the alpha of the clear colour.
        target->beginWithClear(clear.r / 255.0f, clear.g / 255.0f, clear.b / 255.0f, 1);
        target->visitNode(root);
        target->end();
        // The environment variable picks the output folder; without it the pictures go to the
        // system's temporary folder.
        const char* folder = std::getenv("KZ2_TEST_OUTPUT");
        auto dir = std::filesystem::path(
            folder ? folder : std::filesystem::temp_directory_path() / "kz2-render-tests");
        std::filesystem::create_directories(dir);
        EXPECT_TRUE(target->saveToFile((dir / (name + ".png")).string()));
        return {width, height, target->readPixels()};
    }
};

} // namespace kz2::test
