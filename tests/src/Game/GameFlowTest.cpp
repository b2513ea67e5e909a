/*
 * Drives the game's state machine and the director frame by frame, from boot through opening a
 * run, pausing, resuming and playing again. Tests mostly act by broadcasting messages, let
 * runUntilInteractive turn frames until the machine settles, and then check its state, the node
 * tree and the messages counted by Announcements. The fixture puts stub entities into the shared
 * scene recipes and fails a test on any engine report that is not about a missing file. Recipes,
 * entities, saved statistics and the director outlive a single test, so they are reset or restored
 * around it.
 */
#include "Base/Ref.h"
#include "Base/Report.h"
#include "Core/ComponentPool.h"
#include "Core/Entity.h"
#include "Core/Globals.h"
#include "Core/MonoNodeComponent.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "Files/UserDefaults.h"
#include "Game/GameFSM.h"
#include "Game/GameScene.h"
#include "Game/PauseScreen.h"
#include "Game/SceneRecipes.h"
#include "Generation/SceneLibrary.h"
#include "Generation/SceneLookup.h"
#include "Managers/CharactersManager.h"
#include "Platform/AnalyticsManager.h"
#include "Render/RenderTexture.h"
#include "Render/Sprite.h"
#include "Scene/Director.h"
#include "Scene/Layer.h"
#include "Scene/Node.h"
#include "Scene/Scene.h"
#include "Utils/SceneQueries.h"

#include "../../engine/RenderTestSupport.h"
#include "GameTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

