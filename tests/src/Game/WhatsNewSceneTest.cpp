/*
 * Plays the news scene under a real director with a fake platform that supplies the version and
 * records which scenes are opened. The fixture registers the frames, a monster recipe and the
 * notification center before it loads the scene, then runs it frame by frame through `step`. The
 * tests follow the picture from Arriving through Settled to Leaving and check what leaving stores,
 * and that the menu is asked for once the picture has gone.
 */
#include "Game/WhatsNewScene.h"

#include "Base/Report.h"
#include "Core/CommonPayloads.h"
#include "Core/Globals.h"
#include "Core/NotificationCenter.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/GameSceneMode.h"
#include "Files/FileUtils.h"
#include "Files/UserDefaults.h"
#include "Game/SceneRecipes.h"
#include "Platform/PlatformMessages.h"
#include "Render/Sprite.h"
#include "Render/SpriteFrame.h"
#include "Render/SpriteFrameCache.h"
#include "Resources/ResourceHelper.h"
#include "Scene/Director.h"
#include "Scene/Scene.h"
#include "Widgets/Button.h"

#include "GameTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace kz2 {
namespace {

constexpr float FrameSeconds = 1.0f / 60.0f;
const char* const Frames[] = {"original/whatsnew-basket.png", "whatsnew/ui/x.png", "whatsnew/ui/x-on.png"};

// Answers the build's version and hears which scene the news opens.
struct Platform : MessageHandler {
    void handleMessage(Message& message) override
    {
        // The answer is written into the message itself, so the sender finds the version there
        // once the send returns.
        if (auto* build = message.as<MsgBuildInfo>()) {
            build->versionName = "2.5";
        }
        // The integer payload alone does not tell which message this is, so the id is checked as
        // well.
        if (const auto* open = message.as<MsgWithInt>(); open && message.id == Msg_Open_Game_Scene) {
            opened.push_back(open->value);
        }
    }
    // Keeps every request in order, so a scene opened twice would show as a second entry.
    std::vector<std::int32_t> opened;
};

class WhatsNewSceneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The news has no sheet of its own yet; its frames are the test's.
        _previousSink = eng::setReportSink([](std::string_view text) {
            // The sink doubles as a check: a report other than these two kinds fails the test.
            EXPECT_TRUE(text.find("no such sprite sheet") != std::string_view::npos
                || text.find("no such image") != std::string_view::npos)
                << text;
        });
        // The host makes the data folder before the game starts; the test run's starts empty.
        std::filesystem::create_directories(eng::FileUtils::getInstance().getWritablePath());
        eng::Director::getInstance()->setFrameSize({640, 960});
        eng::Director::getInstance()->setDesignResolutionSize({640, 960});
        setGlobalNotificationCenter(&center);
        center.registerHandler(&platform);
        for (const char* name : Frames) {
            // The frames have no texture, but their size of 400 by 300 matters: the exit button's
            // expected place is worked out from it.
            eng::SpriteFrameCache::getInstance()->addSpriteFrame(
                eng::SpriteFrame::createWithTexture(nullptr, {0, 0, 400, 300}), name);
        }
        resourceHelper::clearThemeFolders();
        resourceHelper::setThemeFolder("original");
        sceneRecipes() = SceneRecipes {};
        sceneRecipes().createWhatsNewMonster = [] {
            return test::nodeEntity(
                EntityType::ClassicGreenJumperMonster, EntityClass::Monster, EntityLayer::Monsters);
        };
        eng::UserDefaults& defaults = eng::UserDefaults::getInstance();
        // The stored values outlive a test, so they are saved here and put back in `TearDown`.
        savedVersion = defaults.getStringForKey(WhatsNewScene::VersionKey);
        savedDemo = defaults.getIntegerForKey(WhatsNewScene::DemoKey);
        // Starting from 0 shows that the 3 read later was written by the scene.
        defaults.setIntegerForKey(WhatsNewScene::DemoKey, 0);
        // Gives the scene a player id to clear; without it the later check that none is set would
        // prove nothing.
        Globals::setPlayerEntityId(Entity::create());

