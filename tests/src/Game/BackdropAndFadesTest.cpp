/*
 * Drives the scrolling background, the music, the camera effects and the fades and slides of game
 * objects by putting components on entities in a running scene. The shared fixture is also the
 * other end of the message channel: it records the requests to add and remove entities and answers
 * the query for the node to shake. A typical test places a node, sets the component's fields,
 * calls awake() and steps a fixed clock, then checks the node and the recorded messages. Fields
 * have to be set before awake(), which acts on them. The startup and game-over delay totals are
 * static, so the tests that measure them reset them first.
 */
#include "../BuiltContent.h"
#include "BackgroundLayers.h"
#include "Game/BackgroundMusic.h"
#include "Game/BackgroundScroller.h"
#include "Game/CameraZoomingEffectComponent.h"
#include "Game/GameOverFadeComponents.h"
#include "Game/StartupAnimationComponents.h"

#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "EngineExt/NodeHelpers.h"
#include "Factory/PlatformRecipes.h"

#include "Base/Random.h"
#include "Base/Report.h"
#include "Core/CommonPayloads.h"
#include "Core/ComponentPool.h"
#include "Core/Entity.h"
#include "Core/MonoNodeComponent.h"
#include "Core/NotificationCenter.h"
#include "Files/FileUtils.h"
#include "Render/Sprite.h"
#include "Scene/Director.h"
#include "Scene/Node.h"
#include "Scene/Scene.h"

