/*
 * Drives a real game scene, and separately the state machine that owns scenes, by sending messages
 * and stepping frames by hand. The fixture installs its own notification center with a relay that
 * logs each broadcast and passes it to the scene, so tests can both trigger behaviour and count
 * the answers. Recipes are replaced by plain node entities, which keeps most tests free of art. A
 * scene must be loaded before anything else is asked of it, and its frame advances through update,
 * while timers and actions advance through the director. The state machine tests use a scene that
 * merely counts its live instances.
 */
#include "Game/GameScene.h"
#include "Base/Report.h"
#include "Components/Player/JumpModel.h"
#include "Core/ComponentPool.h"
#include "Core/Entity.h"
#include "Core/Globals.h"
#include "Core/MonoNodeComponent.h"
#include "Core/NotificationCenter.h"
#include "Core/SceneMessages.h"
#include "Core/VisibilityComponent.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "Factory/AttachmentRecipes.h"
#include "Factory/EntityFactory.h"
#include "Game/BackgroundScroller.h"
#include "Game/GameFSM.h"
#include "Game/GameOverFadeComponents.h"
#include "Game/SceneController.h"
#include "Game/SceneRecipes.h"
#include "Generation/GeneratorValuesManager.h"
#include "Input/Controller.h"
#include "Scene/Director.h"
#include "Scene/Node.h"
#include "Scene/Scene.h"
#include "Scene/Scheduler.h"
#include "UI/UserInterfaceManager.h"
#include "Utils/SceneQueries.h"

#include "GameTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace kz2 {
namespace {

constexpr float FrameSeconds = 1.0f / 60.0f;
constexpr eng::Size Design {640, 960};

// Hears what the scene broadcasts and hands every broadcast to the scene, as the state machine does.
struct SceneRelay : MessageHandler {
    // Not owned. It stays null until a scene is being loaded, and until then messages are only
    // logged.
    GameScene* scene = nullptr;
    std::vector<std::int32_t> heard;
    void handleMessage(Message& message) override
    {
        // Logged before it is passed on, so a broadcast that the scene sends in reply lands after
        // the one that caused it.
        heard.push_back(message.id);
        if (scene) {
            scene->handleMessage(message);
        }
    }
    int count(std::int32_t id) const { return static_cast<int>(std::count(heard.begin(), heard.end(), id)); }
};

// Builds the global state that a scene expects and takes it down again, since the center, recipes,
// entities and properties are shared by the whole process.
class GameSceneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Installed before the preparation below, so that whatever it reports is collected too.
        // The old sink is kept for TearDown.
        _previousSink = eng::setReportSink([this](std::string_view text) { reports.emplace_back(text); });
        eng::Director::getInstance()->setFrameSize(Design);
        eng::Director::getInstance()->setDesignResolutionSize(Design);
        setGlobalNotificationCenter(&center);
        center.registerHandler(&relay);
        // What start-up prepares: the themes and recipes, the tuning values and the jump constants.
        EntityFactory::prepareFactory();
        GeneratorValuesManager::getInstance().loadData();
        configureConstantsForJumpPhysics();
        SceneRecipes& recipes = sceneRecipes();
        recipes = SceneRecipes {};
        recipes.createPlayer
            = [] { return test::nodeEntity(EntityType::Player, EntityClass::Player, EntityLayer::Player); };
        recipes.createClassicBackground = [] {
            return test::nodeEntity(EntityType::SpeedLine, EntityClass::Background, EntityLayer::Background);
        };
        recipes.createSpeedLines = [] {
            return test::nodeEntity(EntityType::SpeedLine, EntityClass::Effect, EntityLayer::Background);
        };
        recipes.createStaticPlatform = [] {
            return test::nodeEntity(
                EntityType::StaticPlatform, EntityClass::Platform, EntityLayer::Platforms);
        };
        recipes.createLogo = [] {
            return test::nodeEntity(EntityType::SpeedLine, EntityClass::Effect, EntityLayer::Topmost);
        };
        CoreTime::reset();
        CoreTime::update(FrameSeconds);
        // Half of the 960 design height.
        Globals::_properties[Key::Threshold].setFloat(480.0f);
    }
    void TearDown() override
    {
        // The scene goes first, while the center, the recipes and the entities it may still use
        // are in place.
        if (scene) {
            scene->unload();
            scene.reset();
        }
        // A test may have set a recipe that captures its own local variables by reference; those
        // are gone by now, so the recipe must not stay behind for the next test.
        sceneRecipes() = SceneRecipes {};
        center.unregisterHandler(&relay);
        setGlobalNotificationCenter(nullptr);
        Entity::clear();
        // The sink captured this fixture and must not outlive it.
        eng::setReportSink(_previousSink);
        // A report passes if it holds a slash or the word package, as one about a missing file
        // does. Any other report fails the test, even when its own expectations held.
        for (const std::string& text : reports) {
            EXPECT_TRUE(text.find('/') != std::string::npos || text.find("package") != std::string::npos)
                << text;
        }
    }

    void loadScene(GameSceneMode mode)
    {
        scene = std::make_unique<GameScene>();
        // Connected before the setup and the load, so that messages sent during them already reach
        // the scene.
        relay.scene = scene.get();
        scene->setSetupState(mode);
        scene->load();
        // The character's package loads on the workers; the scene polls for it once a frame.
        for (int frame = 0; frame < 2000 && !scene->isLoaded(); ++frame) {
            eng::Director::getInstance()->getScheduler()->update(FrameSeconds);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(scene->isLoaded());
    }
    eng::Node* heroNode() const { return Entity::getTransform(scene->getPlayerId())->getNode(); }
    // Sets height and vertical motion together: the tests use a positive offset for a climbing
    // hero and a negative one for a falling hero. The horizontal position is left alone.
    void placeHero(float y, float jumpOffset)
    {
        heroNode()->setPositionY(y);
        Entity::setFloatProperty(scene->getPlayerId(), Key::JumpOffset, jumpOffset);
    }

    // The center and the relay are declared before the scene, so they are destroyed after it.
    NotificationCenter center;
    SceneRelay relay;
    std::unique_ptr<GameScene> scene;
    std::vector<std::string> reports;

private:
    // Constructed with the fixture, hence in place before SetUp prepares the factory.
    test::ContentSearchPath _content;
    eng::ReportSink _previousSink;
};

