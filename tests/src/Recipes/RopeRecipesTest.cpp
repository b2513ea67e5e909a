/*
 * Tests ropes made of physics segments and the things tied to them: the half moon, the balloon on
 * its string and the balloon's token. Most checks look at the Box2D bodies and joints behind the
 * components, through the helpers for a rope's bodies and a body's joints, and one test steps a
 * collision world to see where a balloon settles. Body positions and joint lengths are in world
 * units of 32 points, node positions in points, so the tests convert between the two.
 */
#include "Recipes/RopeRecipes.h"

#include "Components/Boosters/Balloons.h"
#include "Components/Platforms/PlatformRoped.h"
#include "Core/ComponentPool.h"
#include "Core/Physics/CollisionSystem.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Factory/PlatformRecipes.h"
#include "Recipes/BalloonRecipes.h"
#include "Recipes/RopeJoints.h"
#include "Resources/SpriteComponent.h"
#include "kz2/ShapeNames.h"

#include "../Factory/RecipeFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace kz2 {
namespace {

using test::RecipeTest;

constexpr float Pi = 3.1415927f;

// Keeps the order in which the rope lists its physics components; the tests take element i for the
// i-th segment from the origin.
std::vector<b2Body*> segmentBodies(EntityId rope)
{
    std::vector<b2Body*> bodies;
    for (const ComponentId& id : Entity::getComponentIds(rope, PhysicsComponent::TypeId)) {
        bodies.push_back(bodyOf(id));
    }
    return bodies;
}

// Box2D puts a new joint at the head of a body's list, so front() is the joint made last and
// back() the one made first. A null body gives an empty list.
std::vector<b2Joint*> jointsOf(b2Body* body)
{
    std::vector<b2Joint*> joints;
    for (b2JointEdge* edge = body ? body->GetJointList() : nullptr; edge; edge = edge->next) {
        joints.push_back(edge->joint);
    }
    return joints;
}

// The tolerance holds for each axis by itself, not for the distance between the points.
void expectNear(eng::Vec2 actual, eng::Vec2 expected, float tolerance)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

TEST_F(RecipeTest, ARopesSegmentsLieAlongItsAngleAndHingeWhereConsecutiveOnesMeet)
{
    struct Case {
        float angle;
        std::int32_t count, length;
    };
    // Up and down; an odd length lies half a point nearer the origin; one segment has no hinge.
    for (const Case c : {Case {Pi, 5, 12}, Case {0, 3, 11}, Case {Pi, 1, 12}, Case {0, 0, 12}}) {
        SCOPED_TRACE(testing::Message() << c.angle << " " << c.count << " " << c.length);
        const RopeSegments rope = createRopeWithAngle("rope.png", c.count, c.length, 40, c.angle, 1, 0.5f);
        EXPECT_EQ(Entity::getIntegerProperty(rope.rope, Key::Type), EntityType::Rope);
        const std::vector<b2Body*> bodies = segmentBodies(rope.rope);
        ASSERT_EQ(bodies.size(), static_cast<std::size_t>(c.count));
        EXPECT_EQ(rope.firstSegment.resolve() != nullptr, c.count >= 1);
        // A lone segment is handed back as the first one only; the last one resolves from two
        // segments on.
        EXPECT_EQ(rope.lastSegment.resolve() != nullptr, c.count >= 2);
        const float sign = c.angle == 0 ? -1.0f : 1.0f;
        const std::int32_t half = c.length / 2; // whole points, rounded down
        for (std::int32_t i = 0; i < c.count; ++i) {
            // Segments of 12 have their centres at 6, 18, 30 and so on; segments of 11 round half
            // of 11 down to 5 and have them at 5, 16 and 27.
            const float centre = static_cast<float>(half + i * c.length);
            expectNear({bodies[i]->GetPosition().x * 32, bodies[i]->GetPosition().y * 32}, {0, sign * centre},
                1e-3f);
            // One hinge for each neighbour: the end segments have one, those between them two, a
            // lone segment none.
            EXPECT_EQ(jointsOf(bodies[i]).size(), static_cast<std::size_t>((i > 0) + (i + 1 < c.count)));
            if (i > 0) {
                // The oldest joint of a segment after the first is its hinge to the one before,
                // since the hinge to the next segment is made later and sits ahead of it in the
                // list.
                const b2Vec2 hinge = jointsOf(bodies[i]).back()->GetAnchorA();
                // Each hinge lies midway between two centres. For a length of 12 the first is at
                // 12, between 6 and 18; for 11 it is at 11 - 0.5 = 10.5, between 5 and 16.
                expectNear({hinge.x * 32, hinge.y * 32},
                    {0, sign * (static_cast<float>(i * c.length) - (c.length % 2 ? 0.5f : 0.0f))}, 1e-3f);
            }
        }
    }
}

TEST_F(RecipeTest, TheHalfMoonHangsAtTheFarEndOfItsRopeAndCanNeverStrayFurther)
{
    const EntityId rope = createHalfMoonOnRope(12, 12);
    const auto children = Entity::getChildren(rope);
    ASSERT_EQ(children.size(), 2u);
    // The order of the children matters: the fixed anchor comes first, the moon second.
    const EntityId anchor = children[0], moon = children[1];
    EXPECT_EQ(Entity::getIntegerProperty(anchor, Key::Type), EntityType::HalfMoonOnRope);
    EXPECT_EQ(Entity::getIntegerProperty(moon, Key::Type), EntityType::HalfMoon);
    // Twelve segments of 12 points make 144. The factors are the sine and cosine of 2 degrees, so
    // the end lies at about (5.03, 143.91), slightly off the vertical.
    const eng::Vec2 end {0.0348995f * 144, 0.9993908f * 144};
    expectNear(Entity::getTransform(moon)->getNode()->getPosition(), end, 0.01f);
    EXPECT_EQ(Entity::getTransform(moon)->getNode()->getParent(), Entity::getTransform(rope)->getNode());

    b2Body* fixed = Entity::getComponent<PhysicsComponent>(anchor)->getBody();
    b2Body* hanging = Entity::getComponent<PhysicsComponent>(moon)->getBody();
    EXPECT_EQ(fixed->GetType(), b2_staticBody);
    EXPECT_EQ(jointsOf(fixed).size(), 2u); // the first segment's hinge and the rope
    EXPECT_EQ(jointsOf(hanging).size(), 2u); // the last segment's hinge and the rope
    // The distance joint is made after the hinges and so stands first in the list. Its type is
    // asserted before its lengths are read.
    const auto* tie = static_cast<b2DistanceJoint*>(jointsOf(hanging).front());
    ASSERT_EQ(tie->GetType(), e_distanceJoint);
    // 144 points are 4.5 world units, the full length of the rope. The minimum is next to nothing,
    // so the joint limits how far the moon may go but lets it come closer.
    EXPECT_NEAR(tie->GetMaxLength(), 144.0f / 32, 1e-4f);
    EXPECT_EQ(tie->GetMinLength(), b2_linearSlop);
}

TEST_F(RecipeTest, ABalloonTiesFiveOrSixPiecesOfStringToItsPlatform)
{
    std::set<std::size_t> counts;
    // The number of pieces is drawn anew for each balloon and the engine is not seeded here; the
    // 40 runs are there to bring up both lengths.
    for (int run = 0; run < 40; ++run) {
        const EntityId platform = createStaticPlatform();
        const EntityId string = createBalloonOnRope(platform, false);
        counts.insert(segmentBodies(string).size());
        EXPECT_EQ(Entity::getIntegerProperty(string, Key::Class), EntityClass::SceneObject);
        EXPECT_EQ(Entity::getIntegerProperty(string, Key::Layer), EntityLayer::Platforms);
        ASSERT_EQ(Entity::getChildren(string).size(), 1u);
        const EntityId balloon = Entity::getChildren(string)[0];
        // Five pieces of 12 points put the balloon 60 above the knot, six put it 72 above.
        const float rise = 12.0f * static_cast<float>(segmentBodies(string).size());
        const eng::Node* node = Entity::getTransform(balloon)->getNode();
        expectNear(node->getPosition(), {0, rise}, 1e-3f);
        EXPECT_FLOAT_EQ(node->getRotation(), 6.2f);

        const auto* roped = Entity::getComponent<PlatformRopedComponent>(platform);
        ASSERT_NE(roped, nullptr);
        EXPECT_EQ(roped->_tiedEntity, balloon);
        EXPECT_EQ(roped->_ropeEntity, string);
        EXPECT_EQ(roped->_knotFrameName, "balloon/string-wrap.png");
        // The knot's fixture must be the last one, behind the platform's own.
        EXPECT_EQ(bodyShapes(platform).back(), shapes::balloonKnotShape);
        const eng::Node* host = Entity::getComponent<SpriteComponent>(platform)->getNode();
        EXPECT_EQ(Entity::getTransform(string)->getNode()->getParent(), host);
        EXPECT_EQ(Entity::getTransform(string)->getNode()->getPosition(), (eng::Vec2 {60, 52}));
        Entity::destroy(platform);
    }
    EXPECT_EQ(counts, (std::set<std::size_t> {5, 6}));
}

TEST_F(RecipeTest, ATiedBalloonRisesAndStaysWithinItsStringOfThePlatform)
{
    CollisionSystem world;
    // Made current before the platform is built, so that the bodies belong to the world stepped
    // below.
    world.makeCurrent();
    const EntityId platform = createStaticPlatformWithBalloon();
    eng::Node* host = Entity::getComponent<SpriteComponent>(platform)->getNode();
    // Moved after the string has been tied, so the balloon has to follow the platform to pass the
    // checks at the end.
    host->setPosition(320, 300);
    const EntityId string = Entity::getChildren(platform)[0];
    const EntityId balloon = Entity::getChildren(string)[0];
    const float length = 12.0f * static_cast<float>(segmentBodies(string).size());
    std::vector<CollisionEvent> events;
    // 180 steps of 1/60 second give the balloon three seconds to rise. The events are thrown away
    // each time, as only the movement matters.
    for (int frame = 0; frame < 180; ++frame) {
        world.evaluateCollisions(events, 1.0f / 60);
        events.clear();
    }
    // The knot again, this time measured from the platform's position and not from the corner of
    // its picture.
    const eng::Vec2 knot = host->getPosition() + eng::Vec2 {0, 21};
    const eng::Vec2 at = Entity::getTransform(balloon)->getWorldPosition();
    // For a string of 60 points the balloon must be more than 48 above the knot and less than 62
    // away from it, the 2 points being slack for the joints.
    EXPECT_GT(at.y, knot.y + length * 0.8f);
    EXPECT_LT(at.distance(knot), length + 2);
}

TEST_F(RecipeTest, TheBalloonsTokenKeepsUprightFallsHeavilyAndGripsWhatItLandsOn)
{
    const EntityId token = createBalloonCollectible();
    EXPECT_EQ(Entity::getIntegerProperty(token, Key::Type), EntityType::BalloonCollectible);
    EXPECT_EQ(Entity::getIntegerProperty(token, Key::Class), EntityClass::Collectible);
    EXPECT_EQ(Entity::getIntegerProperty(token, Key::Layer), EntityLayer::Items);
    EXPECT_NE(Entity::getComponent<BalloonCollectibleComponent>(token), nullptr);
    const b2Body* body = Entity::getComponent<PhysicsComponent>(token)->getBody();
    EXPECT_TRUE(body->IsFixedRotation());
    // The scale multiplies gravity for this body alone, so the token is pulled down five times as
    // hard as a body with the default scale of 1.
    EXPECT_EQ(body->GetGravityScale(), 5.0f);
    for (const b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
        // By default Box2D combines the friction of two fixtures as the square root of their
        // product: 100 against 0.2 gives about 4.5, so the grip is strong even where the ground
        // has little friction of its own.
        EXPECT_EQ(fixture->GetFriction(), 100.0f);
    }
    EXPECT_EQ(Entity::getTransform(token)->getNode()->getAnchorPoint(), (eng::Vec2 {0.5f, 0.5f}));
}

} // namespace
} // namespace kz2
