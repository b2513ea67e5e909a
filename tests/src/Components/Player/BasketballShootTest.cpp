/*
 * Feeds touches to a BasketballShootComponent one frame at a time and checks the balls that come
 * out. The component talks to the scene by broadcast, so the fixture answers its entity query from
 * rims and collects what it adds in balls. Nothing steps the physics world between a throw and its
 * checks, so a body's velocity is still the one it was launched with. Throws are at least twenty
 * frames apart, so a test wanting a fresh throw first lets that many empty frames pass.
 */
#include "Components/Player/BasketballShoot.h"

#include "../Monsters/ScriptedDraws.h"
#include "../ObjectsFixture.h"
#include "Components/Monsters/BasketballHoop.h"
#include "Core/ComponentPool.h"
#include "Core/Globals.h"
#include "Core/Physics/PhysicsComponent.h"
#include "Core/SceneMessages.h"
#include "Core/Vocabulary/EntityKinds.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace kz2 {
namespace {

using testing::ObjectsTest;
using testing::ScriptedDraws;

constexpr float Pi = 3.14159265f;
constexpr float SolverGravity = 2.5f; // the world's 10 m/s^2 as the throw's solver sees it

// A hero standing still at (320, 400) that may shoot, in a physics world; the scene answers with the
// rims the test puts in it, and keeps the balls thrown.
class BasketballShootTest : public ObjectsTest {
protected:
    void SetUp() override
    {
        ObjectsTest::SetUp();
        test::loadBuiltShapes();
        world.makeCurrent();
        // The ball's art is the court's content; these tests watch the throw.
        addFrames({"hoop/basketball.png"});
        hero = makeEntity({320, 400}, EntityClass::Player, EntityType::Player);
        Entity::setIntegerProperty(hero, Key::PlayerCanShoot, 1);
        // Previous and current positions match, so the hero has no speed of its own to change the
        // throw's strength of 50.
        Entity::getPreviousTransform(hero)->setPosition({320, 400});
        shooter = createComponent<BasketballShootComponent>(hero);
        // Draws come from the test's script, so chance never decides where a throw is aimed.
        shooter->draws = &draws;
        shooter->awake();
        // The answer reads rims at the time of each query, so a test may change the list between
        // throws.
        broadcasts.answer = [this](Message& message) {
            if (auto* query = message.as<MsgGetSceneEntities>()) {
                query->entities = rims;
            } else if (auto* added = message.as<MsgWithEntity>();
                       added && message.id == Msg_Add_Entity_To_Scene) {
                balls.push_back(added->entity);
            }
        };
        // This global outlives the test, so its value is kept here and put back in TearDown.
        _savedUp = Globals::MainScreenUpOffset;
        Globals::MainScreenUpOffset = 0.0f;
    }
    void TearDown() override
    {
        CoreTouch::touches.clear();
        Globals::MainScreenUpOffset = _savedUp;
        scene.destroyAllEntities();
        // The world is a member and dies with the fixture, so it must stop being the active one
        // before that, but only after the entities with bodies in it are gone.
        setActivePhysicsWorld(nullptr);
        ObjectsTest::TearDown();
    }
    // One frame with a touch at x, or none.
    void frame(float touchX = -1.0f)
    {
        CoreTouch::touches.clear();
        // Zero is a real touch at the left edge, used by the -38 degree case; only a negative x
        // means no touch.
        if (touchX >= 0.0f) {
            CoreTouchEvent touch;
            touch.phase = CoreTouchEvent::Began;
            touch.location = {touchX, 300};
            CoreTouch::touches.push_back(touch);
        }
        shooter->evaluateTouches();
    }
    EntityId rimAt(eng::Vec2 at)
    {
        const EntityId rim = makeEntity(at, EntityClass::SceneObject, EntityType::BasketballRimAndNet);
        createComponent<BasketballHoopPostBehaviorComponent>(rim);
        rims.push_back(rim);
        return rim;
    }
    static eng::Vec2 velocityOf(EntityId ball)
    {
        const b2Vec2 v = Entity::getComponent<PhysicsComponent>(ball)->getBody()->GetLinearVelocity();
        return {v.x, v.y};
    }

