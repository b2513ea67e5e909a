#include "Components/Monsters/StompingRock.h"

#include "Core/CommonPayloads.h"
#include "Core/Physics/PhysicsComponent.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/MessageIds.h"
#include "Factory/PlatformRecipes.h"
#include "Recipes/MountainRecipes.h"

#include "../ObjectsFixture.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <cmath>

namespace kz2 {
namespace {

constexpr eng::Vec2 HostAt {300, 500};
constexpr float RockY = 500 - 18 + 66; // the rock's place in its host's sprite, in the world

// The rocks from their recipes on a running stage, in a physics world of the built shapes, with the
// world container of the game scene answered.
class StompingRockTest : public testing::ObjectsTest {
protected:
    void SetUp() override
    {
        ObjectsTest::SetUp();
        keepReports();
        test::loadBuiltShapes();
        world.makeCurrent();
        addFrames({"stomping-rock-monster/rock-1.png", "stomping-rock-monster/rock-2.png",
            "stomping-rock-monster/rock-3.png", "stomping-rock-monster/rock-4.png", "monster-rock1.png",
            "monster-rock2.png", "monster-rock3.png"});
        addFrames({"platforms/static-platform.png"}, {120, 36});
        container = eng::Node::create();
        stage()->addChild(container.get());
        hero = makeEntity({300, 100}, EntityClass::Player, EntityType::Player);
        Globals::setPlayerEntityId(hero);
        broadcasts.answer = [this](Message& message) {
            if (auto* query = message.id == Msg_Get_Layer_Node ? message.as<MsgGetNode>() : nullptr) {
                query->node = answerContainer ? container.get() : nullptr;
            }
            const auto* delayed = message.as<MsgDelayed>();
            shakes += delayed && delayed->message && delayed->message->id == Msg_Shake_Children_Off ? 1 : 0;
        };
    }
    void TearDown() override
    {
        scene.destroyAllEntities();
        setActivePhysicsWorld(nullptr);
        ObjectsTest::TearDown();
    }
    EntityId stompingRock()
    {
        const EntityId host = createStompingRockMonsterOnStaticPlatform();
        nodeOf(host)->setPosition(HostAt);
        stage()->addChild(nodeOf(host));
        const EntityId rock = Entity::getChildren(host).front();
        addToScene(host);
        addToScene(rock);
        return rock;
    }
    static StompingRockMonsterBehavior* stomper(EntityId rock)
    {
        return Entity::getComponent<StompingRockMonsterBehavior>(rock);
    }

    CollisionSystem world;
    eng::RefPtr<eng::Node> container;
    EntityId hero;
    bool answerContainer = true;
    int shakes = 0;
};

TEST_F(StompingRockTest, TheRockWakesWhenTheHeroComesWithin300PointsBelow)
{
    struct Case {
        float heroBelow;
        bool starts;
    };
    for (const Case c : {Case {299, true}, Case {300, false}, Case {600, false}, Case {-200, true}}) {
        const EntityId rock = stompingRock();
        nodeOf(hero)->setPositionY(RockY - c.heroBelow);
        stomper(rock)->startBlinkAndStomp();
        EXPECT_EQ(stomper(rock)->hasStarted(), c.starts) << c.heroBelow;
        scene.destroyAllEntities();
    }
}

// Two stomps, each jolting the world container down and back and shaking children off at the next
// update; the container ends where it was. Without a container the quake is still sent.
TEST_F(StompingRockTest, EachStompJoltsTheWorldAndShakesChildrenOff)
{
    for (const bool withContainer : {true, false}) {
        answerContainer = withContainer;
        shakes = 0;
        const EntityId rock = stompingRock();
        nodeOf(hero)->setPositionY(RockY - 100);
        stomper(rock)->startBlinkAndStomp();
        stepActions(0.4f);
        EXPECT_EQ(shakes, 1) << withContainer;
        EXPECT_EQ(container->getNumberOfRunningActions(), withContainer ? 1u : 0u);
        stepActions(3.0f);
        EXPECT_EQ(shakes, 2) << withContainer;
        EXPECT_NEAR(container->getPositionY(), 0.0f, 1e-3f);
        stomper(rock)->startBlinkAndStomp();
        stepActions(3.0f);
        EXPECT_EQ(shakes, 2) << "it stomps only once";
        scene.destroyAllEntities();
    }
}

// Stomped, the rope rock is neutralised and pushed away from the hero with 75 times its weight for a
// step, again at the next stomp; a body that is not dynamic is not pushed.
TEST_F(StompingRockTest, TheRopeRockIsPushedAwayFromTheHero)
{
    for (const bool dynamic : {true, false}) {
        const EntityId rock = createMonsterRock();
        auto* physics = Entity::getComponent<PhysicsComponent>(rock);
        auto* behaviour = createComponent<RockAttachedToRope>(rock);
        behaviour->setPhysicComponentId(physics->getComponentId());
        behaviour->awake();
        b2Body* body = physics->getBody();
        ASSERT_NE(body, nullptr);
        body->SetTransform({10, 10}, 0);
        if (!dynamic) {
            body->SetType(b2_kinematicBody);
        }
        nodeOf(hero)->setPosition(8 * 32, 14 * 32); // above and to the left
        const float gravity = std::fabs(world.getWorld().GetGravity().y);
        for (int stomp = 1; stomp <= 2; ++stomp) {
            body->SetLinearVelocity({0, 0});
            Message stomped(Msg_Stomped);
            sendMessage(rock, stomped);
            EXPECT_TRUE(Entity::getBoolProperty(rock, Key::IsNeutralized));
            constexpr float Step = 1.0f / 60;
            world.getWorld().Step(Step, 8, 3);
            const b2Vec2 pushed
                = body->GetLinearVelocity() + (dynamic ? b2Vec2 {0, gravity * Step} : b2Vec2 {0, 0});
            if (!dynamic) {
                EXPECT_EQ(pushed.Length(), 0.0f);
                continue;
            }
            EXPECT_NEAR(behaviour->getPushForce(), 75 * body->GetMass() * gravity, 1e-2f) << stomp;
            EXPECT_NEAR(pushed.Length(), 75 * gravity * Step, 0.05f) << stomp;
            EXPECT_GT(pushed.x, 0) << "to the right";
            EXPECT_LT(pushed.y, 0) << "and down";
            EXPECT_NEAR(pushed.x / pushed.Length(), 2 / std::sqrt(20.0f), 1e-2f);
        }
        Entity::destroy(rock);
    }
}

} // namespace
} // namespace kz2
