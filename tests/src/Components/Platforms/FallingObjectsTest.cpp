/*
 * Steps falling and drifting objects one frame at a time and checks where they land: a platform
 * that falls by itself, an object that falls once its parent platform goes, and a steady drift.
 * Each test starts the motion by a message or a direct call, then advances it with performBehavior
 * or performMove. A landing message carries no position, so the hero must be placed, and
 * registered through Globals, before it is sent.
 */
#include "Components/Platforms/FallBehavior.h"
#include "Components/Platforms/ObjectMotion.h"
#include "Components/Platforms/PlatformChildObjects.h"
#include "Core/MonoNodeComponent.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Resources/SpriteComponent.h"

#include "../ObjectsFixture.h"

namespace kz2 {
namespace {

using testing::ObjectsTest;

class FallBehaviorTest : public ObjectsTest {
protected:
    void SetUp() override
    {
        ObjectsTest::SetUp();
        platform = Entity::create();
        sprite = createComponent<SpriteComponent>(platform);
        // The width of 120 puts the halfway line of the landing tests at local x 60, world x 300.
        sprite->getNode()->setContentSize({120, 36});
        sprite->getNode()->setPosition({300, 400});
        fall = createComponent<FallBehaviorComponent>(platform);
        hero = makeEntity({0, 0}, EntityClass::Player, EntityType::Player);
        Globals::setPlayerEntityId(hero);
    }
    eng::Vec2 position() const { return nodeOf(platform)->getPosition(); }
    void landAtLocalX(float x)
    {
        // Sprites are anchored at their centre: local x 0 is 60 points left of the position.
        nodeOf(hero)->setPosition({300 - 60 + x, 420});
        Message landing(Msg_Jumped_On);
        sendMessage(platform, landing);
    }

    EntityId platform;
    EntityId hero;
    SpriteComponent* sprite = nullptr;
    FallBehaviorComponent* fall = nullptr;
};

TEST_F(FallBehaviorTest, FallsUnderItsAccelerationAndSpinsAFixedRate)
{
    fall->makeFall();
    // The speed grows by 0.5 a frame from 0, and a frame moves by the mean of its old and new
    // speed: (0 + 0.5) / 2 = 0.25, then 0.75, then 1.25.
    const float drops[] = {0.25f, 0.75f, 1.25f};
    float y = 400;
    for (int frame = 0; frame < 3; ++frame) {
        fall->performBehavior();
        y -= drops[frame];
        EXPECT_FLOAT_EQ(position().y, y);
        EXPECT_FLOAT_EQ(nodeOf(platform)->getRotation(), static_cast<float>(frame + 1));
    }
    EXPECT_FLOAT_EQ(position().x, 300);
}

TEST_F(FallBehaviorTest, ADelayHoldsItUntilTheRemainderIsSpent)
{
    // Two frames leave 0.5 of the delay. The third uses that up and still falls a full first step
    // of 0.25.
    fall->setFallDelay(2.5f * testing::ReferenceFrame);
    fall->makeFall();
    fall->performBehavior();
    fall->performBehavior();
    EXPECT_FLOAT_EQ(position().y, 400);
    fall->performBehavior();
    EXPECT_FLOAT_EQ(position().y, 399.75f);
}

TEST_F(FallBehaviorTest, ALandingTiltsItAwayFromTheHerosSideOnlyWhenEnabled)
{
    fall->configure(-0.6f, 0.1f, 7);
    landAtLocalX(100);
    EXPECT_FALSE(fall->isFalling()); // jump contact not enabled

    struct Case {
        float localX;
        float driftPerFrame; // half the sideways acceleration
        float spin;
    };
    // Local 100 is right of the middle, so the platform drifts left; 10 drifts right, and the
    // exact middle, 60, goes with it. The drift is half of 0.1 because the first frame averages
    // speeds 0 and 0.1.
    for (const Case c : {Case {100, -0.05f, 7}, Case {60, 0.05f, -7}, Case {10, 0.05f, -7}}) {
        const EntityId id = Entity::create();
        createComponent<SpriteComponent>(id)->getNode()->setContentSize({120, 36});
        nodeOf(id)->setPosition({300, 400});
        auto* falling = createComponent<FallBehaviorComponent>(id);
        falling->configure(-0.6f, 0.1f, 7);
        falling->setJumpContactEnabled(true);
        nodeOf(hero)->setPosition({240 + c.localX, 420});
        Message landing(Msg_Jumped_On);
        sendMessage(id, landing);
        ASSERT_TRUE(falling->isFalling());
        falling->performBehavior();
        EXPECT_NEAR(nodeOf(id)->getPositionX(), 300 + c.driftPerFrame, 1e-4) << c.localX;
        EXPECT_FLOAT_EQ(nodeOf(id)->getRotation(), c.spin) << c.localX;

        // A second landing or knock-down changes nothing, the side included.
        nodeOf(hero)->setPosition({240 + 120 - c.localX, 420});
        // The hero now stands at the mirrored spot, local 20 for the case of 100. Were the side
        // chosen again, the spin would change sign and undo the first turn.
        sendMessage(id, landing);
        Message knock(Msg_Knock_Down);
        sendMessage(id, knock);
        falling->performBehavior();
        EXPECT_FLOAT_EQ(nodeOf(id)->getRotation(), advanceSpin(c.spin, c.spin, 1)) << c.localX;
    }
}

TEST_F(FallBehaviorTest, KeepsTheNodesOwnAngleAndStopsWithoutANode)
{
    // The 45 must not show: the fall goes on from the node's own 359.5.
    fall->setInitRotation(45);
    nodeOf(platform)->setRotation(359.5f);
    Message knock(Msg_Knock_Down);
    sendMessage(platform, knock);
    fall->performBehavior();
    // A frame may leave the angle past a full turn; the next brings it back: 360.5 + 1 - 360 =
    // 1.5.
    EXPECT_FLOAT_EQ(nodeOf(platform)->getRotation(), 360.5f);
    fall->performBehavior();
    EXPECT_FLOAT_EQ(nodeOf(platform)->getRotation(), 1.5f);

    Entity::removeComponent<SpriteComponent>(platform);
    fall->performBehavior(); // the node component is gone: nothing to move, no crash

    // This entity is given no SpriteComponent, and makeFall then does not start a fall.
    const EntityId bare = makeEntity({10, 10});
    auto* nodeless = createComponent<FallBehaviorComponent>(bare);
    nodeless->makeFall();
    EXPECT_FALSE(nodeless->isFalling());
}

class ChildObjectTest : public ObjectsTest {
protected:
    void SetUp() override
    {
        ObjectsTest::SetUp();
        platform = makeEntity({200, 300}, EntityClass::Platform, EntityType::StaticPlatform);
        spring = Entity::create();
        createComponent<MonoNodeComponent>(spring)->setNode(eng::Node::create(), false);
        nodeOf(spring)->setPosition({60, 36});
        Entity::addChild(platform, spring);
        child = createComponent<PlatformChildObjectBehaviorComponent>(spring);
    }
    void send(std::int32_t id, EntityId about)
    {
        MsgWithEntity message(id, about);
        sendMessage(spring, message);
    }