TEST_F(GameSceneTest, ScrollAndScoreFollowTheCameraAndTheScoreNeverDrops)
{
    loadScene(GameSceneMode::Gameplay);
    EXPECT_EQ(relay.count(Msg_Game_Scene_Loaded), 1);
    EXPECT_EQ(getSceneMode(), static_cast<std::int32_t>(GameSceneMode::Gameplay));
    placeHero(700.0f, 10.0f);
    scene->update();
    EXPECT_EQ(scene->getScrolled(), 0.0f); // the spring starts at rest
    scene->update();
    const float scrolled = scene->getScrolled();
    EXPECT_GT(scrolled, 0.0f);
    // The scroll moves the hero down by as much as the world moved. If it were 4, the hero would
    // stand at 696 while the score came to 704 * 0.05 = 35.2.
    EXPECT_NEAR(heroNode()->getPositionY(), 700.0f - scrolled, 1e-3f);
    // The score takes the hero's height before this frame's scroll moved it.
    EXPECT_NEAR(scene->getScore(), (700.0f + scrolled) * 0.05f, 1e-3f);

    const float best = scene->getScore();
    // A height of 300 is worth about 15 points against the 35 or more already earned, so a score
    // that merely followed the hero would drop here.
    placeHero(300.0f, -5.0f);
    Entity::setBoolProperty(scene->getPlayerId(), Key::PlayerIsFalling, true);
    scene->update();
    EXPECT_GE(scene->getScore(), best);
}

