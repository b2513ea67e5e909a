/*
 * Draws a small scene of two boxes into an offscreen 32 x 32 target, then checks the outcome as
 * raw bytes, on screen and as a saved PNG. The tests share one path: build the scene, begin with a
 * clear colour, visit, end, and then look. Buffers read back from GL hold the bottom row first
 * while the PNG holds the top row first, so where red and green turn up tells which way up an
 * image is.
 */
#include "RenderTestSupport.h"

#include "Render/ClippingNode.h"
#include "Render/RenderTexture.h"
#include "Render/Sprite.h"
#include "Render/Texture2D.h"
#include "support/OwnDataFolder.h"

#include <filesystem>

namespace eng::test {
namespace {

constexpr Color4B Red {255, 0, 0, 255};
constexpr Color4B Green {0, 255, 0, 255};
constexpr Color4B Black {0, 0, 0, 255};
constexpr int Side = 32; // pixels of the render texture

class RenderTextureTest : public RenderTest { };

// A red 8 x 8 box in the lower-left corner and a green one in the upper-left, in points.
Node* markedScene(RefPtr<Texture2D>& white)
{
    // One white texel makes a box's scale its size in points and lets its tint through unchanged.
    white = Texture2D::createWithPixels(solid(1, 1, {255, 255, 255, 255}).data(), 1, 1, false);
    Node* root = Node::create();
    // The boxes fill rows 0 to 7 and 24 to 31 of the target's 32. Samples at 4 and 28 stay inside
    // a box even when the image is flipped (28 becomes 3), so a flip swaps the colours instead of
    // missing both.
    for (auto [y, color] : {std::pair {0.0f, Color3B {255, 0, 0}}, std::pair {24.0f, Color3B {0, 255, 0}}}) {
        Sprite* box = Sprite::createWithTexture(white);
        box->setAnchorPoint({0, 0});
        box->setPosition(0, y);
        box->setScale(8);
        box->setColor(color);
        root->addChild(box);
    }
    return root;
}

// Counts y in the buffer's own row order, from the bottom or the top as the source has it. The
// pixel must lie inside the buffer: (4, 28) at width 32 starts at byte (28 * 32 + 4) * 4 = 3600.
Color4B pixelOf(std::span<const std::uint8_t> rgba, int width, int x, int y)
{
    const std::uint8_t* p
        = &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x))
            * 4];
    return {p[0], p[1], p[2], p[3]};
}

TEST_F(RenderTextureTest, DrawsOutsideTheFrameWhateverTheCameraMaskAndIsReadableAtOnceBottomUp)
{
    RefPtr<Texture2D> white;
    RefPtr<Node> scene = markedScene(white);
    scene->setCameraMask(8); // a user camera's flag only
    RefPtr<RenderTexture> target = RenderTexture::create(Side, Side);
    ASSERT_TRUE(target);
    // No frame or camera pass has been begun, so the target must set up all its drawing itself.
    target->beginWithClear(0, 0, 1, 1);
    target->visitNode(scene);
    target->end();

    std::vector<std::uint8_t> pixels = target->readPixels();
    // Stops here on a wrong size, before pixelOf indexes the buffer.
    ASSERT_EQ(pixels.size(), static_cast<std::size_t>(Side * Side * 4));
    EXPECT_TRUE(near(pixelOf(pixels, Side, 4, 4), Red)) << "row 0 is the bottom";
    EXPECT_TRUE(near(pixelOf(pixels, Side, 4, 28), Green));
    // Right of both boxes, so the clear colour shows.
    EXPECT_TRUE(near(pixelOf(pixels, Side, 20, 12), {0, 0, 255, 255}));
}

TEST_F(RenderTextureTest, ItsSpriteShowsItUprightAndItsTextureOutlivesIt)
{
    RefPtr<Texture2D> white;
    RefPtr<Node> scene = markedScene(white);
    RefPtr<Texture2D> kept;
    RefPtr<Node> root = Node::create();
    {
        RefPtr<RenderTexture> target = RenderTexture::create(Side, Side);
        target->beginWithClear(0, 0, 0, 0);
        target->visitNode(scene);
        target->end();
        kept = target->getTexture();
        target->setPosition(0, 64);
        root->addChild(target); // its own sprite, flipped to show it upright
        Pixels pixels = render(root);
        EXPECT_TRUE(near(pixels.at(4, 64 + 4), Red));
        EXPECT_TRUE(near(pixels.at(4, 64 + 28), Green));
        // Unhooks the target from the tree, so that the end of this block drops the test's last
        // hold on it.
        root->removeAllChildren();
    }
    // Drops pending autoreleased references too, leaving `kept` to carry the texture into the next
    // draw.
    AutoreleasePool::instance().drain();

    // A sprite of the bare texture shows it bottom-up, as the game expects: it flips its own.
    Sprite* copy = Sprite::createWithTexture(kept);
    copy->setAnchorPoint({0, 0});
    root->addChild(copy);
    Pixels pixels = render(root);
    pixels.save("render-texture-kept");
    // The same two points as before with the colours swapped, now at the screen's origin.
    EXPECT_TRUE(near(pixels.at(4, 28), Red));
    EXPECT_TRUE(near(pixels.at(4, 4), Green));
}

