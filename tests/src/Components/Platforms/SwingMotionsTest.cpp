/*
 * Checks two plain functions, uprightStep and pendulumOffset, against hand-computed results, then
 * runs the restoring, pendulum and gear-joint components on real entities and Box2D bodies. The
 * box shape is loaded once for the whole suite into a shared cache, while each test has its own
 * CollisionSystem. That world has to be current before bodyAt creates a body in it. Velocities are
 * read after a world step, and joint counts after evaluateActiveEntities has followed a removal.
 */
#include "Components/Platforms/SwingMotions.h"

#include "Core/Physics/CollisionSystem.h"
#include "Core/Physics/PhysicsComponent.h"
#include "Utils/Hash.h"

#include "../../Core/Physics/PhysicsTestShapes.h"
#include "../ObjectsFixture.h"

#include <cmath>
#include <numbers>

namespace kz2 {
namespace {

using testing::ObjectsTest;

constexpr float Bound = RestrictAngleComponent::DefaultBound;

// The tilt is first cut to Bound, then the target moves a fifth of the way from its old value to
// the opposite tilt. The error is that target minus the angle expected 1/60 s ahead, and the
// torque is the error times 540 times the inertia. First row: target 0.2 * -0.3 = -0.06, error
// -0.06 - 0.3 = -0.36, torque -0.36 * 1080 = -388.8. Last row: 0.3 + 400/60 is about 6.97, so the
// error of -7.03 wraps to -0.74.
TEST(UprightStep, PullsTowardUprightByTheBoundedTiltDampedBySpin)
{
    constexpr float Inertia = 2.0f;
    struct Case {
        float angle;
        float spin;
        float target;
        float expectedTarget;
        float expectedError;
    };
    const Case cases[] = {
        // At rest, tilted 0.3: the target moves a fifth of the way to -0.3.
        {0.3f, 0, 0, -0.06f, -0.36f},
        // A tilt past the bound counts as the bound.
        {1.2f, 0, 0, -0.2f * Bound, -1.2f * Bound},
        {-1.2f, 0, 0, 0.2f * Bound, 1.2f * Bound},
        // Upright but turning: the spin of one step ahead is pushed back.
        {0, 6, 0, 0, -0.1f},
        // A wild spin wraps the error into half a turn either way.
        {0.3f, 400, 0, -0.06f, -0.06f - (0.3f + 400.0f / 60.0f) + 2 * std::numbers::pi_v<float>},
    };
    for (const Case& c : cases) {
        const UprightStep step = uprightStep(c.angle, c.spin, c.target, Bound, Inertia);
        EXPECT_NEAR(step.target, c.expectedTarget, 1e-5f) << c.angle << " " << c.spin;
        EXPECT_NEAR(step.torque, c.expectedError * 540 * Inertia, 1e-2f) << c.angle << " " << c.spin;
    }
}

// The arguments are amplitude in radians, length and phase. Phase 0 is the full swing to one side
// and phase pi the full swing to the other, so x changes sign while the rise y stays the same.
// Amplitude 0.5 and length 100 give about (47.9, 12.2).
TEST(PendulumOffset, SwingsOutToTheAmplitudeAndRisesOnBothSides)
{
    EXPECT_EQ(pendulumOffset(0, 100, 1), (eng::Vec2 {0, 0}));
    const eng::Vec2 out = pendulumOffset(0.5f, 100, 0);
    EXPECT_NEAR(out.x, 100 * std::sin(0.5f), 1e-4f);
    EXPECT_NEAR(out.y, 100 - 100 * std::cos(0.5f), 1e-4f);
    const eng::Vec2 back = pendulumOffset(0.5f, 100, std::numbers::pi_v<float>);
    EXPECT_NEAR(back.x, -out.x, 1e-4f);
    EXPECT_NEAR(back.y, out.y, 1e-4f);
}

class SwingMotionsTest : public ObjectsTest {
protected:
    static void SetUpTestSuite()
    {
        shapes = std::make_unique<testing::ShapeFile>(
            "swing", eng::ValueMap {{"swingBox", testing::body({testing::boxFixture(16, 16)})}});
        physics::PhysicsShapeCache::getInstance().addShapesWithFile(shapes->path());
    }
    static void TearDownTestSuite()
    {
        physics::PhysicsShapeCache::getInstance().reset();
        shapes.reset();
    }
    static inline std::unique_ptr<testing::ShapeFile> shapes;

    void SetUp() override
    {
        ObjectsTest::SetUp();
        world.makeCurrent();
    }
    void TearDown() override
    {
        ObjectsTest::TearDown();
        // The world is a member and dies with the fixture right after this, so the global pointer
        // is cleared to keep later tests from reaching a destroyed world.
        setActivePhysicsWorld(nullptr);
    }
    // An entity with one body of the box shape, tilted by `angle` radians.
    EntityId bodyAt(eng::Vec2 at, std::int32_t collisionType, float angle = 0)
    {
        const EntityId id = makeEntity(at);
        auto* physics = createComponent<PhysicsComponent>(id);
        physics->configureForCollisions(sdbm("swingBox"), collisionType, false, true, false);
        if (b2Body* body = physics->getBody()) {
            // Box2D gives a body with fixed rotation no rotational inertia, so a torque could not
            // turn it and the keeper would have no visible effect.
            body->SetFixedRotation(false);
            body->SetTransform(body->GetPosition(), angle);
        }
        return id;
    }
    static b2Body* bodyOf(EntityId id) { return Entity::getComponent<PhysicsComponent>(id)->getBody(); }