#include <gtest/gtest.h>
#include <optional>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace kz2 {
namespace {

// Converts the frame counts below to time: 6 frames are 0.1 s, and step(20) is a third of a
// second, enough for an action of 0.2 s to end.
constexpr float FrameSeconds = 1.0f / 60.0f;

// Counts the wake-ups that an animation sends its entity.
struct ShownProbe : ComponentType<ShownProbe, "BackdropShownProbe"> {
    void handleMessage(Message& message) override { shown += message.id == Msg_Entity_Shown ? 1 : 0; }
    int shown = 0;
};

TEST(BackdropMathTest, TheGridWrapsByTheVisibleHeightAndRisesPastItsThreshold)
{
    // The first two arguments are added and the sum wraps by the third with its sign kept: 500 +
    // 500 = 1000 leaves 40, and -1000 leaves -40, not 920.
    EXPECT_FLOAT_EQ(wrappedScrollOffset(0, 500, 960), 500);
    EXPECT_FLOAT_EQ(wrappedScrollOffset(500, 500, 960), 40);
    EXPECT_FLOAT_EQ(wrappedScrollOffset(0, -1000, 960), -40);
    struct Case {
        float v;
        std::uint8_t opacity;
    };
    // Threshold 180 of 255 with alpha 25 keeps the grid clear up to 17.6.
    for (const Case c : {Case {0, 0}, Case {17.6f, 0}, Case {20, 8}, Case {25, 25}}) {
        // Beyond the clear part the opacity climbs to the full alpha over what is left of the
        // range: at 20 that is (20 - 17.65) / (25 - 17.65) * 25 = 8.
        EXPECT_EQ(gridRiseOpacity(c.v, 25, 180), c.opacity) << c.v;
    }
    // With a threshold of 0 there is no clear part, so the value comes through unchanged.
    EXPECT_EQ(gridRiseOpacity(100, 200, 0), 100);
}

TEST(MenuAreasTest, FreeStretchesDependOnWhichButtonBandsAHeightCrosses)
{
    struct Case {
        float y;
        std::vector<std::pair<float, float>> free;
    };
    // An empty list means that no stretch is free. At 300 only two slits one point wide remain,
    // and the stretches mirror each other about x 320.
    const Case cases[] = {
        {300, {{57, 58}, {582, 583}}}, // the middle area only
        {50, {{197, 443}}}, // both lower areas
        {150, {}}, // all three
        {700, {{57, 583}}}, // above every area
    };
    for (const Case& c : cases) {
        std::vector<std::pair<float, float>> got;
        for (const FreeInterval& interval : freeIntervalsAtHeight(c.y)) {
            got.emplace_back(interval.from, interval.to);
        }
        // Vectors compare element by element, so the stretches must also come in order, the left
        // one first.
        EXPECT_EQ(got, c.free) << c.y;
    }
}

// Entities with nodes in a running scene on a stepped clock, and the broadcasts they send.
class BackdropAndFadesTest : public ::testing::Test, public MessageHandler {
protected:
    void SetUp() override
    {
        // Any text that the engine reports from here on fails the running test.
        _previousSink = eng::setReportSink([](std::string_view text) { ADD_FAILURE() << text; });
        // The expected positions and wraps below are worked out for this view of 640 by 960.
        eng::Director::getInstance()->setFrameSize({640, 960});
        eng::Director::getInstance()->setDesignResolutionSize({640, 960});
        setGlobalNotificationCenter(&center);
        center.registerHandler(this);
        stage = eng::Scene::create();
        eng::Director::getInstance()->runWithScene(stage.get());
        step(1);
    }
    void TearDown() override
    {
        // Unregistering first keeps messages sent during the cleanup out of the records. The
        // report sink is put back last, so that a report raised while entities, director and
        // pooled objects go away still fails the test.
        center.unregisterHandler(this);
        setGlobalNotificationCenter(nullptr);
        Entity::clear();
        eng::Director::getInstance()->end();
        eng::AutoreleasePool::instance().drain();
        eng::setReportSink(_previousSink);
    }
    void handleMessage(Message& message) override
    {
        if (const auto* removal = message.as<MsgWithEntity>();
            removal && message.id == Msg_Remove_Entity_From_Scene) {
            // Kept in order of arrival, which the checks for children leaving before their parent
            // depend on.
            removed.push_back(removal->entity);
        }
        if (const auto* addition = message.as<MsgWithEntity>();
            addition && message.id == Msg_Add_Entity_To_Scene) {
            added.push_back(addition->entity);
        }
        if (auto* query = message.as<MsgGetNode>(); query && message.id == Msg_Get_Shake_Node) {
            // The answer travels back inside the message. While shakeNode is null, the asker gets
            // no node.
            query->node = shakeNode;
        }
        // A delayed message wraps another one. The inner message's id is not looked at, so any
        // delayed payload that names an entity is recorded here.
        if (const auto* delayed = message.as<MsgDelayed>()) {
            if (const auto* inner = delayed->message->as<MsgWithEntity>()) {
                delayedRemovals.push_back(inner->entity);
            }
        }
    }
    static void step(int frames)
    {
        for (int frame = 0; frame < frames; ++frame) {
            // The frame length is passed in instead of measured, so a count of frames covers the
            // same stretch of time on a slow machine.
            eng::Director::getInstance()->mainLoop(FrameSeconds);
        }
    }
    EntityId entityWithNode(eng::Node* node, eng::Vec2 position = {})
    {
        const EntityId id = Entity::create();
        createComponent<MonoNodeComponent>(id)->setNode(node, false);
        // The position must be set before a slide component wakes, because the slide takes the
        // place where it finds the node as the one to arrive at or leave from.
        node->setPosition(position);
        stage->addChild(node);
        return id;
    }

