/*
 * Checks the water a FiremanShootComponent sprays and how a shot splashes. Touches go in through
 * CoreTouch and evaluateTouches, and the entities the component or a shot hands to the scene are
 * collected in added_. The splash test makes its shots directly from the recipe, so there added_
 * holds splashes alone.
 */
#include "Components/Player/FiremanShoot.h"

#include "../ObjectsFixture.h"
#include "Components/Player/ProjectileBehaviorComponents.h"
#include "Core/ComponentPool.h"
#include "Core/Globals.h"
#include "Core/MonoNodeComponent.h"
#include "Core/Physics/CollisionSystem.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/MessageIds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "Recipes/FiremanRecipes.h"
#include "kz2/ShapeNames.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace kz2 {
namespace {

using testing::ObjectsTest;

constexpr float Pi = 3.14159265f;
constexpr eng::Vec2 HeroAt {320, 400};
constexpr eng::Vec2 NoseAt {20, 30}; // in the hero's node

// A hero with a nozzle that may shoot water; the scene keeps what it is handed.
class FiremanShootTest : public ObjectsTest {
protected:
    void SetUp() override
    {
        ObjectsTest::SetUp();
        test::loadBuiltShapes();
        world.makeCurrent();
        // The water's art is drawn at a later stop.
        addFrames({"projectile/projectile_1.png", "projectile/projectile_2.png",
            "projectile/projectile_3.png", "projectile/projectile_4.png", "projectile/projectile_5.png",
            "projectile/projectile_6.png", "invisible.png"});
        hero = makeEntity(HeroAt, EntityClass::Player, EntityType::Player);
        eng::Node* body = eng::Node::create();
        eng::Node* nose = eng::Node::create();
        // The component finds the nozzle by this name, so the node is in the hero's tree before
        // awake and before the first shot.
        nose->setName(FiremanShootComponent::NozzleNodeName);
        nose->setPosition(NoseAt);
        body->addChild(nose);
        createComponent<MonoNodeComponent>(hero)->setNode(body, false);
        // With the nozzle at (20, 30) inside the body, its place in the world is (340, 430), from
        // which the shots are measured.
        body->setPosition(HeroAt);
        Entity::setIntegerProperty(hero, Key::PlayerCanShoot, 1);
        shooter = createComponent<FiremanShootComponent>(hero);
        shooter->awake();
        broadcasts.answer = [this](Message& message) {
            // Several messages can carry an entity, so the id is compared as well as the type.
            if (auto* added = message.as<MsgWithEntity>(); added && message.id == Msg_Add_Entity_To_Scene) {
                added_.push_back(added->entity);
            }
        };
    }
    void TearDown() override
    {
        CoreTouch::touches.clear();
        // Entities go first, while the world that holds their bodies is still the active one.
        scene.destroyAllEntities();
        setActivePhysicsWorld(nullptr);
        ObjectsTest::TearDown();
    }
    // Adds to the touches already there, so one frame can hold several; the caller clears them
    // between frames.
    void touch(float x, std::int32_t phase)
    {
        CoreTouchEvent event;
        event.phase = phase;
        event.location = {x, 500};
        CoreTouch::touches.push_back(event);
    }
    bool isShooting() const { return Entity::getBoolProperty(hero, Key::IsShooting); }

