/*
 * Checks how the helmet bounces a ball: first the velocity formula by itself, then the contact
 * handling on a hero, a helmet and balls that have Box2D bodies. Contacts are sent by hand through
 * sendContact, so a test picks the shapes that meet and reads the outcome off the ball's body. The
 * node positions and the random seed have to agree with the values from which the expected
 * velocity is computed.
 */
#include "Components/Player/BasketballHelmet.h"

#include "../ObjectsFixture.h"
#include "Base/Random.h"
#include "Core/ComponentPool.h"
#include "Core/MonoNodeComponent.h"
#include "Core/Physics/PhysicsComponent.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Factory/HeroRecipes.h"
#include "kz2/ShapeNames.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <cmath>

namespace kz2 {
namespace {

using testing::ObjectsTest;

constexpr float HalfPi = 1.57079633f;

TEST(BasketballHelmetMathTest, BounceLeansHalfwayToStraightUp)
{
    struct Case {
        eng::Vec2 ball;
        float draw;
        float direction; // radians
        float speed;
    };
    // Speed is 30 + 6 * draw, so a draw of 0.5 gives 33. Direction is the mean of the ball's angle
    // around the centre and 90 degrees: on the left, (180 + 90) / 2 = 135.
    const Case cases[] = {
        {{0, 50}, 0.0f, HalfPi, 30.0f}, // straight above: straight up
        {{50, 0}, 0.0f, HalfPi / 2.0f, 30.0f}, // level on the right: 45 degrees
        {{-50, 0}, 0.5f, 1.5f * HalfPi, 33.0f}, // level on the left: 135 degrees
        {{0, 50}, 1.0f, HalfPi, 36.0f},
    };
    for (const Case& c : cases) {
        const eng::Vec2 v = helmetBounceVelocity({0, 0}, c.ball, c.draw);
        EXPECT_NEAR(std::hypot(v.x, v.y), c.speed, 1e-4f) << c.ball.x;
        EXPECT_NEAR(std::atan2(v.y, v.x), c.direction, 1e-5f) << c.ball.x;
    }
}

// The hero with its helmet in a physics world, and a ball above its head.
class BasketballHelmetTest : public ObjectsTest {
protected:
    void SetUp() override
    {
        ObjectsTest::SetUp();
        test::loadBuiltShapes();
        world.makeCurrent();
        hero = makeEntity({0, 0});
        createComponent<MonoNodeComponent>(hero)->setNode(eng::Node::create(), false);
        // The bounce test passes this same point to helmetBounceVelocity as the centre; move one
        // and the other must follow.
        nodeOf(hero)->setPosition(300, 400);
        stage()->addChild(nodeOf(hero));
        helmet = createPlayerHelmet(hero);
        createComponent<BasketballHelmetComponent>(helmet);
        addToScene(helmet);
    }
    void TearDown() override
    {
        // Entities go first, while the world that owns their Box2D bodies is still active.
        scene.destroyAllEntities();
        setActivePhysicsWorld(nullptr);
        ObjectsTest::TearDown();
    }
    EntityId ball(std::int32_t type, b2Vec2 velocity)
    {
        // 20 right of the hero and 60 above it, an angle of about 71.6 degrees, so a bounce leaves
        // at about 80.8.
        const EntityId id = makeEntity({320, 460}, EntityClass::Projectile, type);
        stage()->addChild(nodeOf(id));
        createComponent<PhysicsComponent>(id)->configureForCollisions(
            shapes::projectileCollision, CollisionType::Dynamic, false, true, false);
        addToScene(id);
        body(id)->SetLinearVelocity(velocity);
        return id;
    }
    static b2Body* body(EntityId id) { return Entity::getComponent<PhysicsComponent>(id)->getBody(); }

    CollisionSystem world;
    EntityId hero;
    EntityId helmet;
};

TEST_F(BasketballHelmetTest, HelmetIsAHeadColliderRidingOnTheHero)
{
    EXPECT_EQ(shapes::playerHelmetShape, 0xd217eebfu);
    EXPECT_EQ(Entity::getIntegerProperty(helmet, Key::Type), EntityType::PlayerHelmet);
    EXPECT_EQ(Entity::getParent(helmet), hero);
    EXPECT_EQ(nodeOf(helmet)->getParent(), nodeOf(hero));
    ASSERT_NE(body(helmet), nullptr);
    const b2Fixture* crown = body(helmet)->GetFixtureList();
    ASSERT_NE(crown, nullptr);
    EXPECT_TRUE(crown->IsSensor());
    EXPECT_EQ(crown->GetFilterData().maskBits, 0x400 | 0x8000 | 0x200)
        << "balls, the mine's charges, its rocks and coal";
}

TEST_F(BasketballHelmetTest, FallingBallsOfEitherKindBounceBackUp)
{
    for (const std::int32_t type : {EntityType::BasketballProjectile, EntityType::BasketballAIBall}) {
        const EntityId falling = ball(type, {1, -8});
        eng::seedRandomEngine(11);
        const float speedDraw = eng::randomReal(0, 1);
        const float spinDraw = eng::randomReal(0, 1);
        // Seeding again replays the sequence, so the handler draws the two numbers just read. This
        // pins its order of draws, speed before spin; another draw ahead of either would shift the
        // expected values.
        eng::seedRandomEngine(11);
        sendContact(falling, helmet, shapes::projectileCollision, shapes::playerHelmetShape);
        const eng::Vec2 expected = helmetBounceVelocity({300, 400}, {320, 460}, speedDraw);
        EXPECT_NEAR(body(falling)->GetLinearVelocity().x, expected.x, 1e-4f);
        EXPECT_NEAR(body(falling)->GetLinearVelocity().y, expected.y, 1e-4f);
        EXPECT_GT(expected.y, 0.0f);
        const float speed = std::hypot(expected.x, expected.y);
        // Spin runs from -speed to +speed: at speed 33 a draw of 0.25 gives 16.5 - 33 = -16.5.
        EXPECT_NEAR(body(falling)->GetAngularVelocity(), 2 * speed * spinDraw - speed, 1e-3f);
    }
}

TEST_F(BasketballHelmetTest, RisingBallsAndOtherContactsAreLeftAlone)
{
    struct Case {
        const char* what;
        std::int32_t type;
        b2Vec2 velocity;
        std::uint64_t ownShape;
    };
    // Each row breaks one condition of the bounce and keeps the others: the ball must be falling,
    // be of a basketball type, and touch the helmet's own shape.
    const Case cases[] = {
        {"a rising ball", EntityType::BasketballProjectile, {1, 8}, shapes::playerHelmetShape},
        {"a hero's seed", EntityType::Projectile, {1, -8}, shapes::playerHelmetShape},
        {"another body of the helmet's entity", EntityType::BasketballAIBall, {1, -8},
            shapes::projectileCollision},
    };
    for (const Case& c : cases) {
        const EntityId other = ball(c.type, c.velocity);
        sendContact(other, helmet, shapes::projectileCollision, c.ownShape);
        EXPECT_EQ(body(other)->GetLinearVelocity(), c.velocity) << c.what;
    }
}

} // namespace
} // namespace kz2