TEST_F(GameSceneTest, TheBackdropGridScrollsWithTheCamera)
{
    sceneRecipes().createClassicBackground = createClassicBackground;
    loadScene(GameSceneMode::Gameplay);
    MsgGetComponent query(Msg_Get_Background_Scroller);
    sendMessage(query);
    // The cast is unchecked and relies on this message id being answered with a scroller.
    auto* scroller = static_cast<BackgroundScrollerComponent*>(query.component.resolve());
    ASSERT_NE(scroller, nullptr);
    EXPECT_TRUE(scroller->areNodesFound());
    placeHero(700.0f, 10.0f);
    scene->update();
    scene->update();
    ASSERT_GT(scene->getScrolled(), 0.0f);
    // The offset has the opposite sign: the camera climbs, so the grid goes down.
    EXPECT_NEAR(scroller->getScrollOffset(), -scene->getScrolled(), 1e-3f);
}

TEST_F(GameSceneTest, FallIntoTheMenuStartsBelowTenOnceAndEndsTheRun)
{
    loadScene(GameSceneMode::Gameplay);
    // Height 5 is already under the limit of ten, so the flag is the one thing that holds the fall
    // back.
    Entity::setBoolProperty(scene->getPlayerId(), Key::PlayerCanMove, false);
    placeHero(5.0f, -12.0f);
    scene->update();
    EXPECT_FALSE(Entity::getBoolProperty(scene->getPlayerId(), Key::PlayerDidFall))
        << "a held hero does not fall";

    Entity::setBoolProperty(scene->getPlayerId(), Key::PlayerCanMove, true);
    // Placed anew, so that the second attempt starts from the same values whatever the first
    // update did to the hero.
    placeHero(5.0f, -12.0f);
    scene->update();
    EXPECT_TRUE(Entity::getBoolProperty(scene->getPlayerId(), Key::PlayerDidFall));
    EXPECT_TRUE(Entity::getBoolProperty(scene->getPlayerId(), Key::CollisionsDisabled));
    EXPECT_EQ(relay.count(Msg_Fall_To_Menu_Started), 1);
    EXPECT_FLOAT_EQ(heroNode()->getPositionY(), 56.0f);

    int frames = 0;
    // The frame limit keeps a fall that never ends from hanging the test; the count asserted after
    // the loop then fails instead.
    while (relay.count(Msg_Player_Lost) == 0 && frames < 1000) {
        scene->update();
        ++frames;
    }
    EXPECT_EQ(relay.count(Msg_Fall_To_Menu_Started), 1);
    // Ending the fall sets off the whole chain within the scene: the loss switches the mode to
    // game over, and the finish and the return to the menu are each announced once.
    ASSERT_EQ(relay.count(Msg_Player_Lost), 1);
    // The fall ends with the hero far below the screen (half-scale -850).
    EXPECT_LT(heroNode()->getPositionY(), -1600.0f);
    EXPECT_EQ(scene->getSceneMode(), GameSceneMode::GameOver);
    EXPECT_EQ(relay.count(Msg_Game_Finished), 1);
    EXPECT_EQ(relay.count(Msg_Return_To_Menu), 1);

    // Game over already: the run is not finished twice.
    Message lost(Msg_Player_Lost);
    // Sent by hand to a scene that is already in game over; the count of finishes must stay at
    // one.
    sendMessage(lost);
    EXPECT_EQ(relay.count(Msg_Game_Finished), 1);
}

// Writes down when the scene wakes it.
struct FrameOrderLog {
    // Static, so that the component, the handler and the lambdas without captures can all write to
    // one list. The test clears it before use.
    static inline std::vector<std::string> steps;
};

class AwakeRecorderComponent : public ComponentType<AwakeRecorderComponent, "AwakeRecorderComponent"> {
public:
    void awake() override { FrameOrderLog::steps.emplace_back("awake"); }
};

