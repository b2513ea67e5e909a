/*
 * Builds mountain platforms, ropes and rocks through their recipes and checks the result: entity
 * types, components, child entities, body positions and joints. Three helpers do the reading: one
 * finds a child by type, one collects a rope's bodies and one counts a body's joints of a kind, so
 * a test can walk from platform to rope to segment. Bodies are placed in metres and the scene in
 * points, 32 to the metre, hence the factors of 32. The last test needs no entities and checks the
 * glide calculation alone against a table.
 */
#include "Recipes/MountainRecipes.h"

#include "Components/Monsters/Health.h"
#include "Components/Monsters/StompReactions.h"
#include "Components/Monsters/StompingRock.h"
#include "Components/Platforms/AttachedPlatforms.h"
#include "Components/Platforms/PlatformChildObjects.h"
#include "Core/ComponentPool.h"
#include "Core/Physics/CollisionSystem.h"
#include "Core/Physics/PhysicsComponent.h"
#include "Core/ScrollableComponent.h"
#include "Core/VisibilityComponent.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "Game/SoundComponents.h"
#include "Recipes/RopeJoints.h"
#include "Resources/SpriteComponent.h"
#include "kz2/ShapeNames.h"

#include "../Factory/RecipeFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace kz2 {
namespace {

using test::RecipeTest;

// Gives one body for each physics component of the rope, in the order the entity lists them. The
// rope test compares body i with the i-th centre from the origin, so it depends on that order. A
// rope without segments gives an empty vector.
std::vector<b2Body*> segmentBodies(EntityId rope)
{
    std::vector<b2Body*> bodies;
    for (const ComponentId& id : Entity::getComponentIds(rope, PhysicsComponent::TypeId)) {
        bodies.push_back(bodyOf(id));
    }
    return bodies;
}

// Box2D lists a joint with both bodies that it connects, so a hinge between two segments counts
// once for each of them. An inner segment therefore has two hinges and an end one has one, unless
// it is also tied to something else.
int jointsOfType(b2Body* body, b2JointType type)
{
    int count = 0;
    // A null body starts the walk at null and counts zero joints.
    for (b2JointEdge* edge = body ? body->GetJointList() : nullptr; edge; edge = edge->next) {
        count += edge->joint->GetType() == type ? 1 : 0;
    }
    return count;
}

// Looks at direct children only and returns the first match; deeper entities are reached by
// calling it again on the child found. With no match the id is invalid, so callers check it before
// they read from it.
EntityId childOfType(EntityId parent, std::int32_t type)
{
    for (const EntityId child : Entity::getChildren(parent)) {
        if (Entity::getIntegerProperty(child, Key::Type) == type) {
            return child;
        }
    }
    return EntityId::invalid();
}

// Mountain ropes lie to the right from their origin, segment centres at half a spacing (whole points)
// and then whole spacings, hinged at the exact middles; the strong rope is lighter and also ties each
// pair of neighbours within one spacing.
TEST_F(RecipeTest, MountainRopesLieToTheRightAndTheStrongOneIsTied)
{
    struct Case {
        bool strong;
        std::int32_t count, spacing;
    };
    // The short ropes cover the ends of the range: one segment has no neighbour to hinge to, and
    // none leaves nothing to lay. The spacing of 11 is odd, so its half is rounded.
    for (const Case c : {Case {false, 6, 12}, Case {true, 4, 11}, Case {false, 1, 12}, Case {true, 0, 10}}) {
        SCOPED_TRACE(testing::Message() << c.strong << " " << c.count << " " << c.spacing);
        const RopeSegments rope
            = c.strong ? createStrongRope(c.count, c.spacing, 5) : createRope(c.count, c.spacing, 5);
        EXPECT_EQ(Entity::getIntegerProperty(rope.rope, Key::Type), EntityType::Rope);
        EXPECT_EQ(Entity::getIntegerProperty(rope.rope, Key::Class), EntityClass::SceneObject);
        EXPECT_EQ(Entity::getIntegerProperty(rope.rope, Key::Layer), EntityLayer::Platforms);
        // A rope of one segment sets only firstSegment and leaves lastSegment empty; an empty rope
        // sets neither.
        EXPECT_EQ(rope.firstSegment.resolve() != nullptr, c.count >= 1);
        EXPECT_EQ(rope.lastSegment.resolve() != nullptr, c.count >= 2);
        const std::vector<b2Body*> bodies = segmentBodies(rope.rope);
        // Stops the test on a wrong count, since the loop below indexes the bodies up to count.
        ASSERT_EQ(bodies.size(), static_cast<std::size_t>(c.count));
        // Integer division: a spacing of 11 gives 5, so the four centres lie at 5, 16, 27 and 38.
        const std::int32_t halfSpacing = c.spacing / 2; // whole points, as the rope lays it
        for (std::int32_t i = 0; i < c.count; ++i) {
            const float centre = static_cast<float>(halfSpacing + i * c.spacing);
            EXPECT_NEAR(bodies[i]->GetPosition().x * 32, centre, 1e-3f);
            EXPECT_NEAR(bodies[i]->GetPosition().y, 0.0f, 1e-6f);
            EXPECT_FLOAT_EQ(bodies[i]->GetGravityScale(), c.strong ? 0.25f : 1.0f);
            // Each comparison adds 0 or 1: in a rope of six the ends get 1 and the others 2, and a
            // lone segment gets 0.
            const int neighbours = (i > 0) + (i + 1 < c.count);
            EXPECT_EQ(jointsOfType(bodies[i], e_revoluteJoint), neighbours);
            EXPECT_EQ(jointsOfType(bodies[i], e_distanceJoint), c.strong ? neighbours : 0);
            // Segment 0 has no predecessor, so its walk starts at null and bodies[i - 1] is never
            // read there.
            for (b2JointEdge* edge = i > 0 ? bodies[i]->GetJointList() : nullptr; edge; edge = edge->next) {
                if (edge->other == bodies[i - 1] && edge->joint->GetType() == e_revoluteJoint) {
                    // Half the spacing is exact here, unlike halfSpacing: for centres 5 and 16 the
                    // hinge is at 16 - 5.5 = 10.5, midway between them.
                    const float middle = centre - static_cast<float>(c.spacing) * 0.5f;
                    EXPECT_NEAR(edge->joint->GetAnchorA().x * 32, middle, 1e-3f) << i;
                }
            }
        }
    }
}

// "monstR": a crumbling mountain platform whose rope of six segments 12 points apart holds the
// monster rock at its far end, 72 points out, hinged at both ends and tied to the platform within the
// rope's length; the rock rides the platform and can be stomped.
TEST_F(RecipeTest, TheMonsterRockHangsAtTheEndOfItsRope)
{
    const EntityId host = createRightStickWithMonsterRock();
    const EntityId rope = childOfType(host, EntityType::Rope);
    const EntityId rock = childOfType(host, EntityType::MonsterRock);
    ASSERT_TRUE(Entity::isValid(rope));
    ASSERT_TRUE(Entity::isValid(rock));
    EXPECT_EQ(Entity::getIntegerProperty(rock, Key::Class), EntityClass::Monster);
    EXPECT_NE(Entity::getComponent<PlatformChildObjectBehaviorComponent>(rope), nullptr);
    EXPECT_NE(Entity::getComponent<RockAttachedToRope>(rock), nullptr);
    EXPECT_NE(Entity::getComponent<HealthComponent>(rock), nullptr);
    // The property is read as a signed integer, so both sides are cast to compare the same 32 bits
    // even when the top one is set.
    EXPECT_EQ(static_cast<std::uint32_t>(Entity::getIntegerProperty(rock, Key::HeadBounceShape)),
        static_cast<std::uint32_t>(shapes::monsterRockShape));
    EXPECT_EQ(Entity::getTransform(rope)->getNode()->getLocalZOrder(), -1) << "behind the platform";
    b2Body* rockBody = Entity::getComponent<PhysicsComponent>(rock)->getBody();
    ASSERT_NE(rockBody, nullptr);
    EXPECT_EQ(rockBody->GetType(), b2_dynamicBody);
    // Six segments 12 points apart make 72 points, which is 2.25 m, the same figure as the tie's
    // greatest length below.
    EXPECT_NEAR(rockBody->GetPosition().x, 72.0f / 32, 1e-4f);
    EXPECT_EQ(jointsOfType(rockBody, e_revoluteJoint), 1);
    // Without this the loop below would pass silently if there were no distance joint to look at.
    ASSERT_EQ(jointsOfType(rockBody, e_distanceJoint), 1);
    for (b2JointEdge* edge = rockBody->GetJointList(); edge; edge = edge->next) {
        if (edge->joint->GetType() == e_distanceJoint) {
            EXPECT_NEAR(static_cast<b2DistanceJoint*>(edge->joint)->GetMaxLength(), 2.25f, 1e-4f);
        }
    }
    const std::vector<b2Body*> segments = segmentBodies(rope);
    ASSERT_EQ(segments.size(), 6u);
    EXPECT_EQ(jointsOfType(segments.front(), e_revoluteJoint), 2) << "the platform and the next segment";
    EXPECT_EQ(jointsOfType(segments.back(), e_revoluteJoint), 2) << "the last but one and the rock";
}

// "stompR" answers the platform; its stomping rock stands on it at (60, 66) as a monster that the hero
// stomps and shots hurt.
TEST_F(RecipeTest, TheStompingRockStandsOnItsPlatform)
{
    const EntityId platform = createStompingRockMonsterOnStaticPlatform();
    EXPECT_EQ(Entity::getIntegerProperty(platform, Key::Class), EntityClass::Platform);
    const EntityId rock = childOfType(platform, EntityType::StompingRockMonster);
    ASSERT_TRUE(Entity::isValid(rock));
    EXPECT_EQ(Entity::getTransform(rock)->getNode()->getPosition(), (eng::Vec2 {60, 66}));
    for (const std::uint32_t type :
        {PlatformChildObjectBehaviorComponent::TypeId, PhysicsComponent::TypeId, VisibilityComponent::TypeId,
            HealthComponent::TypeId, HeadBounceBehaviorComponent::TypeId, AudioNearbyComponent::TypeId,
            ProjectileDamageComponent::TypeId, StompingRockMonsterBehavior::TypeId}) {
        EXPECT_NE(Entity::getComponent(rock, type), nullptr) << type;
    }
    EXPECT_EQ(static_cast<std::uint32_t>(Entity::getIntegerProperty(rock, Key::HeadBounceShape)),
        static_cast<std::uint32_t>(shapes::stompingRockMonsterShape));
}

// The blue platform tied to the static one glides under it: the static platform becomes its child,
// leaves the scroll to it, and the rope of 15 segments runs between their sticks.
TEST_F(RecipeTest, TheTiedPlatformsHangTogether)
{
    // The entities are nested: the blue platform holds the static one, that holds a stick, and the
    // stick holds the rope. Each lookup starts from the one before.
    const EntityId blue = createMovingAttachedToStaticPlatform();
    EXPECT_EQ(Entity::getIntegerProperty(blue, Key::Type), EntityType::BlueStaticPlatform);
    EXPECT_NE(Entity::getComponent<AttachedPlatformsBehaviorComponent>(blue), nullptr);
    const EntityId host = childOfType(blue, EntityType::StaticPlatform);
    ASSERT_TRUE(Entity::isValid(host));
    EXPECT_EQ(Entity::getComponent(host, ScrollableComponent::TypeId), nullptr);
    const EntityId stick = childOfType(host, EntityType::MovingPlatformAttachedToRope);
    ASSERT_TRUE(Entity::isValid(stick));
    const EntityId rope = childOfType(stick, EntityType::Rope);
    ASSERT_TRUE(Entity::isValid(rope));
    EXPECT_EQ(segmentBodies(rope).size(), 15u);
    // Both platforms have a child of this type, so the parent passed in decides which stick is
    // found; this is the blue platform's own.
    EXPECT_TRUE(Entity::isValid(childOfType(blue, EntityType::MovingPlatformAttachedToRope)));
}

// The partner's position is an offset from the platform, so it must change by the opposite of the
// platform's move to stand still. In every row the two x values keep their sum: gliding, 300 + 10
// becomes 302 + 8.
TEST(AttachedPlatforms, TheHangingPlatformGlidesAndTurnsWithItsPartnerStandingStill)
{
    struct Case {
        const char* what;
        eng::Vec2 platform, partner;
        float speed;
        std::int32_t rope;
        GlideStep step;
    };
    // Past a margin the platform is put back on it, 590 to 576 or 50 to 64, and the speed changes
    // sign. With a rope of 150, the offset (10, 142.5) is about 142.9 long and the glide goes on,
    // while (70, 142.5) is about 158.8 long and turns it.
    const Case cases[] = {
        {"past the right margin", {590, 100}, {0, 142.5f}, 2, 150, {{576, 100}, {14, 142.5f}, -2}},
        {"past the left margin", {50, 100}, {0, 142.5f}, -2, 150, {{64, 100}, {-14, 142.5f}, 2}},
        {"gliding", {300, 100}, {10, 142.5f}, 2, 150, {{302, 100}, {8, 142.5f}, 2}},
        {"at the rope's length", {300, 100}, {70, 142.5f}, 2, 150, {{298, 100}, {72, 142.5f}, -2}},
        {"no rope", {300, 100}, {0, 0}, 2, 0, {{298, 100}, {2, 0}, -2}},
    };
    for (const Case& c : cases) {
        // With a last argument of 1, a speed of 2 moves the platform 2 points.
        const GlideStep step = glideUnderPartner(c.platform, c.partner, c.speed, c.rope, 1.0f);
        EXPECT_EQ(step.platform, c.step.platform) << c.what;
        EXPECT_EQ(step.partner, c.step.partner) << c.what;
        EXPECT_EQ(step.speed, c.step.speed) << c.what;
    }
}

} // namespace
} // namespace kz2