    NotificationCenter center;
    eng::RefPtr<eng::Scene> stage;
    std::vector<EntityId> removed;
    std::vector<EntityId> added;
    std::vector<EntityId> delayedRemovals;
    eng::Node* shakeNode = nullptr; // the scene's answer to the shake-node query

private:
    eng::ReportSink _previousSink;
};

class BackgroundScrollerTest : public BackdropAndFadesTest {
protected:
    void SetUp() override
    {
        BackdropAndFadesTest::SetUp();
        // Needed before the layers are made, since the grid's texture is loaded from the built
        // content and makeBackgroundLayers gives null without it.
        content.emplace();
        eng::Node* root = test::makeBackgroundLayers();
        // A fatal failure in SetUp skips the test body, but TearDown still runs.
        ASSERT_NE(root, nullptr) << "the tests read the built content";
        background = entityWithNode(root);
        scroller().awake();
    }
    void TearDown() override
    {
        BackdropAndFadesTest::TearDown();
        content.reset();
    }
    // Creates the component on the first call, which SetUp makes, and looks it up afterwards. Test
    // bodies therefore get the scroller that has already been woken.
    BackgroundScrollerComponent& scroller()
    {
        if (!Entity::getComponent<BackgroundScrollerComponent>(background)) {
            createComponent<BackgroundScrollerComponent>(background);
        }
        return *Entity::getComponent<BackgroundScrollerComponent>(background);
    }
    eng::Node* layer(const char* name) const
    {
        return Entity::getTransform(background)->getNode()->getChildByName(name);
    }

