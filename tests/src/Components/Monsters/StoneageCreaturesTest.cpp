#include "Components/Monsters/StoneageCreatures.h"

#include "Core/CommonPayloads.h"
#include "Core/ComponentPool.h"
#include "Core/Physics/PhysicsComponent.h"
#include "Core/SceneMessages.h"
#include "Core/System.h"
#include "Core/Vocabulary/ActionTags.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Factory/PlatformRecipes.h"
#include "Recipes/StoneageRecipes.h"
#include "kz2/ShapeNames.h"

#include "../ObjectsFixture.h"
#include "../Platforms/HeardMessages.h"
#include "../SceneObjects.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace kz2 {
namespace {

using testing::HeardMessagesComponent;
using testing::SceneObjectsTest;

constexpr float PointsPerMetre = 32.0f;
constexpr float WheelFallPerFrame = 1.0f; // metres per second that gravity 10 at scale 6 adds a frame

// The stone age's creatures from their recipes in a real physics world, frame by frame as the game
// scene runs them; the scene answers the two shake nodes.
class StoneageCreaturesTest : public SceneObjectsTest {
protected:
    void SetUp() override
    {
        SceneObjectsTest::SetUp();
        keepReports();
        test::loadBuiltShapes();
        world.makeCurrent();
        for (auto& camera : cameras) {
            camera = eng::Node::create();
            stage()->addChild(camera.get());
        }
        broadcasts.answer = [this](Message& message) {
            if (auto* query = message.id == Msg_Get_Shake_Node ? message.as<MsgGetNode>() : nullptr) {
                query->node = cameras[query->index].get();
            }
        };
    }
    void TearDown() override
    {
        for (const std::string& report : reports) {
            EXPECT_NE(report.find("no such sprite frame"), std::string::npos) << report;
        }
        scene.destroyAllEntities();
        setActivePhysicsWorld(nullptr);
        SceneObjectsTest::TearDown();
    }
    void frame()
    {
        stepScene();
        stepActions(testing::ReferenceFrame);
    }
    // A stand-in for the hero: its body's shape at `at`, moved by hand as the hero's is, hearing what it
    // is sent.
    EntityId makeHero(eng::Vec2 at)
    {
        const EntityId id = makeEntity(at, EntityClass::Player, EntityType::Player);
        createComponent<PhysicsComponent>(id)->configureForCollisions(
            shapes::playerBodyShape, CollisionType::Dynamic, false, false, false);
        createComponent<HeardMessagesComponent>(id);
        return put(id, at);
    }
    static b2Body* wheelBody(EntityId wheel)
    {
        return static_cast<PhysicsComponent*>(
            Entity::getComponent<StoneWheelComponent>(wheel)->physicsComponent.resolve())
            ->getBody();
    }
    static bool touches(EntityId wheel, EntityId other)
    {
        const auto& contacts = Entity::getComponent<StoneWheelComponent>(wheel)->contacts;
        return std::find(contacts.begin(), contacts.end(), other) != contacts.end();
    }