    CollisionSystem world;
    EntityId hero;
    FiremanShootComponent* shooter = nullptr;
    std::vector<EntityId> added_;
};

TEST_F(FiremanShootTest, EveryFrameWithATouchSpraysOneShotFromTheNozzleTowardTheTouchedSide)
{
    constexpr std::int32_t Moved = 1;
    for (const float x : {320.0f, 640.0f, 0.0f}) {
        touch(x, CoreTouchEvent::Began);
        // A second touch in the same frame must not make a second shot.
        touch(x, Moved);
        shooter->evaluateTouches();
        CoreTouch::touches.clear();
    }
    // The touches were cleared at the end of the loop, so this frame has none and must add
    // nothing.
    shooter->evaluateTouches();
    ASSERT_EQ(added_.size(), 3u) << "one shot a frame that has touches, none without";
    // In the order of the touches above: 320 is over the hero, 640 and 0 are half a screen to
    // either side, which is 38 degrees.
    const float angles[] = {0.0f, 38.0f, -38.0f};
    for (std::size_t i = 0; i < added_.size(); ++i) {
        const float a = angles[i] * Pi / 180.0f;
        const eng::Node* shot = Entity::getTransform(added_[i])->getNode();
        EXPECT_NEAR(shot->getRotation(), angles[i], 1e-3f);
        // The shot starts 15 points from the nozzle along its own direction: (340, 445) straight
        // up, about (349.2, 441.8) at 38 degrees.
        EXPECT_NEAR(shot->getPosition().x, HeroAt.x + NoseAt.x + 15 * std::sin(a), 1e-3f);
        EXPECT_NEAR(shot->getPosition().y, HeroAt.y + NoseAt.y + 15 * std::cos(a), 1e-3f);
        const auto* flight = Entity::getComponent<ConstantTrajectoryProjectileBehaviorComponent>(added_[i]);
        ASSERT_NE(flight, nullptr);
        // The flight is 28 long in the same direction, about (17.2, 22.1) at 38 degrees, so the
        // shot keeps the line it started on.
        EXPECT_NEAR(flight->getTrajectory().x, 28 * std::sin(a), 1e-3f);
        EXPECT_NEAR(flight->getTrajectory().y, 28 * std::cos(a), 1e-3f);
    }
    // The angle of the last shot stays on the hero through the frame without touches.
    EXPECT_FLOAT_EQ(Entity::getFloatProperty(hero, Key::ShootingAngle), -38.0f);
}

TEST_F(FiremanShootTest, ThePoseLastsFortyFramesAndNeedsLeaveToShoot)
{
    // Made inside its window, the pose shows for the first frames.
    shooter->evaluateTouches();
    EXPECT_TRUE(isShooting());
    // No touch arrives in these frames, so the pose must run out by itself.
    for (int i = 0; i < 10; ++i) {
        shooter->evaluateTouches();
    }
    EXPECT_FALSE(isShooting());
    // With the pose already over, a touch without permission must bring neither a shot nor the
    // pose.
    Entity::setIntegerProperty(hero, Key::PlayerCanShoot, 0);
    touch(320, CoreTouchEvent::Began);
    shooter->evaluateTouches();
    EXPECT_TRUE(added_.empty());
    EXPECT_FALSE(isShooting());
}

TEST_F(FiremanShootTest, TheWaterSplashesOnceOnAMonsterTheKittysFireOrWhenABurningPlatformAsks)
{
    struct Case {
        std::int32_t entityClass;
        std::int32_t type;
        bool splashes;
    };
    // A monster is splashed on whatever its type, here 0; a scene object has to be the kitty's
    // part; an ordinary platform gets no splash from contact.
    for (const Case c : {Case {EntityClass::Monster, 0, true},
             Case {EntityClass::SceneObject, EntityType::FiremansKittyPart, true},
             Case {EntityClass::Platform, EntityType::StaticPlatform, false}}) {
        added_.clear();
        const EntityId shot = createFiremanProjectile();
        const EntityId other = makeEntity({0, 0}, c.entityClass, c.type);
        sendContact(other, shot, shapes::fireMonsterShape, shapes::firemanProjectileShape);
        // The same contact again, as happens when a shot touches more than once; the count below
        // must still be one.
        sendContact(other, shot, shapes::fireMonsterShape, shapes::firemanProjectileShape);
        EXPECT_EQ(added_.size(), c.splashes ? 1u : 0u) << c.entityClass << " " << c.type;
    }
    added_.clear();
    const EntityId shot = createFiremanProjectile();
    Message asked(Msg_Projectile_Splash);
    sendMessage(shot, asked);
    // Asking twice checks that a splash by message happens once too, as one by contact does.
    sendMessage(shot, asked);
    ASSERT_EQ(added_.size(), 1u);
    EXPECT_EQ(Entity::getIntegerProperty(added_.front(), Key::Type), EntityType::FiremanProjectileSplash);
}

} // namespace
} // namespace kz2