// Matches the entity as well as the message id, so the removal of some other entity does not add a
// step.
struct OffScreenRecorder : MessageHandler {
    EntityId watched;
    void handleMessage(Message& message) override
    {
        // Null when the message is of another type, hence the test before the entity is read.
        const auto* removal = message.as<MsgWithEntity>();
        if (message.id == Msg_Remove_Entity_From_Scene && removal && removal->entity == watched) {
            FrameOrderLog::steps.emplace_back("off-screen");
        }
    }
};

// Puts one piece of work into each stage of the frame, lets a single update take them all, and
// reads the order from the log.
TEST_F(GameSceneTest, TheFrameRunsDelayedMessagesSpawnsAdditionsThenOffScreenRemovalInThatOrder)
{
    loadScene(GameSceneMode::Gameplay);
    placeHero(300.0f, 10.0f);
    FrameOrderLog::steps.clear();
    sceneRecipes().createStaticPlatform = [] {
        FrameOrderLog::steps.emplace_back("spawn");
        return test::nodeEntity(EntityType::StaticPlatform, EntityClass::Platform, EntityLayer::Platforms);
    };
    OffScreenRecorder offScreen;
    center.registerHandler(&offScreen);

    // Queued in the reverse of the order in which the frame must take them.
    const EntityId below
        = test::nodeEntity(EntityType::StaticPlatform, EntityClass::Platform, EntityLayer::Platforms);
    // Far enough below the screen, even with the offset of 10, for the visibility check to remove
    // it in its first frame.
    Entity::getTransform(below)->getNode()->setPositionY(-500.0f);
    createComponent<VisibilityComponent>(below)->setVisibilityOffset(10.0f);
    offScreen.watched = below;
    scene->addEntityToScene(below);
    const EntityId woken
        = test::nodeEntity(EntityType::SpeedLine, EntityClass::Effect, EntityLayer::Background);
    createComponent<AwakeRecorderComponent>(woken);
    scene->addEntityToScene(woken);
    MsgQueueSceneObjects queue;
    queue.requests.push_back(PendingEntity {{}, {100.0f, 200.0f}, {}, 0, EntityType::StaticPlatform});
    sendMessage(queue);
    sendDelayedMessage(MsgWithFunction([] { FrameOrderLog::steps.emplace_back("delayed"); }));
    EXPECT_TRUE(FrameOrderLog::steps.empty()) << "a delayed message waits for the frame";

    scene->update();
    // The recorder is a local variable, so it has to leave the center before the test returns.
    center.unregisterHandler(&offScreen);
    const std::vector<std::string> expected {"delayed", "spawn", "awake", "off-screen"};
    EXPECT_EQ(FrameOrderLog::steps, expected);
}

// Each update takes exactly one request from the front, so three requests need three frames: 3, 2,
// 1, 0 left.
TEST_F(GameSceneTest, OneSpawnRequestAFrameInTheOrderQueuedMovedByTheScroll)
{
    loadScene(GameSceneMode::Gameplay);
    MsgQueueSceneObjects queue;
    queue.requests.push_back(PendingEntity {{}, {100.0f, 200.0f}, {}, 0, EntityType::StaticPlatform});
    // It still uses up its frame and is dropped without an entity, which is why just two additions
    // are counted at the end.
    queue.requests.push_back(PendingEntity {{}, {0.0f, 0.0f}, {}, 0, 9999}); // no such object
    queue.requests.push_back(PendingEntity {{}, {300.0f, 400.0f}, {}, 0, EntityType::StaticPlatform});
    sendMessage(queue);
    ASSERT_EQ(scene->pendingSpawnRequests().size(), 3u);

    placeHero(700.0f, 10.0f);
    scene->update();
    EXPECT_EQ(scene->pendingSpawnRequests().size(), 2u);
    scene->update();
    ASSERT_EQ(scene->pendingSpawnRequests().size(), 1u);
    const float scrolled = scene->getScrolled();
    // Waiting requests travel with the world. Had it scrolled by 4 in these two frames, the
    // request at 400 would now wait at 396.
    EXPECT_NEAR(scene->pendingSpawnRequests().front().position.y, 400.0f - scrolled, 1e-3f);
    scene->update();
    EXPECT_TRUE(scene->pendingSpawnRequests().empty());
    EXPECT_EQ(relay.count(Msg_Add_Entity_To_Scene), 2);
}

