/*
 * Follows a thrown ball's hoop collision bit from the throw to its fall, and checks who is told
 * when the ball is released. The tests call performBehavior and release directly and set the
 * velocity by hand, so each step of the ball's state is reached without simulating a flight.
 * Results are read from the Box2D fixture's filter and from the messages counted on the forward.
 */
#include "Components/Player/ProjectileBehaviorComponents.h"

#include "../ObjectsFixture.h"
#include "../Platforms/HeardMessages.h"
#include "Core/CommonPayloads.h"
#include "Core/ComponentPool.h"
#include "Core/Physics/PhysicsComponent.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "kz2/ShapeNames.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

namespace kz2 {
namespace {

using testing::HeardMessagesComponent;
using testing::ObjectsTest;
using Ball = BasketballProjectileBehaviorComponent;

// A ball with a body in a physics world, thrown by a forward that hears what becomes of it.
class BasketballProjectileTest : public ObjectsTest {
protected:
    void SetUp() override
    {
        ObjectsTest::SetUp();
        test::loadBuiltShapes();
        world.makeCurrent();
        forward = makeEntity({100, 100});
        // The id is kept instead of the pointer, and destroyedHeard looks the component up again
        // at each call.
        heard = createComponent<HeardMessagesComponent>(forward)->getComponentId();
    }
    void TearDown() override
    {
        scene.destroyAllEntities();
        setActivePhysicsWorld(nullptr);
        ObjectsTest::TearDown();
    }
    EntityId throwBall(b2Vec2 velocity, EntityId by)
    {
        const EntityId id = makeEntity({300, 300}, EntityClass::SceneObject, EntityType::BasketballAIBall);
        stage()->addChild(nodeOf(id));
        auto* physics = createComponent<PhysicsComponent>(id);
        physics->configureForCollisions(
            shapes::projectileCollision, CollisionType::Dynamic, false, true, false);
        // The hoop bit is put on before the ball enters the scene, so finding it gone after the
        // throw shows that the ball itself took it off.
        physics->addCollisionsMask(0x1 | Ball::HoopMaskBit);
        auto* ball = createComponent<Ball>(id);
        ball->physicsComponentId = physics->getComponentId();
        ball->thrower = by;
        addToScene(id);
        Entity::getComponent<PhysicsComponent>(id)->getBody()->SetLinearVelocity(velocity);
        return id;
    }
    static std::uint16_t mask(EntityId id)
    {
        // Reads the filter on the body's first fixture, the one Box2D collides with, so a change
        // that stayed in the component would not pass.
        return Entity::getComponent<PhysicsComponent>(id)
            ->getBody()
            ->GetFixtureList()
            ->GetFilterData()
            .maskBits;
    }
    static Ball* ballOf(EntityId id) { return Entity::getComponent<Ball>(id); }
    int destroyedHeard()
    {
        return ComponentAllocator<HeardMessagesComponent>::get(heard)->count(Msg_Ball_Destroyed);
    }

    CollisionSystem world;
    EntityId forward;
    ComponentId heard;
};

TEST_F(BasketballProjectileTest, HoopBitComesBackOnceTheBallFalls)
{
    const EntityId id = throwBall({2, 6}, forward);
    b2Body* body = Entity::getComponent<PhysicsComponent>(id)->getBody();
    ASSERT_NE(body, nullptr);
    ASSERT_NE(body->GetFixtureList(), nullptr);
    EXPECT_EQ(Entity::getIntegerProperty(id, Key::Layer), EntityLayer::WorldFront);
    EXPECT_EQ(mask(id) & Ball::HoopMaskBit, 0) << "a rising ball passes up through a rim";
    ballOf(id)->performBehavior();
    EXPECT_EQ(mask(id) & Ball::HoopMaskBit, 0);

    // From here the ball falls, but both conditions are needed: downward velocity and collisions
    // switched on. The next two calls differ only in the second.
    Entity::getComponent<PhysicsComponent>(id)->getBody()->SetLinearVelocity({2, -1});
    Entity::setBoolProperty(id, Key::CollisionsDisabled, true);
    ballOf(id)->performBehavior();
    EXPECT_EQ(mask(id) & Ball::HoopMaskBit, 0) << "not while its collisions are off";

    Entity::setBoolProperty(id, Key::CollisionsDisabled, false);
    ballOf(id)->performBehavior();
    EXPECT_NE(mask(id) & Ball::HoopMaskBit, 0);
    EXPECT_FALSE(ballOf(id)->isMaskPending());

    // The hoop takes bits off as the ball drops through it, and they stay off.
    MsgWithInt entry(Msg_Remove_Collision_Mask, 0x1 | Ball::HoopMaskBit);
    // The ball is still falling here, so only the cleared pending state keeps performBehavior from
    // putting the hoop bit back a second time.
    sendMessage(id, entry);
    ballOf(id)->performBehavior();
    EXPECT_EQ(mask(id) & (0x1 | Ball::HoopMaskBit), 0);
}

TEST_F(BasketballProjectileTest, OnlyAThrowerHearsThatItsBallIsGone)
{
    const EntityId rivals = throwBall({0, 5}, forward);
    // An empty thrower means nobody is to be told. This ball is released first, so the count of 0
    // belongs to it alone and the later 1 to the forward's ball.
    const EntityId heros = throwBall({0, 5}, {});
    ballOf(heros)->release();
    EXPECT_EQ(destroyedHeard(), 0);
    ballOf(rivals)->release();
    EXPECT_EQ(destroyedHeard(), 1);
}

} // namespace
} // namespace kz2