    eng::RefPtr<eng::Node> cameras[2];
};

// Dropped onto the hero already falling, the wheel gains one metre a second in the frame it meets it.
TEST_F(StoneageCreaturesTest, AWheelKnocksOutTheHeroOnlyWhenItFallsOnHimFasterThanFifteen)
{
    struct Case {
        float fallingAt; // metres per second before the frame
        int knockOuts;
    };
    for (const Case& c : {Case {-13.9f, 0}, Case {-14.1f, 1}, Case {-20.0f, 1}}) {
        const EntityId hero = makeHero({320, 300});
        const EntityId wheel = put(createStoneWheel(), {320, 330});
        wheelBody(wheel)->SetLinearVelocity({0, c.fallingAt});
        frame();
        EXPECT_NEAR(wheelBody(wheel)->GetLinearVelocity().y, c.fallingAt - WheelFallPerFrame, 1e-3);
        EXPECT_EQ(
            Entity::getComponent<HeardMessagesComponent>(hero)->count(Msg_Knock_Out_Player), c.knockOuts)
            << c.fallingAt;
        scene.destroyAllEntities();
    }
}

// The collision pass reports touching contacts only, never their end: a wheel that forgot a toucher
// only at an end would grind once per toucher for the rest of its life.
TEST_F(StoneageCreaturesTest, AWheelForgetsWhatNoLongerTouchesItSoItsNextTouchGrindsAgain)
{
    put(createStaticPlatform(), {320, 200});
    const EntityId wheel = put(createStoneWheel(), {320, 250});
    for (int i = 0; i < 60; ++i) {
        frame();
    }
    ASSERT_NEAR(wheelBody(wheel)->GetLinearVelocity().y, 0, 0.05) << "it rests on the slab";
    const float restingY = nodeOf(wheel)->getPositionY();

    const EntityId hero = makeHero({320, restingY});
    frame();
    EXPECT_TRUE(touches(wheel, hero));
    nodeOf(hero)->setPosition({100, 600});
    frame();
    frame();
    EXPECT_FALSE(touches(wheel, hero)) << "the slab's next contact finds the hero gone";
    nodeOf(hero)->setPosition({320, restingY});
    frame();
    EXPECT_TRUE(touches(wheel, hero)) << "a new touch";
    EXPECT_EQ(Entity::getComponent<HeardMessagesComponent>(hero)->count(Msg_Knock_Out_Player), 0)
        << "a resting wheel harms nobody";
}

// Each frame of contact the triceratops spins the wheel by an angular impulse of 5 away from itself:
// 5 over the wheel's inertia (a disc of 34 points at density 1) is 2.498 radians a second a frame.
TEST_F(StoneageCreaturesTest, ATriceratopsSpinsAWheelToRollAwayFromIt)
{
    const float radius = 34.0f / PointsPerMetre;
    const float mass = 3.14159265f * radius * radius;
    const float spinPerFrame = 5.0f / (0.5f * mass * radius * radius);
    struct Case {
        float pusherX;
        float sign; // of the spin: negative rolls right
    };
    for (const Case& c : {Case {280, -1}, Case {320, 1}, Case {360, 1}}) {
        setActivePhysicsWorld(nullptr);
        world.makeCurrent();
        world.getWorld().SetGravity({0, 0});
        const EntityId wheel = put(createStoneWheel(), {320, 400});
        const EntityId pusher = makeEntity({c.pusherX, 400}, EntityClass::Monster, EntityType::Triceratop);
        createComponent<PhysicsComponent>(pusher)->configureForCollisions(
            shapes::triceratopsHeadShape, CollisionType::Kinematic, false, false, false);
        put(pusher, {c.pusherX, 400});
        frame();
        EXPECT_NEAR(wheelBody(wheel)->GetAngularVelocity(), c.sign * spinPerFrame, 1e-2) << c.pusherX;
        frame();
        EXPECT_NEAR(wheelBody(wheel)->GetAngularVelocity(), 2 * c.sign * spinPerFrame, 2e-2)
            << "again in every frame of contact";
        scene.destroyAllEntities();
        world.getWorld().SetGravity({0, -10});
    }
}

// The stomps come 48 timeline frames apart at 0.95 of the timeline's speed; each shakes both cameras,
// the second the other way round, unless the T-rex stands free or the run has ended.
TEST_F(StoneageCreaturesTest, ATRexStompShakesBothCamerasAndTheStaticOneShakesNothing)
{
    const EntityId onPlatform = put(createTRexOnStaticPlatform(), {320, 300});
    const EntityId trex = Entity::getChildren(onPlatform)[0];
    auto* stomps = Entity::getComponent<TRexShakeComponent>(trex);
    ASSERT_NE(stomps, nullptr);
    ASSERT_NE(stomps->getTimeline(), nullptr);
    EXPECT_TRUE(stomps->getTimeline()->isLooping());
    int shakes = 0;
    bool shaking = false;
    for (int i = 0; i < 220; ++i) {
        frame();
        const bool now = cameras[0]->getActionByTag(scareShakeActionTag) != nullptr;
        shakes += now && !shaking;
        shaking = now;
        if (now) {
            EXPECT_NE(cameras[1]->getActionByTag(scareShakeActionTag), nullptr) << "both shake at once";
        }
    }
    // Frames 24, 72, 120 and 168 of a 96-frame loop, slowed to 0.95: four stomps in 220 frames.
    EXPECT_EQ(shakes, 4);

    MsgWithEntity ended(Msg_Fall_To_Menu_Started, trex);
    sendMessage(trex, ended);
    EXPECT_FALSE(stomps->shakesScreen);
    for (int i = 0; i < 120; ++i) {
        frame();
        EXPECT_EQ(cameras[0]->getActionByTag(scareShakeActionTag), nullptr) << "no shake once the run ended";
    }
    scene.destroyAllEntities();

    const EntityId alone = put(createStaticTRex(), {320, 300});
    EXPECT_FALSE(Entity::getComponent<TRexShakeComponent>(alone)->shakesScreen);
    EXPECT_EQ(nodeOf(alone)->getPosition(), (eng::Vec2 {320, 300})) << "a static T-rex does not step aside";
    for (int i = 0; i < 120; ++i) {
        frame();
        EXPECT_EQ(cameras[0]->getActionByTag(scareShakeActionTag), nullptr);
    }
}

// A triceratops walks once toward the screen's middle, 55 points over 2.5 s, then stands idle.
TEST_F(StoneageCreaturesTest, ATriceratopsWalksOnceTowardTheMiddleAndThenIdles)
{
    struct Case {
        float platformX;
        float facing;
    };
    for (const Case& c : {Case {120, 1}, Case {520, -1}}) {
        const EntityId platform = put(createTriceratopOnPlatform(), {c.platformX, 300});
        const EntityId triceratops = Entity::getChildren(platform)[0];
        eng::Node* creature = nodeOf(triceratops);
        const float placedX = 0.0f; // where its scene stands it on its platform
        EXPECT_FLOAT_EQ(creature->getScaleX(), c.facing) << c.platformX;
        EXPECT_FLOAT_EQ(creature->getPositionX(), placedX + 65 - 20 * c.facing) << c.platformX;
        const auto* walk = Entity::getComponent<TriceratopWalkComponent>(triceratops);
        frame();
        EXPECT_TRUE(walk->isWalking);
        for (int i = 0; i < 160; ++i) {
            frame();
        }
        EXPECT_FALSE(walk->isWalking);
        EXPECT_NEAR(creature->getPositionX(), placedX + 65 - 20 * c.facing + 55 * c.facing, 0.5)
            << c.platformX;
        EXPECT_EQ(walk->walkSoundId, AudioManager::INVALID_SOUND_ID) << "its walking loop ends with the walk";
        scene.destroyAllEntities();
    }
}

// The turtle steps onto its ledge and loops its two clips for as long as it lives.
TEST_F(StoneageCreaturesTest, ATurtleLoopsInAndOutOfItsShell)
{
    const EntityId platform = put(createTurtleOnPlatform(), {320, 300});
    const EntityId turtle = Entity::getChildren(platform)[0];
    EXPECT_EQ(nodeOf(turtle)->getPosition(), (eng::Vec2 {60, 30}));
    const eng::Timeline* timeline = Entity::getComponent<TurtleWakeComponent>(turtle)->getTimeline();
    ASSERT_NE(timeline, nullptr);
    int wraps = 0;
    int previous = timeline->getCurrentFrame();
    for (int i = 0; i < 600; ++i) {
        frame();
        wraps += timeline->getCurrentFrame() < previous;
        previous = timeline->getCurrentFrame();
    }
    EXPECT_TRUE(timeline->isPlaying());
    EXPECT_EQ(wraps, 2) << "270 frames a loop";
}

} // namespace
} // namespace kz2
