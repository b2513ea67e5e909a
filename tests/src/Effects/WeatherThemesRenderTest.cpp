/*
 * Brings the blizzard theme in with a real renderer, sets three snowed platforms on a paper
 * background, draws the scene into a texture, saves it as a picture and counts its white and its
 * tinted pixels. The fixture loads the built art and answers the storm's layer queries with the
 * test's own nodes. Those nodes are set before the suit change, and the platforms are handed over
 * once the storm is Active, because it puts no snow on them while it fades in.
 */
#include "../../engine/RenderTestSupport.h"
#include "../BuiltContent.h"

#include "Actions/ActionManager.h"
#include "Base/Random.h"
#include "Core/CommonPayloads.h"
#include "Core/Entity.h"
#include "Core/Globals.h"
#include "Core/NotificationCenter.h"
#include "Core/SceneMessages.h"
#include "Effects/BlizzardEffects.h"
#include "Factory/PlatformRecipes.h"
#include "Render/LayerColor.h"
#include "Render/RenderTexture.h"
#include "Resources/ResourceHelper.h"
#include "Resources/ResourceLibrary.h"
#include "Scene/Director.h"
#include "Scene/Scene.h"

#include <filesystem>
#include <optional>

namespace kz2 {
namespace {

constexpr eng::Size Screen {640, 960}; // points
constexpr float Frame = 1.0f / 60; // seconds
constexpr eng::Color4B Paper {251, 241, 221, 255};

// Answers the storm's questions for the scene's front and back layers.
class Layers : public MessageHandler {
public:
    // The id is checked before the cast, so other messages leave the query null and are passed
    // over. For an index other than these two the node stays as the asker set it.
    void handleMessage(Message& message) override
    {
        if (auto* query = message.id == Msg_Get_Layer_Node ? message.as<MsgGetNode>() : nullptr) {
            if (query->index == static_cast<std::int32_t>(SceneLayerIndex::WorldFront)) {
                query->node = front;
            } else if (query->index == static_cast<std::int32_t>(SceneLayerIndex::Background)) {
                query->node = back;
            }
        }
    }
    // Not owned: the nodes belong to the test's scene graph, and until it sets them a query is
    // answered with null.
    eng::Node* front = nullptr;
    eng::Node* back = nullptr;
};

// The storm over a few platforms of the built art, drawn at full size for a person to look at.
class BlizzardRenderTest : public eng::test::RenderTest {
protected:
    void SetUp() override
    {
        eng::test::RenderTest::SetUp();
        // A skip in the base SetUp only returns from that method, so it has to be asked for here
        // before the director is touched.
        if (IsSkipped()) {
            return;
        }
        content.emplace();
        if (!content->found()) {
            GTEST_SKIP() << "no built content";
        }
        auto* director = eng::Director::getInstance();
        director->setFrameSize(Screen);
        director->setDesignResolutionSize(Screen);
        test::loadBuiltSheet(test::SheetTextures::Afresh);
        resourceHelper::setThemeFolder("original");
        setGlobalNotificationCenter(&center);
        center.registerHandler(&layers);
        Globals::SuitTransitionTime = 1.0f;
        CoreTime::deltaTime = Frame;
        CoreTime::fpsFactor = 1;
        eng::seedRandomEngine(9);
    }
    // gtest runs this after a skipped SetUp as well, when the content may never have been made;
    // reset() on an empty optional does nothing.
    void TearDown() override
    {
        eng::Director::getInstance()->end();
        Entity::clear();
        center.unregisterHandler(&layers);
        // The global center points at this fixture's member, so it is cleared before the fixture
        // is destroyed.
        setGlobalNotificationCenter(nullptr);
        resourceHelper::clearThemeFolders();
        content.reset();
        eng::test::RenderTest::TearDown();
    }

    std::optional<test::ContentSearchPath> content;
    NotificationCenter center;
    Layers layers;
};

TEST_F(BlizzardRenderTest, TheStormBlowsSnowOverAPaleTintAndSnowedPlatforms)
{
    // The storm's fades play on a running scene.
    eng::RefPtr<eng::Scene> stage(eng::Scene::create());
    eng::Director::getInstance()->runWithScene(stage.get());
    eng::Director::getInstance()->mainLoop(Frame);
    eng::RefPtr<eng::Node> root(eng::Node::create());
    stage->addChild(root.get());
    eng::LayerColor* paper = eng::LayerColor::create(Paper, Screen.width, Screen.height);
    root->addChild(paper);
    layers.back = root.get();
    eng::Node* front = eng::Node::create();
    root->addChild(front, 10);
    layers.front = front;

    BlizzardEffects blizzard;
    blizzard.awake();
    MsgTranstionSuit suit;
    suit.suit = {"blizzard", BlizzardEffects::ThemeKey, "blizzard"};
    blizzard.handleMessage(suit);
    // 900 frames are 15 seconds; the fade takes one of them, and the rest lets the storm blow.
    for (int frame = 0; frame < 900; ++frame) {
        blizzard.moveWithOffset(0);
        eng::Director::getInstance()->getActionManager()->update(Frame);
    }
    ASSERT_EQ(blizzard.state(), BlizzardEffects::State::Active);
    const eng::Vec2 places[] = {{160, 200}, {460, 420}, {240, 640}};
    for (const eng::Vec2 place : places) {
        const EntityId platform = createStaticPlatform();
        blizzard.onEntityCreated(platform);
        eng::Node* node = Entity::getTransform(platform)->getNode();
        node->setPosition(place);
        // Order 5 lies over the paper and under the front layer at 10, so the flakes pass in front
        // of the platforms.
        root->addChild(node, 5);
    }
    blizzard.stormLayer()->getChildren().front()->update(0);

    eng::RefPtr<eng::RenderTexture> target(
        eng::RenderTexture::create(static_cast<int>(Screen.width), static_cast<int>(Screen.height)));
    // Opaque black counts neither as snow nor as tint, so a pixel left undrawn cannot raise either
    // count.
    target->beginWithClear(0, 0, 0, 1);
    target->visitNode(root.get());
    target->end();
    const auto folder = std::filesystem::temp_directory_path() / "kz2-render-tests";
    std::filesystem::create_directories(folder);
    target->saveToFile((folder / "blizzard-world.png").string());

    const std::vector<std::uint8_t> pixels = target->readPixels();
    int snow = 0;
    int tinted = 0;
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        const int r = pixels[i];
        const int g = pixels[i + 1];
        const int b = pixels[i + 2];
        // All three channels must pass: bare paper has red 251, but its green 241 and blue 221
        // keep it out.
        snow += r > 250 && g > 250 && b > 250 ? 1 : 0;
        // The plain paper's blue lies 30 below its red; under the tint it comes within 20.
        tinted += r > 200 && b > 200 && r - b < 20 ? 1 : 0;
    }
    const int all = static_cast<int>(pixels.size() / 4);
    // The picture has 640 * 960 = 614400 pixels, so more than 3072 must be white and more than
    // 307200 tinted.
    EXPECT_GT(snow, all / 200) << "flakes and snow caps in white";
    EXPECT_GT(tinted, all / 2) << "the paper under the storm's pale tint";
    blizzard.destruct();
}

} // namespace
} // namespace kz2
