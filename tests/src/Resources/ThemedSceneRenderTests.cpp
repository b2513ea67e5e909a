/*
 * Draws a pooled scene before and after a theme switch and compares pixels, which shows that the
 * new frame reaches the screen and not just the sprite's data. The scene comes from text and its
 * frames from solid textures, so no files are read for them. The default frame must be cached
 * before the scene is built, and the themed one before the reload.
 */
#include "../../engine/RenderTestSupport.h"

#include "Render/SpriteFrame.h"
#include "Render/SpriteFrameCache.h"
#include "Render/Texture2D.h"
#include "Render/TextureCache.h"
#include "Resources/ResourceHelper.h"
#include "Resources/SceneFileCache.h"
#include "Scene/Node.h"
#include "Timeline/TimelineCache.h"

namespace kz2 {
namespace {

using eng::Color4B;

// A pooled scene drawn before and after a theme switch: the switch must show the themed art's pixels.
class ThemedSceneRenderTest : public eng::test::RenderTest {
protected:
    void TearDown() override
    {
        // Pooled nodes go before the frames and textures they show, and the base fixture is torn
        // down last.
        SceneFileCache::getInstance().removeCached("lamp");
        eng::SpriteFrameCache::getInstance()->removeSpriteFrames();
        eng::TextureCache::getInstance()->removeAllTextures();
        eng::TimelineCache::getInstance()->clear();
        eng::test::RenderTest::TearDown();
    }

    static void addSolidFrame(const std::string& name, Color4B color)
    {
        constexpr int Side = 32;
        const auto pixels = eng::test::solid(Side, Side, color);
        // The frame covers its whole texture, so each drawn pixel of the sprite has the one colour
        // that identifies the theme.
        auto* texture = eng::Texture2D::createWithPixels(pixels.data(), Side, Side, false, true);
        eng::SpriteFrameCache::getInstance()->addSpriteFrame(
            eng::SpriteFrame::createWithTexture(texture, {0, 0, Side, Side}), name);
    }
};

TEST_F(ThemedSceneRenderTest, APooledSceneShowsTheThemedArtAfterTheSwitch)
{
    addSolidFrame("original/lamp.png", {220, 40, 40, 255});
    // Theme folders are global, so those set by an earlier test are cleared first.
    resourceHelper::clearThemeFolders();
    resourceHelper::setThemeFolder("original");
    SceneFileCache::getInstance().addCachedSceneNodesWithFileContent("lamp",
        R"({"format": "kz2-scene", "version": 1, "root": {"type": "node", "children": [
          {"type": "sprite", "frame": "original/lamp.png", "position": [64, 64]}]}})",
        1, true);
    eng::Node* lamp = SceneFileCache::getInstance().createNode("lamp");
    auto root = eng::RefPtr<eng::Node>(eng::Node::create());
    root->addChild(lamp);
    eng::test::Pixels before = render(root.get());
    before.save("themed-scene-default");
    EXPECT_TRUE(eng::test::near(before.at(64, 64), {220, 40, 40, 255}));

    // The blue frame is added only after the first picture, which therefore can show nothing but
    // the default art.
    addSolidFrame("rainy/lamp.png", {40, 80, 220, 255});
    resourceHelper::setThemeFolder("rainy");
    SceneFileCache::getInstance().reloadCachedSceneNodes(true);
    // Renders the same root and the same node again; the reload alone must have changed the
    // sprite.
    eng::test::Pixels after = render(root.get());
    after.save("themed-scene-rainy");
    EXPECT_TRUE(eng::test::near(after.at(64, 64), {40, 80, 220, 255}));
    // The unscaled sprite is 32 pixels wide and placed at 64, so wherever its anchor lies it
    // cannot reach past 96.
    EXPECT_TRUE(eng::test::near(after.at(100, 100), {0, 0, 0, 255})) << "nothing drawn beyond the sprite";
}

} // namespace
} // namespace kz2