TEST_F(RenderTextureTest, ARenderTextureDrawnDuringAScreenPassLeavesThatPassWhole)
{
    RefPtr<Texture2D> white;
    RefPtr<Node> scene = markedScene(white);
    RefPtr<RenderTexture> target = RenderTexture::create(Side, Side);
    renderer().beginFrame();
    renderer().clear({0, 0, 0, 1});
    // This view moves the red box to (64, 64) on screen, while the target below must ignore it.
    renderer().beginCameraPass(1, AffineTransform::translation(64, 64));
    scene->visit(renderer());
    target->beginWithClear(0, 0, 0, 1);
    target->visitNode(scene);
    target->end();
    // Goes on in the same pass: end() must have brought back the screen's framebuffer, viewport
    // and view.
    scene->visit(renderer());
    renderer().endCameraPass();
    Pixels screen = Pixels::read(GLContext::Width, GLContext::Height);
    screen.save("render-texture-during-pass");
    EXPECT_TRUE(near(screen.at(64 + 4, 64 + 4), Red)) << "the screen pass keeps its own view";
    // Red here would mean that the target's boxes were drawn on the screen.
    EXPECT_TRUE(near(screen.at(4, 4), Black));
    std::vector<std::uint8_t> pixels = target->readPixels();
    EXPECT_TRUE(near(pixelOf(pixels, Side, 4, 4), Red)) << "the render texture draws from its own origin";
    // The two screen visits share one draw, although the target's pass comes between them.
    EXPECT_EQ(renderer().drawCallCount(), 2u) << "the texture's pass and the screen's";
}

TEST_F(RenderTextureTest, StencilClippingWorksInsideARenderTexture)
{
    RefPtr<Texture2D> white;
    RefPtr<Node> scene = markedScene(white);
    Sprite* stencil = Sprite::createWithTexture(white);
    stencil->setAnchorPoint({0, 0});
    // Covers columns 0 to 3 over the full height. The red box is 8 wide, so only clipping can
    // leave (6, 2) black.
    stencil->setScale(4, Side);
    RefPtr<ClippingNode> clip = ClippingNode::create(stencil);
    clip->addChild(scene);
    RefPtr<RenderTexture> target = RenderTexture::create(Side, Side);
    target->beginWithClear(0, 0, 0, 1);
    target->visitNode(clip);
    target->end();
    std::vector<std::uint8_t> pixels = target->readPixels();
    EXPECT_TRUE(near(pixelOf(pixels, Side, 2, 2), Red));
    EXPECT_TRUE(near(pixelOf(pixels, Side, 6, 2), Black)) << "outside the 4-point stencil";
}

TEST_F(RenderTextureTest, SizesTheDeviceCannotTakeGiveAReportAndNoTexture)
{
    // Must come before the failing calls, or the fixture turns their reports into test failures.
    expectReports();
    EXPECT_EQ(RenderTexture::create(0, Side), nullptr);
    EXPECT_EQ(RenderTexture::create(Texture2D::maxTextureSize() + 1, Side), nullptr);
    EXPECT_EQ(reports.size(), 2u);
    EXPECT_GE(Texture2D::maxTextureSize(), 1024);
}

TEST_F(RenderTextureTest, SavesAStraightAlphaPngTopRowFirst)
{
    RefPtr<Texture2D> white;
    RefPtr<Node> scene = markedScene(white);
    RefPtr<RenderTexture> target = RenderTexture::create(Side, Side);
    // A fully transparent clear, so that pixels no box covers must reach the file with alpha 0.
    target->beginWithClear(0, 0, 0, 0);
    target->visitNode(scene);
    target->end();
    std::string path = (kz2::test::ownDataFolder() / "render-texture.png").string();
    ASSERT_TRUE(target->saveToFile(path));
    Texture2D::Image image = Texture2D::decodeFile(path);
    // Removed before the checks, as a failed ASSERT would return and leave the file behind.
    std::filesystem::remove(path);
    ASSERT_EQ(image.width, Side);
    // Row 4 of the file is row 27 of the scene, inside the green box.
    EXPECT_TRUE(near(pixelOf(image.pixels(), Side, 4, 4), Green)) << "the file's first row is the top";
    EXPECT_TRUE(near(pixelOf(image.pixels(), Side, 4, 28), Red));
    EXPECT_EQ(pixelOf(image.pixels(), Side, 20, 20).a, 0);
}

} // namespace
} // namespace eng::test