    CollisionSystem world;
    ScriptedDraws draws {{}, {}};
    EntityId hero;
    BasketballShootComponent* shooter = nullptr;
    std::vector<EntityId> rims;
    std::vector<EntityId> balls;

private:
    float _savedUp = 0.0f;
};

TEST_F(BasketballShootTest, WithoutARimTheBallFollowsTheTouch)
{
    struct Case {
        float touchX;
        float degrees; // of the touch's turn
        eng::Vec2 velocity;
    };
    // A standing hero throws at 50; a touch beside it adds (x - X) / 32 * 40 / 50 sideways.
    const float side = 320.0f / 32.0f * 40.0f / 50.0f;
    // The sideways part is 10 x 40 / 50 = 8, so the length is about 50.64. It only strengthens the
    // throw; the direction comes from the 38 degree turn, giving about (31.2, 39.9) for a touch at
    // 640.
    const float length = std::hypot(side, 50.0f);
    const float turn = 38.0f * Pi / 180.0f;
    for (const Case& c :
        {Case {320, 0, {0, 50}}, Case {640, 38, {length * std::sin(turn), length * std::cos(turn)}},
            Case {0, -38, {-length * std::sin(turn), length * std::cos(turn)}}}) {
        SCOPED_TRACE(c.touchX);
        balls.clear();
        // Twenty empty frames let the wait after the previous case's throw run out.
        for (int i = 0; i < 20; ++i) {
            frame();
        }
        frame(c.touchX);
        ASSERT_EQ(balls.size(), 1u);
        const EntityId ball = balls[0];
        EXPECT_EQ(Entity::getIntegerProperty(ball, Key::Type), EntityType::BasketballProjectile);
        EXPECT_NEAR(velocityOf(ball).x, c.velocity.x, 1e-3f);
        EXPECT_NEAR(velocityOf(ball).y, c.velocity.y, 1e-3f);
        // The ball starts on an ellipse around the hero, 90 wide and 70 high, in the direction of
        // the throw. Straight up that is (320, 470); for the touch at 640 it is about (375.4,
        // 455.2).
        const float theta = std::atan2(c.velocity.y, c.velocity.x);
        EXPECT_NEAR(nodeOf(ball)->getPosition().x, 320.0f + 90.0f * std::cos(theta), 1e-3f);
        EXPECT_NEAR(nodeOf(ball)->getPosition().y, 400.0f + 70.0f * std::sin(theta), 1e-3f);
        // The pose turns 1.9 times as far as the throw but stops at 40 degrees: 38 x 1.9 = 72.2
        // becomes 40.
        EXPECT_NEAR(shooter->getAngle(), std::clamp(c.degrees * 1.9f, -40.0f, 40.0f), 1e-3f);
        EXPECT_FLOAT_EQ(Entity::getFloatProperty(hero, Key::ShootingAngle), shooter->getAngle());
        EXPECT_TRUE(Entity::getBoolProperty(hero, Key::IsShooting));
    }
}

TEST_F(BasketballShootTest, AHeldTouchThrowsEveryTwentyFramesAndThePoseLastsThirty)
{
    for (int i = 0; i < 41; ++i) {
        frame(320);
    }
    EXPECT_EQ(balls.size(), 3u) << "frames 0, 20 and 40";
    // The last throw was in the last held frame, so these are the 29 frames after it, and the
    // thirtieth ends the pose.
    for (int i = 0; i < 29; ++i) {
        frame();
    }
    EXPECT_TRUE(Entity::getBoolProperty(hero, Key::IsShooting));
    frame();
    EXPECT_FALSE(Entity::getBoolProperty(hero, Key::IsShooting));

    Entity::setIntegerProperty(hero, Key::PlayerCanShoot, 0);
    // 25 frames exceed the twenty between throws, so only the missing permission can hold the ball
    // back.
    for (int i = 0; i < 25; ++i) {
        frame(320);
    }
    EXPECT_EQ(balls.size(), 3u) << "no throws while shooting is not allowed";
}

TEST_F(BasketballShootTest, ARimWithinReachBendsTheThrowOntoItsHighArc)
{
    const EntityId rim = rimAt({420, 800});
    // The one draw this throw takes; at 100 the aim stays at the rim's own x. allUsed below checks
    // that it was taken.
    draws.add({100});
    frame(400);
    ASSERT_EQ(balls.size(), 1u);
    const EntityId ball = balls[0];
    const eng::Vec2 from = nodeOf(ball)->getPosition();
    const eng::Vec2 v = velocityOf(ball);
    const eng::Vec2 aim {420, 820};
    // Besides sending the ball toward the rim, this keeps the division for t valid.
    ASSERT_GT(v.x, 0.0f);
    const float t = (aim.x - from.x) / v.x;
    EXPECT_NEAR(from.y + v.y * t - 0.5f * SolverGravity * t * t, aim.y, 0.05f)
        << "through the aim above the rim";
    // The touch at 400 is 80 of 320 points aside, so it turns the throw 38 x 80 / 320 = 9.5
    // degrees from upright.
    EXPECT_GT(std::atan2(v.y, v.x), Pi / 2.0f - 9.5f * Pi / 180.0f) << "the high arc, steeper than the touch";
    EXPECT_TRUE(Entity::getComponent<BasketballHoopPostBehaviorComponent>(rim)->isThreePointProjectile(ball))
        << "436 points from the hero's hands";
    EXPECT_TRUE(draws.allUsed());

    // A rim far under the ball is not aimed at: the throw follows the touch.
    rims = {rimAt({420, 100})};
    balls.clear();
    for (int i = 0; i < 20; ++i) {
        frame();
    }
    frame(400);
    ASSERT_EQ(balls.size(), 1u);
    EXPECT_NEAR(
        std::atan2(velocityOf(balls[0]).y, velocityOf(balls[0]).x), Pi / 2.0f - 9.5f * Pi / 180.0f, 1e-3f);
}

} // namespace
} // namespace kz2