    CollisionSystem world;
};

TEST_F(SwingMotionsTest, OnlyADynamicBodyIsTurnedBackAndAMissingOneIsLeftAlone)
{
    const EntityId dynamic = bodyAt({100, 100}, CollisionType::Dynamic, 0.3f);
    const EntityId kinematic = bodyAt({300, 100}, CollisionType::Kinematic, 0.3f);
    for (const EntityId id : {dynamic, kinematic}) {
        auto* keeper = createComponent<RestrictAngleComponent>(id);
        keeper->setBody(Entity::getComponent<PhysicsComponent>(id)->getComponentId());
        keeper->updateAngle();
        EXPECT_NEAR(keeper->targetAngle(), -0.06f, 1e-5f) << "both bodies move the target";
    }
    // This keeper was given no body; the call passes by returning without touching one.
    createComponent<RestrictAngleComponent>(makeEntity({0, 0}))->updateAngle();
    // A torque becomes angular velocity in the step. Box2D ignores torque on a kinematic body,
    // which is why its velocity can be compared with exactly zero.
    world.getWorld().Step(1.0f / 60.0f, 6, 2);
    EXPECT_LT(bodyOf(dynamic)->GetAngularVelocity(), 0);
    EXPECT_EQ(bodyOf(kinematic)->GetAngularVelocity(), 0);
}

TEST_F(SwingMotionsTest, APendulumStartsAtFullSwingAndComesBackEveryPeriod)
{
    constexpr float Period = 40; // frames
    const EntityId bob = makeEntity({200, 300});
    auto* swing = createComponent<PendulumMotionComponent>(bob);
    swing->setPeriod(Period);
    swing->setLength(120);
    swing->setInitialAngle(0.4f);
    addToScene(bob);
    auto* live = Entity::getComponent<PendulumMotionComponent>(bob);
    live->oscillate();
    const eng::Vec2 start = nodeOf(bob)->getPosition();
    EXPECT_NEAR(start.x, 200 + 120 * std::sin(0.4f), 1e-3f);
    // The first oscillate call placed the bob at full swing, at x = 200 + 120 * sin(0.4), about
    // 246.7. Forty further calls make one whole period and must lead back to the same point.
    for (int frame = 0; frame < Period; ++frame) {
        live->oscillate();
    }
    EXPECT_NEAR(nodeOf(bob)->getPositionX(), start.x, 1e-2f);
    EXPECT_NEAR(nodeOf(bob)->getPositionY(), start.y, 1e-2f);

    const EntityId still = makeEntity({200, 300});
    auto* none = createComponent<PendulumMotionComponent>(still);
    none->setLength(120);
    addToScene(still);
    for (int frame = 0; frame < 10; ++frame) {
        Entity::getComponent<PendulumMotionComponent>(still)->oscillate();
    }
    EXPECT_EQ(nodeOf(still)->getPosition(), (eng::Vec2 {200, 300})) << "no period, no amplitude: no swing";
}

TEST_F(SwingMotionsTest, AGearJointLivesFromAwakeToReleaseEvenWhenItsBodiesGoFirst)
{
    b2World& physics = world.getWorld();
    const b2BodyDef groundDef;
    b2Body* ground = physics.CreateBody(&groundDef);
    const EntityId wheels[]
        = {bodyAt({100, 100}, CollisionType::Dynamic), bodyAt({200, 100}, CollisionType::Dynamic)};
    for (const EntityId wheel : wheels) {
        addToScene(wheel);
    }
    b2Joint* hinges[2] {};
    for (int i = 0; i < 2; ++i) {
        b2RevoluteJointDef hinge;
        // The ground goes first because a Box2D gear joint couples the second body of each of its
        // two hinges and takes the first as the fixed side.
        hinge.Initialize(ground, bodyOf(wheels[i]), bodyOf(wheels[i])->GetPosition());
        hinges[i] = physics.CreateJoint(&hinge);
    }
    b2GearJointDef gear;
    gear.bodyA = bodyOf(wheels[0]);
    gear.bodyB = bodyOf(wheels[1]);
    gear.joint1 = hinges[0];
    gear.joint2 = hinges[1];
    gear.ratio = 2;

    const EntityId owner = makeEntity({0, 0});
    createComponent<GearJointComponent>(owner)->setJointDef(gear);
    const EntityId unset = makeEntity({0, 0});
    createComponent<GearJointComponent>(unset);
    addToScene(owner);
    addToScene(unset);
    EXPECT_NE(Entity::getComponent<GearJointComponent>(owner)->getJoint(), nullptr);
    EXPECT_EQ(Entity::getComponent<GearJointComponent>(unset)->getJoint(), nullptr) << "nothing to couple";
    // Two hinges and one gear; the component without a joint definition adds none.
    EXPECT_EQ(physics.GetJointCount(), 3);
    scene.removeEntityFromScene(owner);
    scene.evaluateActiveEntities();
    EXPECT_EQ(physics.GetJointCount(), 2);

    // Releasing a wheel takes its hinge and the gear with its body; the gear is then not destroyed
    // a second time.
    const EntityId again = makeEntity({0, 0});
    createComponent<GearJointComponent>(again)->setJointDef(gear);
    addToScene(again);
    EXPECT_EQ(physics.GetJointCount(), 3);
    scene.removeEntityFromScene(wheels[0]);
    scene.evaluateActiveEntities();
    // Of the three joints the first hinge and the gear went with the wheel, so the second wheel's
    // hinge remains. Releasing the gear's owner afterwards must leave that count alone.
    EXPECT_EQ(physics.GetJointCount(), 1);
    scene.removeEntityFromScene(again);
    scene.evaluateActiveEntities();
    EXPECT_EQ(physics.GetJointCount(), 1);
}

} // namespace
} // namespace kz2
