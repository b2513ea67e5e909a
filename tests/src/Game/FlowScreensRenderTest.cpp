#include "../BuiltContent.h"
#include "Game/LoadingScene.h"
#include "Game/PauseScreen.h"
#include "Managers/WordsManager.h"
#include "UI/WordCardController.h"

#include "../../engine/RenderTestSupport.h"
#include "Core/Globals.h"
#include "Core/NotificationCenter.h"
#include "EngineExt/NodeHelpers.h"
#include "Files/FileUtils.h"
#include "Files/UserDefaults.h"
#include "Render/LayerColor.h"
#include "Render/RenderTexture.h"
#include "Render/SpriteFrameCache.h"
#include "Scene/Director.h"
#include "Scene/Scene.h"

#include <cstdlib>
#include <optional>
#include <string>

namespace kz2 {
namespace {

constexpr int Width = 640; // pixels, one a point
constexpr int Height = 960;
constexpr float FrameSeconds = 1.0f / 60.0f;

// Draws the boot screen and the pause overlay offscreen; with KZ2_SHOTS set they are kept as PNGs.
class FlowScreensRender : public eng::test::RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        expectReports(); // the layouts and pictures come with the content
        eng::Director::getInstance()->setFrameSize({Width, Height});
        eng::Director::getInstance()->setDesignResolutionSize({Width, Height});
        setGlobalNotificationCenter(&center);
        content.emplace();
    }
    void TearDown() override
    {
        content.reset();
        setGlobalNotificationCenter(nullptr);
        eng::Director::getInstance()->end();
        RenderTest::TearDown();
    }
    // The tree drawn into a 640 x 960 texture; counts the pixels that are not the clear colour.
    int drawnPixels(eng::Node* root, const char* shot)
    {
        eng::RenderTexture* target = eng::RenderTexture::create(Width, Height);
        target->beginWithClear(0, 0, 0, 0);
        target->visitNode(root);
        target->end();
        if (const char* folder = std::getenv("KZ2_SHOTS")) {
            target->saveToFile(std::string(folder) + "/" + shot);
        }
        int drawn = 0;
        const std::vector<std::uint8_t> pixels = target->readPixels();
        for (std::size_t alpha = 3; alpha < pixels.size(); alpha += 4) {
            drawn += pixels[alpha] != 0 ? 1 : 0;
        }
        return drawn;
    }

    NotificationCenter center;
    std::optional<test::ContentSearchPath> content;
};

TEST_F(FlowScreensRender, TheBootScreenShowsItsNoticeLine)
{
    eng::UserDefaults& defaults = eng::UserDefaults::getInstance();
    const bool consent = defaults.getBoolForKey(LoadingScene::ConsentKey);
    defaults.setBoolForKey(LoadingScene::ConsentKey, true);
    {
        LoadingScene scene({"a notice line for the boot screen", ""});
        scene.load();
        eng::Director::getInstance()->runWithScene(static_cast<eng::Scene*>(scene.getSceneNode()));
        for (int frame = 0; frame < 60; ++frame) {
            eng::Director::getInstance()->mainLoop(FrameSeconds);
        }
        EXPECT_GT(drawnPixels(scene.getSceneNode(), "loading.png"), 0);
    }
    defaults.setBoolForKey(LoadingScene::ConsentKey, consent);
}

TEST_F(FlowScreensRender, ThePauseOverlayCoversTheRunWithItsTintedLayers)
{
    eng::RefPtr<eng::Node> run = eng::Node::create();
    run->addChild(eng::LayerColor::create({40, 120, 200, 255}, Width, Height));
    eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("res/start-end-tiles.plist");
    PauseScreen screen;
    screen.load();
    screen.addToScene(run.get(), PauseScreen::CaptureCameraMask);
    EXPECT_EQ(drawnPixels(run.get(), "pause.png"), Width * Height);
    screen.removeFromParent();
    EXPECT_FALSE(screen.isEnabled());
    eng::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile("res/start-end-tiles.plist");
}

TEST_F(FlowScreensRender, TheWordCardLaysTheWordInARowAndShowsTheCharacterItOpens)
{
    Globals::CharacterData = {{"headphones",
        eng::Value(
            eng::ValueMap {{"sku", eng::Value("kz2.character.headphones")}, {"level", eng::Value(2)}})}};
    Globals::CharacterList = {"headphones"};
    for (const bool whole : {false, true}) {
        SCOPED_TRACE(whole);
        WordCardController* card = WordCardController::create();
        ASSERT_NE(card, nullptr);
        const std::vector<std::string> word {"g", "r", "o", "o", "v", "e", "r", "s", "e", "t"};
        card->setInfo(words::cardLetters(word, whole ? word : std::vector<std::string> {"o", "r"}));
        if (whole) {
            card->setUnlockedItem("kz2.character.headphones");
        }
        eng::Node* row = findFirstNodeWithName("LettersNode", card->getCardNode());
        ASSERT_NE(row, nullptr);
        ASSERT_EQ(row->getChildren().size(), word.size());
        // Ten letters, the most a word has, stay on the card's panel.
        const eng::Rect letters = row->getCascadeBoundingBox();
        const eng::Rect panel = findFirstNodeWithName("panel", card->getCardNode())->getCascadeBoundingBox();
        EXPECT_GT(letters.minX(), panel.minX());
        EXPECT_LT(letters.maxX(), panel.maxX());

        eng::RefPtr<eng::Node> screen = eng::LayerColor::create({251, 241, 221, 255}, Width, Height);
        card->getCardNode()->setPosition({0.0f, Height * 0.85f});
        screen->addChild(card->getCardNode());
        EXPECT_GT(drawnPixels(screen.get(), whole ? "wordcard-whole.png" : "wordcard.png"), 0);
        card->getCardNode()->removeFromParent();
    }
    Globals::CharacterData.clear();
    Globals::CharacterList.clear();
}

} // namespace
} // namespace kz2
