/*
 * Draws the boot screen, the pause overlay, the pause picture and the word card into offscreen
 * textures and judges them by their pixels and by the bounds of their nodes. The fixture sets up a
 * 640 x 960 frame, a global notification centre and the content search path for each test, and
 * takes them down in reverse. A test builds its node tree, hands it to drawnPixels or to a render
 * texture of its own, and counts or probes the result. State that outlives a test, such as the
 * consent setting, the sprite frames and the character tables, is restored or cleared at the end
 * of the test's body.
 */
#include "../BuiltContent.h"
#include "Game/LoadingScene.h"
#include "Game/PauseScreen.h"
#include "Managers/WordsManager.h"
#include "UI/WordCardController.h"

#include "../../engine/RenderTestSupport.h"
#include "../../engine/TextHeights.h"
#include "Core/Globals.h"
#include "Core/NotificationCenter.h"
#include "EngineExt/NodeHelpers.h"
#include "Files/FileUtils.h"
#include "Files/UserDefaults.h"
#include "Render/LayerColor.h"
#include "Render/RenderTexture.h"
#include "Render/Sprite.h"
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
constexpr float SmallestWindowPixels = 396.0f / 640.0f; // a point, in the narrowest window the host opens
// At 396 / 640 = 0.61875 pixels a point, letters must stand about 12.9 points tall in the design
// to reach this height.
constexpr float SmallestLetters = 8.0f; // pixels that the shortest letters of any text reach there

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
        // Held in an optional so that it starts here, after the director is sized, and can be
        // ended by hand in TearDown while the director still exists.
        content.emplace();
    }
    void TearDown() override
    {
        content.reset();
        // The centre is a member of this fixture and dies with it, so the global pointer must not
        // outlast the test.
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
        // The picture is written before anything is counted, so a test that fails on the count
        // still leaves its shot to look at.
        if (const char* folder = std::getenv("KZ2_SHOTS")) {
            target->saveToFile(std::string(folder) + "/" + shot);
        }
        int drawn = 0;
        const std::vector<std::uint8_t> pixels = target->readPixels();
        // Pixels are four bytes each with alpha last, so the walk starts at byte 3 and steps by 4.
        // The target was cleared to alpha 0, so any other alpha means that something was drawn
        // there. A fully covered target counts 640 x 960 = 614400.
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
    // The inner block closes before the old value is put back, so the scene is gone by the time
    // the setting changes again.
    defaults.setBoolForKey(LoadingScene::ConsentKey, true);
    {
        LoadingScene scene({"a notice line for the boot screen", ""});
        scene.load();
        eng::Director::getInstance()->runWithScene(static_cast<eng::Scene*>(scene.getSceneNode()));
        // Sixty frames of 1/60 second give the scene one second on the director's clock before it
        // is drawn.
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
    // The frames go into the shared cache before the screen loads and leave it after the screen
    // has left the tree.
    eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("res/start-end-tiles.plist");
    PauseScreen screen;
    screen.load();
    screen.addToScene(run.get(), PauseScreen::CaptureCameraMask);
    EXPECT_EQ(drawnPixels(run.get(), "pause.png"), Width * Height);
    screen.removeFromParent();
    // Taking the overlay out of the tree must also switch the screen off; no separate call does it
    // here.
    EXPECT_FALSE(screen.isEnabled());
    eng::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile("res/start-end-tiles.plist");
}

// Answers the pause screen's query for the run's world layer.
struct OneLayerScene : MessageHandler {
    eng::RefPtr<eng::Node> world = eng::Node::create();
    void handleMessage(Message& message) override
    {
        auto* query = message.as<MsgGetNode>();
        // The id, the payload type and the layer index must all match before the node is written.
        // A query for another layer goes back untouched.
        if (message.id == Msg_Get_Layer_Node && query != nullptr
            && query->index == static_cast<std::int32_t>(SceneLayerIndex::World)) {
            query->node = world.get();
        }
    }
};

TEST_F(FlowScreensRender, ThePausePictureFillsAWideFrameAsTheScreenShowsIt)
{
    // 720 pixels show the 640 points of the design: 1.125 pixels a point, 1137.8 points high.
    constexpr eng::Size Frame {720, 1280};
    auto* director = eng::Director::getInstance();
    // The frame changes before the visible size is read, because that size follows from it: 1280 /
    // 1.125 gives the 1137.8 points.
    director->setFrameSize(Frame);
    const eng::Size visible = director->getVisibleSize();
    OneLayerScene run;
    center.registerHandler(&run);
    // Red on the left half of the view, blue on the right, a green band along its top.
    const float half = visible.width / 2;
    const float band = 100;
    eng::LayerColor* left = eng::LayerColor::create({255, 0, 0, 255}, half, visible.height);
    eng::LayerColor* right = eng::LayerColor::create({0, 0, 255, 255}, half, visible.height);
    eng::LayerColor* top = eng::LayerColor::create({0, 255, 0, 255}, visible.width, band);
    right->setPosition({half, 0});
    top->setPosition({0, visible.height - band});
    run.world->addChild(left);
    run.world->addChild(right);
    // Added last so that the band lies over the upper end of both halves.
    run.world->addChild(top);

    eng::Sprite* picture = PauseScreen::getScreenAsSprite();
    ASSERT_NE(picture, nullptr);
    // The picture is sized in frame pixels, 720 x 1280, and not in the 640 x 1137.8 points that
    // the layers above are laid out in.
    EXPECT_EQ(picture->getContentSize(), Frame);
    eng::RenderTexture* copy
        = eng::RenderTexture::create(static_cast<int>(Frame.width), static_cast<int>(Frame.height));
    copy->beginWithClear(0, 0, 0, 0);
    copy->visitNode(picture);
    copy->end();
    if (const char* folder = std::getenv("KZ2_SHOTS")) {
        copy->saveToFile(std::string(folder) + "/pause-wide.png");
    }
    const eng::test::Pixels pixels {
        static_cast<int>(Frame.width), static_cast<int>(Frame.height), copy->readPixels()};
    int empty = 0;
    for (std::size_t alpha = 3; alpha < pixels.rgba.size(); alpha += 4) {
        empty += pixels.rgba[alpha] == 0 ? 1 : 0;
    }
    EXPECT_EQ(empty, 0) << "the picture covers its whole texture";
    // Bottom row first: the halves meet at pixel 360 and the band begins 112.5 pixels below the top.
    const struct {
        int x, y;
        eng::Color4B colour;
    } probes[] = {
        {4, 4, {255, 0, 0, 255}},
        {350, 600, {255, 0, 0, 255}},
        {370, 600, {0, 0, 255, 255}},
        {715, 1160, {0, 0, 255, 255}},
        {715, 1175, {0, 255, 0, 255}},
        {715, 1275, {0, 255, 0, 255}},
    };
    for (const auto& probe : probes) {
        EXPECT_TRUE(eng::test::near(pixels.at(probe.x, probe.y), probe.colour)) << probe.x << ", " << probe.y;
    }
    // The handler is a local, so the centre must let go of it before the body ends.
    center.unregisterHandler(&run);
    director->setFrameSize({Width, Height});
}

TEST_F(FlowScreensRender, TheWordCardLaysTheWordInARowAndShowsTheCharacterItOpens)
{
    // The sku is the one passed to setUnlockedItem below, and the key is the one in CharacterList;
    // all three places must agree.
    Globals::CharacterData = {{"headphones",
        eng::Value(
            eng::ValueMap {{"sku", eng::Value("kz2.character.headphones")}, {"level", eng::Value(2)}})}};
    Globals::CharacterList = {"headphones"};
    for (const bool whole : {false, true}) {
        SCOPED_TRACE(whole);
        WordCardController* card = WordCardController::create();
        ASSERT_NE(card, nullptr);
        const std::vector<std::string> word {"g", "r", "o", "o", "v", "e", "r", "s", "e", "t"};
        // The first pass passes only "o" and "r", which each occur twice in the word, and the
        // second passes the whole word. The row must hold ten nodes in both.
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
        // Strict comparisons: a letter that just touches the panel's edge fails.
        EXPECT_GT(letters.minX(), panel.minX());
        EXPECT_LT(letters.maxX(), panel.maxX());

        eng::RefPtr<eng::Node> screen = eng::LayerColor::create({251, 241, 221, 255}, Width, Height);
        card->getCardNode()->setPosition({0.0f, Height * 0.85f});
        screen->addChild(card->getCardNode());
        const auto small = eng::test::smallTexts(
            screen.get(), {0, 0, Width, Height}, SmallestWindowPixels, SmallestLetters);
        EXPECT_TRUE(small.empty()) << "in the narrowest window: " << eng::test::describe(small);
        EXPECT_GT(drawnPixels(screen.get(), whole ? "wordcard-whole.png" : "wordcard.png"), 0);
        // The card leaves the screen before the RefPtr lets that screen go at the end of the pass.
        card->getCardNode()->removeFromParent();
    }
    Globals::CharacterData.clear();
    Globals::CharacterList.clear();
}

} // namespace
} // namespace kz2