TEST_F(GameSceneTest, ABalloonWhoseHostHasGoneIsNotMade)
{
    loadScene(GameSceneMode::Gameplay);
    int balloons = 0;
    sceneRecipes().createBalloonOnRope = [&balloons](EntityId, bool) {
        ++balloons;
        return test::nodeEntity(EntityType::Balloon, EntityClass::Collectible, EntityLayer::Items);
    };
    const EntityId host
        = test::nodeEntity(EntityType::StaticPlatform, EntityClass::Platform, EntityLayer::Platforms);
    // The request below carries an id that no longer refers to a living entity. It must be
    // consumed without the recipe being called, rather than wait in the queue.
    Entity::destroy(host);
    MsgQueueSceneObjects queue;
    queue.requests.push_back(PendingEntity {host, {}, {}, 0, EntityType::Balloon});
    sendMessage(queue);
    scene->update();
    EXPECT_EQ(balloons, 0);
    EXPECT_TRUE(scene->pendingSpawnRequests().empty());
    EXPECT_EQ(relay.count(Msg_Add_Entity_To_Scene), 0);
}

TEST_F(GameSceneTest, ANewRunsCameraFollowsFromTheNormalThresholdAndPausesToggleFromAnySource)
{
    // A tutorial keeper raised the threshold and the run ended before it let go.
    Globals::ScrollingThreshold = 480.0f;
    Globals::_properties[Key::Threshold].setFloat(960.0f);
    loadScene(GameSceneMode::Gameplay);
    // Loading copies the normal threshold back into the property; without that the camera would
    // start to follow only at 960.
    EXPECT_EQ(Entity::readFloat(Globals::_properties, Key::Threshold), 480.0f);

    // Paused by the platform (focus lost): the controller's pause button resumes instead of pausing.
    eng::Director::getInstance()->pause();
    scene->controller().keyDown(static_cast<int>(eng::ControllerKey::ButtonX));
    // No state machine is present to act on the resume message, so the test resumes the director
    // itself before the second press.
    eng::Director::getInstance()->resume();
    EXPECT_EQ(relay.count(Msg_Resume_From_Pause), 1);
    EXPECT_EQ(relay.count(Msg_Pause), 0);
    scene->controller().keyDown(static_cast<int>(eng::ControllerKey::ButtonX));
    EXPECT_EQ(relay.count(Msg_Pause), 1);
}

TEST_F(GameSceneTest, FourGoalsPostTheirCountAndEarnFiftyGoldASecondLater)
{
    loadScene(GameSceneMode::Gameplay);
    // The manager is shared by the whole process, so banners are cleared before counting and again
    // at the end.
    UserInterfaceManager::getInstance().clearLiveNotifications();
    Message goal(Msg_Goal_Scored);
    // Five goals are sent to show that the fifth adds no banner and no second reward.
    for (int i = 0; i < 5; ++i) {
        sendMessage(goal);
    }
    const auto& banners = UserInterfaceManager::getInstance().pendingLiveNotifications();
    ASSERT_EQ(banners.size(), 4u);
    EXPECT_EQ(banners.front().text, "1/4");
    EXPECT_EQ(banners.back().text, "4/4");
    EXPECT_EQ(banners.back().icon, "football/football-goal-icon.png");
    eng::Scheduler* scheduler = eng::Director::getInstance()->getScheduler();
    scheduler->update(FrameSeconds); // a timer's first frame measures from when it was scheduled
    // 0.9 s is still short of the second; the next 0.2 s brings it to 1.1 s and fires the timer
    // once.
    scheduler->update(0.9f);
    EXPECT_EQ(relay.count(Msg_Add_Gold), 0);
    scheduler->update(0.2f);
    EXPECT_EQ(relay.count(Msg_Add_Gold), 1);
    UserInterfaceManager::getInstance().clearLiveNotifications();
}