namespace kz2 {
namespace {

constexpr float FrameSeconds = 1.0f / 60.0f;
// Compared with GetCurrentState(), so it must keep step with the number that the machine gives
// this state.
constexpr int RunInteractiveScene = 8;
// These three keys are written straight into the user defaults and must be spelled as the game
// spells them, or the tutorial test would set values that nobody reads.
constexpr const char* LevelGamesKey = "KZ10-stats-playsessions";
constexpr const char* PreviousGamesKey = "KZ10-stats-prevplaysessions";
constexpr const char* TutorialsKey = "KZ10-completed-tutorials";

// Keeps counts and not flags, so that repeats show: a second pause must leave pauseScreens at 1,
// and a second run must bring interactive to 2.
struct Announcements : MessageHandler {
    int interactive = 0;
    int pauseScreens = 0;
    void handleMessage(Message& message) override
    {
        interactive += message.id == Msg_Interactive_Scene_Started ? 1 : 0;
        pauseScreens += message.id == Msg_Pause_Screen_Shown ? 1 : 0;
    }
};

// The whole machine on the director's clock, with no window: boots, opens a run, plays again.
class GameFlowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Installed before the machine boots and put back last in TearDown, so that reports made
        // while starting and stopping are checked too.
        _previousSink = eng::setReportSink(
            [](std::string_view text) { EXPECT_TRUE(test::namesAMissingFile(std::string(text))) << text; });
        eng::Director::getInstance()->setFrameSize({640, 960});
        eng::Director::getInstance()->setDesignResolutionSize({640, 960});
        machine = std::make_unique<GameFSM>();
        // Registered before the first message is sent, so the counts miss nothing that the boot
        // announces.
        machine->center().registerHandler(&announcements);
        // No loading scene runs in these tests, so the message that ends the boot is sent by hand
        // with a null scene.
        MsgWithScene ready(Msg_Initial_Scene_Ready, nullptr);
        sendMessage(ready);
        // A reference to the shared table, not a copy: it is wiped first, so that a run here
        // builds from just the two stub recipes set below.
        SceneRecipes& recipes = sceneRecipes();
        recipes = SceneRecipes {};
        recipes.createPlayer
            = [] { return test::nodeEntity(EntityType::Player, EntityClass::Player, EntityLayer::Player); };
        recipes.createClassicBackground = [] {
            return test::nodeEntity(EntityType::SpeedLine, EntityClass::Background, EntityLayer::Background);
        };
    }
    void TearDown() override
    {
        // The centre belongs to the machine, so the handler must be taken off before the machine
        // is destroyed.
        machine->center().unregisterHandler(&announcements);
        machine.reset();
        sceneRecipes() = SceneRecipes {};
        eng::Director::getInstance()->end();
        // Autoreleased objects go after the machine and the director, and while the test's report
        // sink is still in place.
        eng::AutoreleasePool::instance().drain();
        Entity::clear();
        eng::setReportSink(_previousSink);
    }
    // Frames until the machine runs an interactive scene, at most a few seconds of them.
    void runUntilInteractive()
    {
        // 600 frames make ten seconds on the director's clock. The sleep lets at least a
        // millisecond of real time pass with each frame that does not finish the wait.
        for (int frame = 0; frame < 600; ++frame) {
            // The frame runs before the state is read, so a message sent during an interactive run
            // has at least one frame to act before that same state could end the wait.
            eng::Director::getInstance()->mainLoop(FrameSeconds);
            if (machine->GetCurrentState() == RunInteractiveScene) {
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // FAIL() can stand only in a function that returns void, and it ends this function, not
        // the test that called it.
        FAIL() << "stuck in state " << machine->GetCurrentState();
    }

    std::unique_ptr<GameFSM> machine;
    Announcements announcements;

private:
    // A plain member, so the content can be found before SetUp boots the machine and until
    // TearDown is over.
    test::ContentSearchPath _content;
    eng::ReportSink _previousSink;
};

TEST_F(GameFlowTest, ARunOpensDirectlyAndPlayAgainBuildsANewSceneThroughTheTransition)
{
    MsgWithInt open(Msg_Open_Game_Scene, static_cast<std::int32_t>(GameSceneMode::Gameplay));
    sendMessage(open);
    runUntilInteractive();
    auto* first = dynamic_cast<GameScene*>(machine->getCurrentScene());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(getSceneMode(), static_cast<std::int32_t>(GameSceneMode::Gameplay));
    EXPECT_EQ(announcements.interactive, 1);
    // By the time the run is interactive, the director must be running the game scene's own node
    // and no scene in between.
    EXPECT_EQ(
        static_cast<eng::Node*>(eng::Director::getInstance()->getRunningScene()), first->getSceneNode());

    Message again(Msg_New_Game_Scene);
    sendMessage(again);
    runUntilInteractive();
    EXPECT_NE(machine->getCurrentScene(), first);
    EXPECT_NE(dynamic_cast<GameScene*>(machine->getCurrentScene()), nullptr);
    EXPECT_EQ(announcements.interactive, 2);
}

TEST_F(GameFlowTest, PauseInARunShowsThePauseScreenAndOnlyThePlayerResumesIt)
{
    MsgWithInt open(Msg_Open_Game_Scene, static_cast<std::int32_t>(GameSceneMode::Gameplay));
    sendMessage(open);
    runUntilInteractive();
    Message pause(Msg_Pause);
    sendMessage(pause);
    // The second pause arrives while the machine is already paused and must not show the screen
    // again, so the count below stays at 1.
    sendMessage(pause);
    EXPECT_TRUE(machine->isPaused());
    EXPECT_EQ(announcements.pauseScreens, 1);

    // This message alone must not end a pause while the pause screen is up; Msg_Resume_From_Pause
    // does.
    Message platformResume(Msg_Resume);
    sendMessage(platformResume);
    EXPECT_TRUE(machine->isPaused()) << "the pause screen is shown";
    Message fromPause(Msg_Resume_From_Pause);
    sendMessage(fromPause);
    EXPECT_FALSE(machine->isPaused());
    EXPECT_FALSE(eng::Director::getInstance()->isPaused());
}

TEST_F(GameFlowTest, ANewPlayersFirstRunIsATutorialAndAPlayerPastThemClimbsTheEndlessWorld)
{
    eng::UserDefaults& defaults = eng::UserDefaults::getInstance();
    // The saved statistics outlive the test, so the old values are kept here and written back at
    // the end.
    const int levelGames = defaults.getIntegerForKey(LevelGamesKey);
    const int previousGames = defaults.getIntegerForKey(PreviousGamesKey);
    const std::string tutorials = defaults.getStringForKey(TutorialsKey);
    // The library and its indexes are shared, so whatever an earlier test left is dropped before
    // the scenes are loaded.
    SceneLibrary::releaseLibrary();
    clearSceneIndexes();
    loadPrebuiltScenes(); // as the loading scene does
    struct Case {
        int played;
        bool tutorial;
    };
    // The order matters: the first case opens a run from the booted machine, and the second plays
    // again from that run. StartTutorialCount is itself the smallest number tested as past the
    // tutorials.
    for (const Case c : {Case {0, true}, Case {Globals::StartTutorialCount, false}}) {
        defaults.setIntegerForKey(LevelGamesKey, c.played);
        defaults.setIntegerForKey(PreviousGamesKey, 0);
        defaults.setStringForKey(TutorialsKey, "");
        // Both managers load again after the defaults are written, so that they work from this
        // case's numbers and not from those read earlier.
        AnalyticsManager::getInstance()->loadData();
        CharactersManager::getInstance().loadData();
        ASSERT_EQ(Globals::PlayerLevel, 1) << "a profile that owns no later character";

        if (c.tutorial) {
            MsgWithInt open(Msg_Open_Game_Scene, static_cast<std::int32_t>(GameSceneMode::Gameplay));
            sendMessage(open);
        } else {
            Message again(Msg_New_Game_Scene);
            sendMessage(again);
        }
        runUntilInteractive();
        // Read back from the defaults: a tutorial must have been recorded there by the time the
        // run is interactive, and an endless run must record none.
        EXPECT_EQ(!defaults.getStringForKey(TutorialsKey).empty(), c.tutorial) << c.played;
    }
    defaults.setIntegerForKey(LevelGamesKey, levelGames);
    defaults.setIntegerForKey(PreviousGamesKey, previousGames);
    defaults.setStringForKey(TutorialsKey, tutorials);
    SceneLibrary::releaseLibrary();
    clearSceneIndexes();
    Globals::PrebuiltScenes.clear();
}

// Nodes under the scene's node that are blurred pictures of the run.
int blurPictures(eng::Node* node, const PauseScreen& screen)
{
    // Matches only the screen's current blur node, so the total is 0 or 1. A picture from an
    // earlier pause is followed through its parent instead.
    int count = node == screen.getBlurNode() && node != nullptr ? 1 : 0;
    for (eng::Node* child : node->getChildren()) {
        count += blurPictures(child, screen);
    }
    return count;
}

TEST_F(GameFlowTest, EachPauseShowsAFreshPictureAndEveryWayOfResumingTakesItAway)
{
    MsgWithInt open(Msg_Open_Game_Scene, static_cast<std::int32_t>(GameSceneMode::Gameplay));
    sendMessage(open);
    runUntilInteractive();
    PauseScreen* screen = machine->getPauseScreen();
    ASSERT_NE(screen, nullptr);
    eng::Node* sceneNode = machine->getCurrentScene()->getSceneNode();

    // Returns a RefPtr so that the sprite stays alive after the resume takes it out of the tree;
    // the caller can then still ask for its parent.
    const auto pauseOnce = [&] {
        Message pause(Msg_Pause);
        sendMessage(pause);
        EXPECT_TRUE(screen->isEnabled());
        EXPECT_EQ(screen->getRootLayer()->getParent(), sceneNode);
        EXPECT_NE(screen->getBlurNode(), nullptr);
        EXPECT_EQ(blurPictures(sceneNode, *screen), 1);
        return eng::RefPtr<eng::Sprite>(screen->getBlurNode());
    };
    const eng::RefPtr<eng::Sprite> first = pauseOnce();
    ASSERT_NE(first, nullptr);
    if (const char* folder = std::getenv("KZ2_SHOTS")) {
        eng::RenderTexture* shot = eng::RenderTexture::create(640, 960);
        shot->beginWithClear(0, 0, 0, 1);
        shot->visitNode(sceneNode);
        shot->end();
        shot->saveToFile(std::string(folder) + "/pause.png");
    }
    // A controller's resume broadcasts the message without the button.
    Message controllerResume(Msg_Resume_From_Pause);
    sendMessage(controllerResume);
    EXPECT_FALSE(machine->isPaused());
    EXPECT_FALSE(screen->isEnabled());
    EXPECT_EQ(screen->getBlurNode(), nullptr);
    EXPECT_EQ(first->getParent(), nullptr) << "the picture went with the overlay";

    const eng::RefPtr<eng::Sprite> second = pauseOnce();
    ASSERT_NE(second, nullptr);
    // The first sprite is still held, so its address cannot have been used again: different
    // pointers prove a new picture.
    EXPECT_NE(second.get(), first.get());
    screen->onResumeButtonClicked();
    EXPECT_FALSE(machine->isPaused());
    EXPECT_FALSE(screen->isEnabled());
    EXPECT_EQ(second->getParent(), nullptr);
    EXPECT_EQ(blurPictures(sceneNode, *screen), 0);
}

// The layers of the scene that are drawn now.
std::vector<eng::Node*> visibleSceneLayers()
{
    std::vector<eng::Node*> shown;
    // Walks the layer indexes from 0 up to and including Topmost, so Topmost must stay the
    // highest. Layers that the scene does not have come back null and are skipped.
    for (int index = 0; index <= static_cast<int>(SceneLayerIndex::Topmost); ++index) {
        eng::Node* layer = getSceneLayerNode(static_cast<SceneLayerIndex>(index));
        if (layer != nullptr && layer->isVisible()) {
            shown.push_back(layer);
        }
    }
    return shown;
}

// The pause screen hides only what it covers: the paused frame is the same with the layers that were
// `shown` before it drawn again.
void expectPauseScreenCovers(eng::Node* sceneNode, const std::vector<eng::Node*>& shown)
{
    // Without a GL context there are no pixels to compare; the caller's checks on visibility still
    // run.
    if (!eng::test::GLContext::get().ok()) {
        return;
    }
    const auto frame = [sceneNode] {
        eng::RenderTexture* target = eng::RenderTexture::create(640, 960);
        target->beginWithClear(0, 0, 0, 0);
        target->visitNode(sceneNode);
        target->end();
        return target->readPixels();
    };
    const std::vector<std::uint8_t> paused = frame();
    std::vector<eng::Node*> hidden;
    for (eng::Node* layer : shown) {
        // Picks the layers that were visible before the pause and are not now, which are the ones
        // the pause screen has hidden.
        if (!layer->isVisible()) {
            hidden.push_back(layer);
            layer->setVisible(true);
        }
    }
    // With nothing hidden, the comparison below would only set a frame against itself.
    EXPECT_FALSE(hidden.empty());
    // The frames must agree byte for byte, 640 x 960 x 4 = 2457600 of them, so even a faint trace
    // of a layer fails.
    EXPECT_TRUE(frame() == paused) << "a hidden layer showed through the pause screen";
    // The layers are hidden again, so that the resume that follows finds the scene as the pause
    // left it.
    for (eng::Node* layer : hidden) {
        layer->setVisible(false);
    }
}

TEST_F(GameFlowTest, ThePauseScreenLeavesTheRunUndrawnBeneathItAndEachResumeShowsItAgain)
{
    MsgWithInt open(Msg_Open_Game_Scene, static_cast<std::int32_t>(GameSceneMode::Gameplay));
    sendMessage(open);
    runUntilInteractive();
    PauseScreen* screen = machine->getPauseScreen();
    ASSERT_NE(screen, nullptr);
    eng::Node* world = getSceneLayerNode(SceneLayerIndex::World);
    eng::Node* fade = getSceneLayerNode(SceneLayerIndex::Fade);
    ASSERT_NE(world, nullptr);
    ASSERT_NE(fade, nullptr);
    ASSERT_TRUE(world->isVisible());
    // Taken before the pause, while the scene still shows what the run itself wants shown.
    const std::vector<eng::Node*> shown = visibleSceneLayers();
    Message pause(Msg_Pause);
    sendMessage(pause);
    expectPauseScreenCovers(machine->getCurrentScene()->getSceneNode(), shown);
    screen->onResumeButtonClicked();
    for (eng::Node* layer : shown) {
        EXPECT_TRUE(layer->isVisible());
    }

    // A layer that the run itself keeps hidden stays hidden after the pause.
    fade->setVisible(false);
    // Both ways of resuming run in turn, each after a pause of its own, so the second also shows
    // that hiding and showing works again after a full round.
    const std::function<void()> resumes[] = {
        [] {
            Message resume(Msg_Resume_From_Pause);
            sendMessage(resume);
        },
        [screen] { screen->onResumeButtonClicked(); },
    };
    for (const auto& resume : resumes) {
        sendMessage(pause);
        ASSERT_TRUE(screen->isEnabled());
        EXPECT_FALSE(world->isVisible());
        resume();
        EXPECT_FALSE(machine->isPaused());
        EXPECT_TRUE(world->isVisible());
        EXPECT_FALSE(fade->isVisible());
    }
    fade->setVisible(true);
}

TEST(PauseTintTest, OnlyTheSleepyThemeKeepsItsOwnPaperOpacity)
{
    struct Case {
        const char* theme;
        eng::Color3B overlay;
        std::uint8_t opacity;
    };
    // 204 is passed in for each theme. "sleepy" answers with 70, and the other three give the 204
    // back, each with an overlay colour of its own.
    const Case cases[] = {{"sleepy", {102, 141, 159}, 70}, {"desert", {251, 239, 223}, 204},
        {"space", {91, 131, 154}, 204}, {"original", {248, 248, 248}, 204}};
    for (const Case& c : cases) {
        const PauseTint tint = pauseTintForTheme(c.theme, 204);
        EXPECT_EQ(tint.overlay, c.overlay) << c.theme;
        EXPECT_EQ(tint.backgroundOpacity, c.opacity) << c.theme;
    }
}

} // namespace
} // namespace kz2