    EntityId background;
    std::optional<test::ContentSearchPath> content;
};

TEST_F(BackgroundScrollerTest, OnlyTheGridMovesAndOnlyOnceItsLayersAreBound)
{
    // makeBackgroundLayers hides nothing itself; this starting state, with only the classic layer
    // showing, is there once the scroller has woken.
    EXPECT_TRUE(layer("classicNode")->isVisible());
    EXPECT_FALSE(layer("gridNode")->isVisible());
    EXPECT_FALSE(layer("detailsNode")->isVisible());
    auto* grid = static_cast<eng::Sprite*>(layer("gridNode"));
    const eng::Size size = grid->getContentSize();
    // The v coordinate at the quad's top left corner tells where the sprite's window into the
    // texture begins, so scrolling shows here and not in the node's position.
    const float v = grid->getQuad().tl.v;
    scroller().moveWithOffset(500);
    EXPECT_NE(grid->getQuad().tl.v, v) << "the pattern moved";
    scroller().moveWithOffset(500);
    // Two moves of 500 make 1000, which wraps at the view's height of 960 to 40.
    EXPECT_FLOAT_EQ(scroller().getScrollOffset(), 40);
    EXPECT_EQ(grid->getContentSize(), size) << "only the window into the texture moves";
    EXPECT_EQ(layer("classicNode")->getPosition(), eng::Vec2 {});

    // This entity has no node and so no layers to bind. Its scroller ignores the move, and the
    // offset stays 0 instead of becoming 100.
    const EntityId bare = Entity::create();
    auto* unbound = createComponent<BackgroundScrollerComponent>(bare);
    unbound->awake();
    unbound->moveWithOffset(100);
    EXPECT_FALSE(unbound->areNodesFound());
    EXPECT_FLOAT_EQ(unbound->getScrollOffset(), 0);
}

TEST_F(BackgroundScrollerTest, AClassicAndDetailsTransitionCallsBackBeforeHidingTheGrid)
{
    // Brings the grid in first, so that the next transition has a visible grid to hide. The
    // callback may be null.
    scroller().transiteTo(1, 0.2f, {10, 20, 30, 25}, 0, nullptr);
    step(20);
    ASSERT_TRUE(layer("gridNode")->isVisible());
    ASSERT_FALSE(layer("classicNode")->isVisible());
    bool gridVisibleAtCallback = false;
    int calls = 0;
    scroller().transiteTo(2, 0.2f, {200, 100, 50, 180}, 0, [&] {
        ++calls;
        // Sampled while the callback runs: after the steps the grid is hidden in any case, and the
        // order could no longer be told.
        gridVisibleAtCallback = layer("gridNode")->isVisible();
    });
    step(20);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(gridVisibleAtCallback);
    EXPECT_FALSE(layer("gridNode")->isVisible());
    EXPECT_FALSE(layer("layerColorNode")->isVisible());
    EXPECT_TRUE(layer("detailsNode")->isVisible());
    EXPECT_EQ(layer("detailsNode")->getOpacity(), 255);
    // The colour's fourth part ends up as the classic layer's opacity and its first three as the
    // layer's tint.
    EXPECT_EQ(layer("classicNode")->getOpacity(), 180);
    EXPECT_EQ(layer("classicNode")->getColor(), (eng::Color3B {200, 100, 50}));
}

TEST_F(BackgroundScrollerTest, ANewTransitionCutsOffTheRunningOneAndItsCallback)
{
    int first = 0;
    int second = 0;
    scroller().transiteTo(3, 0.5f, {255, 255, 255, 200}, 180, [&] { ++first; });
    step(5);
    scroller().transiteTo(0, 0.2f, {255, 255, 255, 255}, 0, [&] { ++second; });
    // The first transition lasts 30 frames and was cut after 5. These 40 would have let it finish,
    // so a count of 0 means cancelled, not late.
    step(40);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_FALSE(layer("gridNode")->isVisible());
    EXPECT_FALSE(layer("detailsNode")->isVisible());
    EXPECT_TRUE(layer("classicNode")->isVisible());
    scroller().transiteTo(7, 0.2f, {}, 0, [&] { ++second; });
    step(20);
    EXPECT_EQ(second, 1) << "a state outside 0..3 only cuts off";
}

TEST_F(BackdropAndFadesTest, MusicVolumeIsClampedAndStoppingWhileSilentStillRemovesTheEntity)
{
    const EntityId id = Entity::create();
    auto* music = createComponent<BackgroundMusicComponent>(id);
    struct Case {
        float in;
        float stored;
    };
    // NaN compares false with everything and can slip through a clamp made of comparisons, so it
    // has a case of its own and must be stored as 0.
    for (const Case c : {Case {1.5f, 1}, Case {-1, 0}, Case {0.4f, 0.4f}, Case {std::nanf(""), 0}}) {
        music->setEffectVolume(c.in);
        EXPECT_FLOAT_EQ(music->getVolume(), c.stored) << c.in;
    }
    Message stop(Msg_Stop_Background_Music);
    // Nothing is playing, so no sound's end can trigger the removal; the stop message itself has
    // to lead to it, wrapped in a delayed message.
    sendMessage(id, stop);
    EXPECT_EQ(music->getSoundId(), AudioManager::INVALID_SOUND_ID);
    EXPECT_EQ(delayedRemovals, (std::vector<EntityId> {id}));
    EXPECT_TRUE(removed.empty()) << "the removal waits for the next frame";
}

TEST_F(BackdropAndFadesTest, StartupFadesStartEachWhenThePreviousIsHalfWayThrough)
{
    StartupOpacityComponent::resetTotalDelayTime();
    std::vector<float> delays;
    float total = 0;
    for (int i = 0; i < 3; ++i) {
        const EntityId id = entityWithNode(eng::Node::create());
        auto* fade = createComponent<StartupOpacityComponent>(id);
        // Read before awake(): the delay is already set from the total that the earlier fades
        // left, and awake() then adds this fade's share.
        delays.push_back(fade->delay);
        const float before = StartupOpacityComponent::getTotalDelayTime();
        fade->awake();
        // awake() adds half of the fade's time, so doubling the growth gives the time back: a fade
        // of 0.12 s raises the total by 0.06.
        total += 2.0f * (StartupOpacityComponent::getTotalDelayTime() - before);
        EXPECT_EQ(Entity::getTransform(id)->getNode()->getOpacity(), 0);
    }
    EXPECT_FLOAT_EQ(delays[0], 0);
    EXPECT_GE(delays[1], 0.05f);
    EXPECT_LT(delays[1], 0.1f);
    EXPECT_GT(delays[2], delays[1]);
    EXPECT_NEAR(StartupOpacityComponent::getTotalDelayTime(), total / 2.0f, 1e-5f);
    // Three fades of at least 0.1 s and under 0.2 s each. Half of one such fade gives the bounds
    // of 0.05 and 0.1 on the second delay.
    EXPECT_GE(total, 0.3f);
    EXPECT_LT(total, 0.6f);
}

TEST_F(BackdropAndFadesTest, ASlideInStartsFromTheNearerSideOnceAndASlideOutStopsIt)
{
    const EntityId id = entityWithNode(eng::Node::create(), {100, 300});
    auto* slide = createComponent<StartupMovingComponent>(id);
    slide->awake();
    eng::Node* node = Entity::getTransform(id)->getNode();
    EXPECT_FLOAT_EQ(StartupMovingComponent::startOffset, 520);
    // x 100 lies left of the middle, so the node starts off the left side: 100 - 520 = -420.
    EXPECT_FLOAT_EQ(node->getPositionX(), -420);
    step(3);
    const float x = node->getPositionX();
    slide->awake();
    EXPECT_FLOAT_EQ(node->getPositionX(), x) << "a second slide in starts nothing";
    // The same component is turned round and woken again. The slide in must stop here, or two
    // moves would drive the node's x at once.
    slide->moveIn = false;
    slide->awake();
    EXPECT_EQ(node->getNumberOfRunningActionsByTag(StartupMovingComponent::MoveInTag), 0u);
    step(90);
    EXPECT_EQ(removed, (std::vector<EntityId> {id}));
}

TEST_F(BackdropAndFadesTest, GameOverFadesCascadeByAQuarterAndFixedOnesDoNotPushLaterOnes)
{
    GameOverOpacityComponent::resetTotalDelayTime();
    std::vector<EntityId> ids;
    for (int i = 0; i < 3; ++i) {
        ids.push_back(entityWithNode(eng::Node::create()));
        createComponent<GameOverOpacityComponent>(ids.back())->awake();
    }
    const float cascade = GameOverOpacityComponent::getTotalDelayTime();
    // Each fade adds a quarter of its time, which is at least 0.1 s and under 0.2 s: from 3 *
    // 0.025 = 0.075 up to 3 * 0.05 = 0.15.
    EXPECT_GE(cascade, 0.075f);
    EXPECT_LT(cascade, 0.15f);
    const EntityId fixed = entityWithNode(eng::Node::create());
    auto* fade = createComponent<GameOverOpacityComponent>(fixed);
    // A time set before awake() makes this a fixed fade, which leaves the running total alone.
    fade->fadeTime = 0.15f;
    fade->awake();
    EXPECT_FLOAT_EQ(GameOverOpacityComponent::getTotalDelayTime(), cascade);
    step(40);
    ids.push_back(fixed);
    // The fades may end in any order, so only the set is compared. This form also compares
    // lengths, so a missing or repeated removal fails.
    EXPECT_TRUE(std::is_permutation(removed.begin(), removed.end(), ids.begin(), ids.end()));

    removed.clear();
    const EntityId nodeless = Entity::create();
    const EntityId child = Entity::create();
    Entity::addChild(nodeless, child);
    // With no node to fade, the removals must be sent from within awake(): no frame is stepped
    // before the check.
    createComponent<GameOverOpacityComponent>(nodeless)->awake();
    EXPECT_EQ(removed, (std::vector<EntityId> {child, nodeless})) << "at once, children first";
}

TEST_F(BackdropAndFadesTest, AFaderOutLeavesItsObjectTransparentInTheScene)
{
    const EntityId id = entityWithNode(eng::Node::create());
    auto* fader = createComponent<ObjectFaderComponent>(id);
    fader->fadeIn = false;
    fader->fadeTime = 0.2f;
    fader->awake();
    step(20);
    EXPECT_EQ(Entity::getTransform(id)->getNode()->getOpacity(), 0);
    // Unlike the game-over fade, this one does not ask for its entity's removal when it ends.
    EXPECT_TRUE(removed.empty());
}

TEST_F(BackdropAndFadesTest, ResettingAStartupFadeShowsTheObjectAtOnceUnlessHidden)
{
    for (const bool hidden : {false, true}) {
        const EntityId id = entityWithNode(eng::Node::create());
        auto* probe = createComponent<ShownProbe>(id);
        auto* fade = createComponent<StartupOpacityComponent>(id);
        fade->hidden = hidden;
        // With 5 s to wait and no frame stepped, the fade cannot have begun, so the full opacity
        // comes from resetAction() alone.
        fade->delay = 5;
        fade->awake();
        fade->resetAction();
        eng::Node* node = Entity::getTransform(id)->getNode();
        EXPECT_EQ(node->getOpacity(), 255);
        EXPECT_EQ(node->getNumberOfRunningActionsByTag(StartupOpacityComponent::ActionTag), 0u);
        // Being hidden holds back only the wake-up message; the opacity returns to 255 in both
        // cases.
        EXPECT_EQ(probe->shown, hidden ? 0 : 1) << hidden;
    }
}

TEST_F(BackdropAndFadesTest, CarouselSlidesTakeLongerFromTheLeftAndTheWayOutRemovesChildrenFirst)
{
    // At x 320 on a 640-point view the edge share is 0.5: 0.45 s from the right, 0.55 s from the left.
    struct Case {
        bool fromRight;
        float start;
    };
    for (const Case c : {Case {true, 1000}, Case {false, -360}}) {
        const EntityId id = entityWithNode(eng::Node::create(), {320, 200});
        auto* probe = createComponent<ShownProbe>(id);
        auto* slide = createComponent<MovingInCarouselComponent>(id);
        slide->fromRight = c.fromRight;
        slide->awake();
        eng::Node* node = Entity::getTransform(id)->getNode();
        // Both slides start 680 points from their goal: 320 + 680 = 1000 and 320 - 680 = -360.
        EXPECT_FLOAT_EQ(node->getPositionX(), c.start);
        step(30); // 0.5 s
        // 0.5 s lies between the two durations, so only the slide from the right has arrived and
        // sent its message.
        EXPECT_EQ(probe->shown, c.fromRight ? 1 : 0) << c.fromRight;
        step(6);
        EXPECT_EQ(probe->shown, 1);
        EXPECT_FLOAT_EQ(node->getPositionX(), 320);
        EXPECT_FLOAT_EQ(node->getPositionY(), 200);
    }

    // At x 100 the share is 0.84375: out to the left in 0.416 s, to the right in 0.484 s.
    for (const bool fromRight : {true, false}) {
        // The share is 1 - 100 / 640 = 0.84375. The record is emptied because the fixture keeps
        // adding to it across both rounds.
        removed.clear();
        const EntityId id = entityWithNode(eng::Node::create(), {100, 200});
        const EntityId child = Entity::create();
        Entity::addChild(id, child);
        createComponent<MovingOutCarouselComponent>(id)->fromRight = fromRight;
        Entity::getComponent<MovingOutCarouselComponent>(id)->awake();
        // 26 frames are 0.433 s, past the shorter way out but short of the longer one; the 32 in
        // all, 0.533 s, cover both.
        step(26);
        EXPECT_EQ(removed.empty(), !fromRight) << fromRight;
        step(6);
        EXPECT_EQ(removed, (std::vector<EntityId> {child, id}));
        // On the way out fromRight sends the node left, to 100 - 680 = -580; otherwise it goes
        // right, to 100 + 680 = 780.
        EXPECT_FLOAT_EQ(Entity::getTransform(id)->getNode()->getPositionX(), fromRight ? -580 : 780);
    }
}

TEST_F(BackdropAndFadesTest, AThemeChangerSwapsClassicObjectsForFreshOnesAndLeavesOthers)
{
    test::ContentSearchPath content;
    ASSERT_TRUE(test::loadBuiltSheet());
    test::loadBuiltShapes();

    const EntityId platform = createStaticPlatform();
    eng::Node* old = getEntityRootNode(platform);
    stage->addChild(old);
    old->setPosition({200, 400});
    auto* changer = createComponent<ObjectThemeChangerComponent>(platform);
    changer->delay = 0.1f;
    changer->awake();
    // The opacity found on waking matters for the swap: the platform set to 10 further down gets
    // no replacement.
    EXPECT_EQ(changer->opacitySeen, 255);
    ASSERT_EQ(added.size(), 1u);
    // The replacement is announced within awake(), before any frame passes, with the old object's
    // type and position. The fixture only records the request and does not put the new node on the
    // stage.
    const EntityId fresh = added[0];
    EXPECT_EQ(Entity::getIntegerProperty(fresh, Key::Type), EntityType::StaticPlatform);
    EXPECT_EQ(Entity::getTransform(fresh)->getNode()->getPosition(), eng::Vec2(200, 400));
    EXPECT_FLOAT_EQ(Entity::getComponent<StartupOpacityComponent>(fresh)->delay, 0.3f);
    step(20);
    EXPECT_EQ(removed, (std::vector<EntityId> {platform}));
    EXPECT_EQ(old->getOpacity(), 0);

    // A faint object, or one of another kind, is left as it is.
    removed.clear();
    const EntityId faint = createStaticPlatform();
    getEntityRootNode(faint)->setOpacity(10);
    createComponent<ObjectThemeChangerComponent>(faint)->awake();
    const EntityId other = entityWithNode(eng::Node::create());
    Entity::setIntegerProperty(other, Key::Type, EntityType::MovingPlatform);
    createComponent<ObjectThemeChangerComponent>(other)->awake();
    step(30);
    // Still only the replacement from the first part. The faint platform causes no message at all,
    // while the moving platform gets no successor but does fade out and ask for removal.
    EXPECT_EQ(added.size(), 1u);
    EXPECT_EQ(removed, (std::vector<EntityId> {other})) << "only the changed one fades out and leaves";
}

TEST_F(BackdropAndFadesTest, CameraPulsesAndShakesReplaceTheirOwnKindAndEndWhereTheyStarted)
{
    auto* unanswered = createComponent<CameraZoomingEffectComponent>(Entity::create());
    unanswered->awake();
    unanswered->startCameraShake(0.3f); // no node to shake: nothing happens

    eng::Node* camera = eng::Node::create();
    stage->addChild(camera);
    camera->setPosition({10, 20});
    // Has to be set before the effect wakes, since awake() is when it asks for its target node.
    shakeNode = camera;
    auto* effect = createComponent<CameraZoomingEffectComponent>(Entity::create());
    effect->awake();
    ASSERT_EQ(effect->getTargetNode(), camera);
    effect->startCameraShake(0.3f);
    step(6);
    // A new shake cuts the running one off and moves on from wherever that one had got to.
    const float cutAt = camera->getPositionY();
    effect->startCameraShake(0.3f);
    effect->startCameraPulse();
    // Shake and pulse run under separate tags, so starting one replaces only an earlier action of
    // its own kind and both can run together.
    EXPECT_EQ(camera->getNumberOfRunningActionsByTag(CameraZoomingEffectComponent::shakingTag), 1u);
    EXPECT_EQ(camera->getNumberOfRunningActionsByTag(CameraZoomingEffectComponent::zoomingTag), 1u);
    step(40); // the shake's two legs
    EXPECT_EQ(camera->getNumberOfRunningActionsByTag(CameraZoomingEffectComponent::shakingTag), 0u);
    // The second shake returns to the height at which it was started, cutAt, and not to the 20
    // that the camera was first placed at.
    EXPECT_NEAR(camera->getPositionY(), cutAt, 1e-3) << "back where it began";
    // With the 40 frames before, the pulse has had 220 frames, about 3.67 s, which covers its 3.5
    // s.
    step(180); // the pulse's two legs of 1.75 s
    EXPECT_EQ(camera->getNumberOfRunningActions(), 0u);
    EXPECT_NEAR(camera->getScale(), 1.0f, 1e-4);
    shakeNode = nullptr;
}

} // namespace
} // namespace kz2