TEST_F(GameSceneTest, TheLeaderboardSwitchHidesTheWorldAndIgnoresRequestsWhileItRuns)
{
    loadScene(GameSceneMode::MenuStart);
    const EntityId platform
        = test::nodeEntity(EntityType::StaticPlatform, EntityClass::Platform, EntityLayer::Platforms);
    scene->addEntityToScene(platform);
    // Takes the queued platform into the active entities, so that the switch finds it.
    scene->evaluateActiveEntities();
    eng::Director* director = eng::Director::getInstance();
    // The scene must be running in the director for its actions to advance with the main loop.
    director->runWithScene(static_cast<eng::Scene*>(scene->getSceneNode()));
    director->mainLoop(FrameSeconds);

    MsgWithInt type(Msg_Switch_Scores_Type, 1);
    sendMessage(type);
    EXPECT_TRUE(Entity::getBoolProperty(platform, Key::IsDisabled));
    // The hero is spared when the rest of the world is hidden.
    EXPECT_FALSE(Entity::getBoolProperty(scene->getPlayerId(), Key::IsDisabled));
    Message requested(Msg_Leaderboard_Requested);
    sendMessage(requested);
    EXPECT_EQ(relay.count(Msg_Leaderboard_Shown), 0) << "a switch is running";

    // Sixty frames make one second, enough for the switch to finish and for requests to be taken
    // again.
    for (int frame = 0; frame < 60; ++frame) {
        director->mainLoop(FrameSeconds);
    }
    EXPECT_EQ(scene->getSceneMode(), GameSceneMode::Mode2);
    sendMessage(requested);
    EXPECT_EQ(relay.count(Msg_Leaderboard_Shown), 1);
    for (int frame = 0; frame < 60; ++frame) {
        director->mainLoop(FrameSeconds);
    }
    EXPECT_EQ(scene->getSceneMode(), GameSceneMode::MenuStart) << "the theme switch that follows comes back";
    director->end();
}

// Compares a platform inside the 960 high screen with one far above it: the first fades before it
// goes, the second goes at once.
TEST_F(GameSceneTest, ErasingARunFadesWhatIsOnScreenOneAfterAnotherAndDropsTheRest)
{
    loadScene(GameSceneMode::Gameplay);
    const auto platformAt = [this](float y) {
        const EntityId id
            = test::nodeEntity(EntityType::StaticPlatform, EntityClass::Platform, EntityLayer::Platforms);
        Entity::getTransform(id)->getNode()->setPosition({320, y});
        scene->addEntityToScene(id);
        return id;
    };
    const EntityId near = platformAt(500);
    const EntityId far = platformAt(2000);
    scene->evaluateActiveEntities();
    eng::Director* director = eng::Director::getInstance();
    director->runWithScene(static_cast<eng::Scene*>(scene->getSceneNode()));
    director->mainLoop(FrameSeconds);

    MsgWithBoolReply erase(Msg_Erase_Scene);
    sendMessage(erase);
    EXPECT_FALSE(erase.reply) << "only the game-over erase answers that it animated";
    EXPECT_FALSE(Entity::isValid(far)) << "out of sight, gone at once";
    ASSERT_TRUE(Entity::isValid(near));
    // With its class cleared it no longer counts as a platform while it fades.
    EXPECT_EQ(Entity::getIntegerProperty(near, Key::Class), 0);
    const auto* fade = Entity::getComponent<GameOverOpacityComponent>(near);
    ASSERT_NE(fade, nullptr);
    EXPECT_FLOAT_EQ(fade->fadeTime, 0.0f) << "a drawn fade that advances the cascade";
    // The delay is shared by all fades, so each new one starts later than the one before; a value
    // above zero shows that this fade moved it on.
    EXPECT_GT(GameOverOpacityComponent::getTotalDelayTime(), 0.0f);
    EXPECT_EQ(Entity::getIntegerProperty(scene->getPlayerId(), Key::Class), EntityClass::Player);
    // The main loop advances the fade and the evaluation takes out what has ended, so both run
    // each frame. The limit is two seconds.
    for (int frame = 0; frame < 120 && Entity::isValid(near); ++frame) {
        director->mainLoop(FrameSeconds);
        scene->evaluateActiveEntities();
    }
    EXPECT_FALSE(Entity::isValid(near)) << "it leaves when its fade ends";
    director->end();
}