        scene = std::make_unique<WhatsNewScene>();
        scene->load();
        // The scene must be loaded first, since its node is what the director runs.
        eng::Director::getInstance()->runWithScene(static_cast<eng::Scene*>(scene->getSceneNode()));
    }
    void TearDown() override
    {
        // The scene goes first, while the director, the frames, the entities and the center it was
        // built on still exist.
        scene.reset();
        sceneRecipes() = SceneRecipes {};
        eng::Director::getInstance()->end();
        // Lets go of autoreleased objects before the frames and entities are cleared.
        eng::AutoreleasePool::instance().drain();
        for (const char* name : Frames) {
            eng::SpriteFrameCache::getInstance()->removeSpriteFrameByName(name);
        }
        resourceHelper::clearThemeFolders();
        eng::UserDefaults& defaults = eng::UserDefaults::getInstance();
        defaults.setStringForKey(WhatsNewScene::VersionKey, savedVersion);
        defaults.setIntegerForKey(WhatsNewScene::DemoKey, savedDemo);
        Globals::setPlayerEntityId({});
        Entity::clear();
        // `center` and `platform` are members of the fixture, so both the registration and the
        // global pointer are undone before they are destroyed.
        center.unregisterHandler(&platform);
        setGlobalNotificationCenter(nullptr);
        eng::setReportSink(_previousSink);
    }
    static void step(float seconds)
    {
        // The small tolerance keeps a rounding remainder from adding a frame: 0.4 seconds gives 24
        // frames.
        for (float left = seconds; left > 1e-6f; left -= FrameSeconds) {
            eng::Director::getInstance()->mainLoop(FrameSeconds);
        }
    }

    NotificationCenter center;
    Platform platform;
    std::unique_ptr<WhatsNewScene> scene;
    std::string savedVersion;
    int savedDemo = 0;

private:
    eng::ReportSink _previousSink;
};

TEST_F(WhatsNewSceneTest, ATapLeavesOnlyOnceThePictureHasSettledAndOpensTheMenuAfterTheNews)
{
    eng::Sprite* picture = scene->getPicture();
    ASSERT_NE(picture, nullptr);
    EXPECT_GT(picture->getPositionY(), 960) << "it comes in from above";
    EXPECT_EQ(scene->getState(), WhatsNewScene::State::Arriving);
    // A tap during the arrival is refused and must not change the state.
    EXPECT_FALSE(scene->onTouchBegan({320, 480}));
    step(1.0f);
    EXPECT_EQ(scene->getState(), WhatsNewScene::State::Settled);
    EXPECT_EQ(picture->getPosition(), eng::Vec2(320, 480));
    // Measured from the picture's top right corner, which puts the button at (349, 244).
    EXPECT_EQ(scene->getExitButton()->getPosition(), eng::Vec2(400 - 51, 300 - 56));

    EXPECT_TRUE(scene->onTouchBegan({320, 480}));
    EXPECT_EQ(scene->getState(), WhatsNewScene::State::Leaving);
    eng::UserDefaults& defaults = eng::UserDefaults::getInstance();
    // The version and the demo count are stored on the tap itself, before a single frame of the
    // exit has run.
    EXPECT_EQ(defaults.getStringForKey(WhatsNewScene::VersionKey), "2.5");
    EXPECT_EQ(defaults.getIntegerForKey(WhatsNewScene::DemoKey), 3) << "the next three games deal its scenes";
    EXPECT_FALSE(Globals::getPlayerEntityId().isSet());
    EXPECT_FALSE(scene->onTouchBegan({320, 480}));
    // Neither the second tap nor the button may start another exit; the list compared below would
    // then hold two entries.
    scene->onExitButtonClicked();
    EXPECT_TRUE(platform.opened.empty()) << "the menu opens once the picture has gone";
    step(0.4f);
    EXPECT_EQ(platform.opened,
        (std::vector<std::int32_t> {static_cast<std::int32_t>(GameSceneMode::MenuStartAfterWhatsNew)}));
    EXPECT_EQ(picture->getOpacity(), 0);
    // The picture leaves upwards, from its resting height of 480 to 780.
    EXPECT_FLOAT_EQ(picture->getPositionY(), 480 + 300);
}

TEST_F(WhatsNewSceneTest, TheButtonLeavesAtOnceAndThePictureCarriesTheNewWorldsMonster)
{
    // The one entity is the monster that the fixture's recipe made.
    ASSERT_EQ(scene->getActiveEntities().size(), 1u);
    const eng::Node* monster = Entity::getTransform(scene->getActiveEntities().front())->getNode();
    EXPECT_EQ(monster->getParent(), scene->getPicture());
    EXPECT_EQ(monster->getPosition(), eng::Vec2(220, 140));
    EXPECT_FLOAT_EQ(monster->getScale(), 0.9f);
    // No frame has been stepped yet, so the picture is still arriving: the button works at a stage
    // where a tap is refused.
    scene->onExitButtonClicked();
    EXPECT_EQ(scene->getState(), WhatsNewScene::State::Leaving);
    step(0.4f);
    EXPECT_EQ(platform.opened.size(), 1u);
}

} // namespace
} // namespace kz2
