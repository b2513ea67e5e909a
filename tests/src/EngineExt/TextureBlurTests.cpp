/*
 * Checks the blur's weights as numbers, the blur itself on a black and white picture, and the
 * hiding and showing of a fade layer. The weight tests fill a table that the caller owns and look
 * at its sum and its bounds. The render test reads the pixels back from the render texture that is
 * the parent of the blurred sprite.
 */
#include "EngineExt/TextureBlur.h"

#include "../../engine/RenderTestSupport.h"

#include "Render/RenderTexture.h"
#include "Render/Sprite.h"
#include "Render/Texture2D.h"

#include <array>
#include <numeric>

namespace kz2 {
namespace {

using eng::test::near;

TEST(TextureBlurWeights, MatchTheGaussianAndSumToOne)
{
    std::array<float, TextureBlur::MaxWeights> weights {};
    TextureBlur::calculateGaussianWeights(1, weights.data());
    EXPECT_EQ(weights[0], 1);
    EXPECT_EQ(weights[1], 0);
    TextureBlur::calculateGaussianWeights(2, weights.data());
    EXPECT_NEAR(weights[1], 0.0066478, 1e-6);
    // The table holds the centre and one side of the curve. The side weights count twice:
    // 0.9867044 + 2 * 0.0066478 = 1.
    EXPECT_NEAR(weights[0], 0.9867044, 1e-6);
    for (int count : {8, 64}) {
        TextureBlur::calculateGaussianWeights(count, weights.data());
        float sum = weights[0] + 2 * std::accumulate(weights.begin() + 1, weights.begin() + count, 0.0f);
        EXPECT_NEAR(sum, 1, 1e-4) << count;
    }
}

TEST(TextureBlurWeights, ACountBeyondTheTableIsCutToIt)
{
    // A guard past the table shows any write beyond it.
    std::array<float, TextureBlur::MaxWeights + 8> weights {};
    weights.fill(-7);
    TextureBlur::calculateGaussianWeights(200, weights.data());
    for (std::size_t i = TextureBlur::MaxWeights; i < weights.size(); ++i) {
        EXPECT_EQ(weights[i], -7) << i;
    }
    EXPECT_EQ(TextureBlur::sampleCount(200, 1), TextureBlur::MaxWeights);
    EXPECT_EQ(TextureBlur::sampleCount(8, 1), 8);
    // The first number is divided by the second and rounded down, 3 / 2 to 1. A second number of 0
    // gives 0 samples instead of a division by zero.
    EXPECT_EQ(TextureBlur::sampleCount(3, 2), 1);
    EXPECT_EQ(TextureBlur::sampleCount(8, 0), 0);
}

class TextureBlurRender : public eng::test::RenderTest { };

TEST_F(TextureBlurRender, SpreadsASharpEdgeAndKeepsFlatAreas)
{
    // Left half white, right half black, on a 64 x 64 texture.
    constexpr int Side = 64;
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < Side; ++y) {
        for (int x = 0; x < Side; ++x) {
            std::uint8_t v = x < Side / 2 ? 255 : 0;
            pixels.insert(pixels.end(), {v, v, v, 255});
        }
    }
    eng::RefPtr<eng::Texture2D> texture = eng::Texture2D::createWithPixels(pixels.data(), Side, Side, false);
    // 8 leaves flat areas on both sides of the edge, and 500 asks for more samples than the weight
    // table holds.
    for (int radius : {8, 500}) {
        eng::RefPtr<eng::Sprite> blurred = TextureBlur::create(texture, radius, 1);
        ASSERT_TRUE(blurred);
        auto* target = dynamic_cast<eng::RenderTexture*>(blurred->getParent());
        ASSERT_NE(target, nullptr);
        std::vector<std::uint8_t> out = target->readPixels();
        auto at = [&](int x, int y) {
            // Four bytes a pixel, row after row.
            const std::uint8_t* p = &out[static_cast<std::size_t>((y * Side + x) * 4)];
            return eng::Color4B {p[0], p[1], p[2], p[3]};
        };
        if (radius == 8) {
            auto folder = std::filesystem::temp_directory_path() / "kz2-render-tests";
            std::filesystem::create_directories(folder);
            target->saveToFile((folder / "blur.png").string());
            // x = 4 and x = 60 both lie 28 pixels from the edge at 32, out of reach of a radius of
            // 8, so they keep their colour.
            EXPECT_TRUE(near(at(4, 32), {255, 255, 255, 255}));
            EXPECT_TRUE(near(at(60, 32), {0, 0, 0, 255}));
        }
        // At the edge the two sides mix, whatever the radius.
        eng::Color4B edge = at(Side / 2, Side / 2);
        // These bounds shut out the 0 and 255 of the source picture: an edge that was not blurred
        // fails one of them.
        EXPECT_GT(edge.r, 20) << radius;
        EXPECT_LT(edge.r, 235) << radius;
    }
}

TEST(FadeLayerTest, HidesOnceAndShowsBackStoppingTheRunningFade)
{
    eng::RefPtr<FadeLayer> layer = FadeLayer::create(0.5f);
    ASSERT_TRUE(layer);
    layer->hide();
    layer->hide();
    EXPECT_TRUE(layer->isHidden());
    // The second hide must not start another fade on top of the first.
    EXPECT_EQ(layer->getNumberOfRunningActions(), 1u);
    layer->show();
    EXPECT_FALSE(layer->isHidden());
    // Still one action: show has stopped the fade that hide started before running its own. Two at
    // once would pull the opacity in opposite directions.
    EXPECT_EQ(layer->getNumberOfRunningActions(), 1u);
    // Lets go of autoreleased objects here, so that they do not outlive the test.
    eng::AutoreleasePool::instance().drain();
}

} // namespace
} // namespace kz2