TEST_F(GameSceneTest, TheMenuStartLiftsTheLogoAwayThenLoadsAnAdAndWaitsForTheHero)
{
    // A global that outlives the fixture, so it is set back to 0 at the end of the test.
    Globals::AdsEnabled = 2;
    Globals::_properties[Key::LogoX].setFloat(320.0f);
    Globals::_properties[Key::LogoY].setFloat(700.0f);
    loadScene(GameSceneMode::MenuStart);
    // The hero waits beyond the left edge and may not move yet.
    EXPECT_EQ(heroNode()->getPositionX(), -160.0f);
    EXPECT_FALSE(Entity::getBoolProperty(scene->getPlayerId(), Key::PlayerCanMove));
    eng::Director* director = eng::Director::getInstance();
    director->runWithScene(static_cast<eng::Scene*>(scene->getSceneNode()));
    for (int frame = 0; frame < 40; ++frame) {
        director->mainLoop(FrameSeconds);
    }
    EXPECT_EQ(relay.count(Msg_Remove_Entity_From_Scene), 1);
    EXPECT_EQ(relay.count(Msg_Load_Ad), 1);
    director->end();

    // The menu world scrolls nothing until the hero has climbed to 100.
    placeHero(90.0f, 10.0f);
    // At 90 the hero climbs but is still under 100, so the scroll stays at zero.
    scene->update();
    EXPECT_EQ(scene->getScrolled(), 0.0f);
    Globals::AdsEnabled = 0;
}

TEST_F(GameSceneTest, QueriesAnswerLayersAndLeaveUnknownOrEmptyRepliesAlone)
{
    loadScene(GameSceneMode::Gameplay);
    EXPECT_EQ(getSceneLayerNode(SceneLayerIndex::World), scene->getLayerNode(SceneLayerIndex::World));
    EXPECT_NE(getSceneLayerNode(SceneLayerIndex::Topmost), nullptr);
    // There is no layer 9, so the reply must keep the null node that it was created with.
    MsgGetNode unknown(Msg_Get_Layer_Node, 9);
    sendMessage(unknown);
    EXPECT_EQ(unknown.node, nullptr);

    MsgGetLastEntity last;
    sendMessage(last);
    EXPECT_TRUE(Entity::isValid(last.entity));
    // With no entities left there is no last one, and the reply keeps its invalid id.
    scene->destroyAllEntities();
    MsgGetLastEntity none;
    sendMessage(none);
    EXPECT_FALSE(Entity::isValid(none.entity));
}

// A scene that counts how many exist, so that a leak shows as a count left over.
struct CountingScene : Scene {
    // Shared by the tests below, so each count relies on earlier machines having destroyed their
    // scenes.
    static inline int alive = 0;
    CountingScene() { ++alive; }
    ~CountingScene() override { --alive; }
    void update() override { }
    void load() override { }
    void unload() override { }
    bool isLoaded() override { return false; }
};

// Two requests before one step must leave one scene, and a late answer from the ads must not
// replace the scene that is running.
TEST(GameFSMTest, SceneRequestsReplaceEachOtherAndLateAdsAnswersKeepTheRun)
{
    GameFSM machine;
    machine.setSceneMaker(
        [](GameSceneMode) { return std::unique_ptr<Scene>(std::make_unique<CountingScene>()); });
    machine.step(FrameSeconds); // the start-up work
    MsgWithInt open(Msg_Open_Game_Scene, static_cast<std::int32_t>(GameSceneMode::MenuStart));
    sendMessage(open);
    sendMessage(open);
    machine.step(FrameSeconds);
    EXPECT_EQ(CountingScene::alive, 1);
    Scene* run = machine.getCurrentScene();
    ASSERT_NE(run, nullptr);

    Message completed(Msg_Ads_Initialization_Completed);
    sendMessage(completed);
    machine.step(FrameSeconds);
    // Comparing the pointer shows that the scene is the same one, which the count alone could not
    // tell from a replacement.
    EXPECT_EQ(machine.getCurrentScene(), run);
    EXPECT_EQ(CountingScene::alive, 1);
}