    EntityId platform;
    EntityId spring;
    PlatformChildObjectBehaviorComponent* child = nullptr;
};

TEST_F(ChildObjectTest, FallsAndSpinsOnceItsOwnPlatformGoes)
{
    const EntityId otherPlatform = makeEntity({0, 0}, EntityClass::Platform);
    const EntityId monster = makeEntity({0, 0}, EntityClass::Monster);
    // A release needs a message that names the spring's own parent, and a parent of class
    // Platform. The first three sends break at least one of these.
    send(Msg_Remove_Entity_From_Scene, otherPlatform);
    EXPECT_FALSE(child->isReleased());
    Entity::setIntegerProperty(platform, Key::Class, EntityClass::Monster);
    send(Msg_Remove_Entity_From_Scene, platform); // a parent that is no platform
    EXPECT_FALSE(child->isReleased());
    send(Msg_Rebase_Children, monster);
    EXPECT_FALSE(child->isReleased());

    Entity::setIntegerProperty(platform, Key::Class, EntityClass::Platform);
    send(Msg_Rebase_Children, platform);
    ASSERT_TRUE(child->isReleased());
    child->performBehavior();
    child->performBehavior();
    EXPECT_FLOAT_EQ(nodeOf(spring)->getPositionY(), 36 - 0.25f - 0.75f);
    EXPECT_FLOAT_EQ(nodeOf(spring)->getPositionX(), 60);
    EXPECT_FLOAT_EQ(nodeOf(spring)->getRotation(), 2);
}

TEST_F(ChildObjectTest, AHoppingObjectRisesFirstAndTurnsDownAfterThirtyFrames)
{
    child->_speedY = 15;
    send(Msg_Remove_Entity_From_Scene, platform);
    child->performBehavior();
    EXPECT_FLOAT_EQ(nodeOf(spring)->getPositionY(), 36 + 15 - 0.25f);
    float previous = nodeOf(spring)->getPositionY();
    // The first frame rose already, so the count starts at 1. Losing 0.5 a frame from 15, frame 30
    // still climbs (0.5 + 0) / 2 = 0.25 and frame 31 sinks by as much.
    int rising = 1;
    for (int frame = 0; frame < 60; ++frame) {
        child->performBehavior();
        rising += nodeOf(spring)->getPositionY() > previous ? 1 : 0;
        previous = nodeOf(spring)->getPositionY();
    }
    EXPECT_EQ(rising, 30);
}

class ContinuousMovementTest : public ObjectsTest { };

TEST_F(ContinuousMovementTest, DriftsTheSameAtAnyFrameRateAndFollowsTheScrolling)
{
    const EntityId fog = makeEntity({0, 100});
    auto* drift = createComponent<ContinuousMovementComponent>(fog);
    drift->setSpeedVector({3, 0});
    Entity::preserveTransform();
    // Each call moves the full 3 points whatever the frame length, which makes 9. Scaled by the
    // frame it would be 3 + 6 + 1.5 = 10.5.
    for (const float f : {1.0f, 2.0f, 0.5f}) {
        setFrame(f);
        drift->performMove();
    }
    EXPECT_FLOAT_EQ(nodeOf(fog)->getPositionX(), 9);
    // The drift shifts the preserved transform along with the node, so no gap opens between the
    // previous and the present place.
    EXPECT_FLOAT_EQ(Entity::getPreviousTransform(fog)->getPosition().x, 9);
    drift->moveWithOffset(-12);
    EXPECT_FLOAT_EQ(nodeOf(fog)->getPositionY(), 88);
}

} // namespace
} // namespace kz2