TEST(GameFSMTest, FrameTimesAverageOverTheLast31AndZeroKeepsTheFrameFactor)
{
    GameFSM machine;
    machine.setSceneMaker(
        [](GameSceneMode) { return std::unique_ptr<Scene>(std::make_unique<CountingScene>()); });
    // More frames than the window holds, so that no earlier value is left in the average.
    for (int frame = 0; frame < 40; ++frame) {
        machine.step(1.0f / 30.0f);
    }
    machine.step(0.0f);
    // Worked out from the last real frame: 1/60 divided by 1/30 is 0.5. The zero frame leaves it
    // unchanged instead of dividing by zero.
    EXPECT_FLOAT_EQ(CoreTime::frameFactor, 0.5f);
    // The window now holds thirty frames of 1/30 s and one of zero: a sum of 1 s over 31, about
    // 0.0323.
    EXPECT_NEAR(CoreTime::averageDeltaTime, 30.0f / 31.0f / 30.0f, 1e-6f);
}

TEST(GameFSMTest, DragStandsInForTheTiltAndScreensGiveTheirCoefficient)
{
    // A drag of 240 to the right gives 0.5. At that rate 600 would give 1.25, so the result is
    // held at 0.9, and likewise at -0.9 to the left.
    EXPECT_FLOAT_EQ(dragTilt(100.0f, 340.0f), 0.5f);
    EXPECT_FLOAT_EQ(dragTilt(0.0f, 600.0f), 0.9f);
    EXPECT_FLOAT_EQ(dragTilt(600.0f, 0.0f), -0.9f);
    // A ratio of 1600 to 900, about 1.78, gives 0 and 2400 to 900, about 2.67, gives 1. A zero
    // width and a square screen give 0 as well.
    EXPECT_FLOAT_EQ(deviceScreenCoefficient(900.0f, 1600.0f), 0.0f);
    EXPECT_FLOAT_EQ(deviceScreenCoefficient(900.0f, 2400.0f), 1.0f);
    EXPECT_FLOAT_EQ(deviceScreenCoefficient(0.0f, 1600.0f), 0.0f);
    EXPECT_FLOAT_EQ(deviceScreenCoefficient(1000.0f, 1000.0f), 0.0f);
}

TEST(GameFSMTest, SecondPauseIsIgnoredAndResumeOutsideARunNeedsThePlatform)
{
    GameFSM machine;
    machine.setSceneMaker(
        [](GameSceneMode) { return std::unique_ptr<Scene>(std::make_unique<CountingScene>()); });
    machine.step(FrameSeconds); // the start-up work
    MsgWithInt open(Msg_Open_Game_Scene, static_cast<std::int32_t>(GameSceneMode::MenuStart));
    sendMessage(open);
    machine.step(FrameSeconds);

    Message pause(Msg_Pause);
    sendMessage(pause);
    // Pauses do not add up: the single plain resume below undoes both.
    sendMessage(pause);
    EXPECT_TRUE(machine.isPaused());
    EXPECT_TRUE(eng::Director::getInstance()->isPaused());
    Message fromPause(Msg_Resume_From_Pause);
    sendMessage(fromPause);
    EXPECT_TRUE(machine.isPaused()) << "no game scene answers: not a run";
    Message resume(Msg_Resume);
    sendMessage(resume);
    EXPECT_FALSE(machine.isPaused());
    EXPECT_FALSE(eng::Director::getInstance()->isPaused());
}

} // namespace
} // namespace kz2
