/*
 * Builds the pirate monsters through the registry or their create functions and compares
 * components, properties, shapes and node placement with expected values. A ghost is an entity of
 * its own, while a hopper's name yields a static platform whose single child is the pirate, so
 * those checks go through the platform first. The last test drives the bounce component by hand,
 * frame by frame, to compare a captain's arc with a skeleton's. It relies on the frame step being
 * set in the static CoreTime before the first hop.
 */
#include "Recipes/PirateRecipes.h"

#include "Components/Monsters/Health.h"
#include "Components/Monsters/MotionPatterns.h"
#include "Components/Monsters/StompReactions.h"
#include "Components/Monsters/Walkers.h"
#include "Components/Platforms/PlatformChildObjects.h"
#include "Core/Globals.h"
#include "Core/ScrollableComponent.h"
#include "Core/VisibilityComponent.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Game/SoundComponents.h"
#include "Render/GLProgram.h"
#include "Resources/SpriteComponent.h"
#include "kz2/ShapeNames.h"

#include "../Factory/RecipeFixture.h"

#include <gtest/gtest.h>

namespace kz2 {
namespace {

using test::RecipeTest;

float visibilityOffset(EntityId id)
{
    return Entity::getComponent<VisibilityComponent>(id)->visibilityOffset();
}

TEST_F(RecipeTest, GhostsWalkAndScrollOnTheirOwnAndAreStompedOnTheirBodies)
{
    const std::pair<const char*, std::uint64_t> ghosts[] = {{"ghostG", shapes::ghostGreenShape},
        {"ghostC", shapes::ghostCyanShape}, {"ghostT", shapes::ghostTransparentShape}};
    // The comparison with componentTypes() is between vectors, so the order counts as well as the
    // set: a recipe that adds the same components in another sequence fails here.
    const std::vector<std::uint32_t> parts = {SpriteComponent::TypeId, PhysicsComponent::TypeId,
        HealthComponent::TypeId, HeadBounceBehaviorComponent::TypeId, AudioNearbyComponent::TypeId,
        LeftRightWalkAndWobbleMotionBehaviorComponent::TypeId, ProjectileDamageComponent::TypeId,
        ScrollableComponent::TypeId, VisibilityComponent::TypeId};
    for (const auto& [name, shape] : ghosts) {
        SCOPED_TRACE(name);
        const EntityId ghost = EntityFactory::createObject(std::string_view(name));
        EXPECT_EQ(Entity::getIntegerProperty(ghost, Key::Type), EntityType::ClassicBlueMonster);
        EXPECT_EQ(Entity::getIntegerProperty(ghost, Key::Class), EntityClass::Monster);
        EXPECT_EQ(Entity::getIntegerProperty(ghost, Key::Layer), EntityLayer::Monsters);
        EXPECT_EQ(componentTypes(ghost), parts);
        EXPECT_EQ(bodyShapes(ghost), std::vector<std::uint64_t> {shape});
        // The shape is a 64-bit value but the property holds 32 bits, so the expectation narrows
        // it the same way before comparing.
        EXPECT_EQ(Entity::getIntegerProperty(ghost, Key::HeadBounceShape), static_cast<std::int32_t>(shape));
    }
}

TEST_F(RecipeTest, HoppersStandFiftyPointsAboveTheirPlatformAndRideItFacingTheHero)
{
    const std::pair<const char*, std::uint64_t> hoppers[]
        = {{"capt1", shapes::captain1Shape}, {"skel1", shapes::skeleton1Shape},
            {"capt2", shapes::captain2Shape}, {"skel2", shapes::skeleton2Shape}};
    // The green ghost serves as the yardstick: each hopper's offset is compared with this one
    // value, so no number has to be written down here.
    const float sharedOffset = visibilityOffset(createPirateMonsterGhostGreen());
    for (const auto& [name, shape] : hoppers) {
        SCOPED_TRACE(name);
        const EntityId platform = EntityFactory::createObject(std::string_view(name));
        EXPECT_EQ(Entity::getIntegerProperty(platform, Key::Type), EntityType::StaticPlatform);
        // Fatal on purpose, because the next line indexes the first child and would read past the
        // end of an empty list.
        ASSERT_EQ(Entity::getChildren(platform).size(), 1u);
        const EntityId pirate = Entity::getChildren(platform)[0];
        EXPECT_EQ(Entity::getIntegerProperty(pirate, Key::Type), EntityType::BouncingPirateMonster);
        EXPECT_EQ(bodyShapes(pirate), std::vector<std::uint64_t> {shape});
        EXPECT_EQ(Entity::getIntegerProperty(pirate, Key::HeadBounceShape), static_cast<std::int32_t>(shape));
        // A hopper has no scrolling of its own; its node hangs under the platform's sprite node,
        // as checked below, and moves along with that.
        EXPECT_EQ(Entity::getComponent<ScrollableComponent>(pirate), nullptr);
        EXPECT_NE(Entity::getComponent<FaceToPlayerBehaviorComponent>(pirate), nullptr);
        EXPECT_NE(Entity::getComponent<PlatformChildObjectBehaviorComponent>(pirate), nullptr);
        // All seven share one box to leave the world by, whatever their bodies.
        EXPECT_EQ(visibilityOffset(pirate), sharedOffset);
        const eng::Node* host = Entity::getComponent<SpriteComponent>(platform)->getNode();
        const eng::Node* node = Entity::getTransform(pirate)->getNode();
        EXPECT_EQ(node->getParent(), host);
        // The position is in the host's own coordinates, from its lower left corner: a host 120
        // points wide and 40 high would put the pirate at (60, 90).
        EXPECT_EQ(node->getPosition(),
            (eng::Vec2 {host->getContentSize().width / 2, host->getContentSize().height + 50}));
    }
}

// Hops until the second landing; answers the peak above the floor and the frames it took to get there.
std::pair<float, int> firstHop(EntityId pirate)
{
    auto* bounce = Entity::getComponent<BounceMotionBehaviorComponent>(pirate);
    eng::Node* node = Entity::getTransform(pirate)->getNode();
    bounce->awake();
    const float floor = node->getPosition().y;
    float peak = floor;
    int apexFrame = 0;
    for (int frame = 1; frame <= 200; ++frame) {
        bounce->performBehavior();
        // Strictly greater, so the first frame at the highest point is kept and a later hop of
        // equal height does not move the apex.
        if (node->getPosition().y > peak) {
            peak = node->getPosition().y;
            apexFrame = frame;
        }
    }
    return {peak - floor, apexFrame};
}

TEST_F(RecipeTest, ASkeletonHopsLowerAndSlowerThanACaptain)
{
    // The step is set once for both hops, so the two apex frames are counted in the same sixtieths
    // of a second.
    CoreTime::reset();
    CoreTime::update(1.0f / 60);
    const auto [captainPeak, captainApex] = firstHop(createBouncingPirateMonsterCaptain1());
    const auto [skeletonPeak, skeletonApex] = firstHop(createBouncingPirateMonsterSkeleton2());
    EXPECT_NEAR(captainApex, 30, 1);
    EXPECT_NEAR(skeletonApex, 40, 1);
    // Half the launch speed times the frames to the apex, in points.
    EXPECT_NEAR(captainPeak, 2 * 5.0f * 30 / 2, 6);
    // The captain's peak comes to 2 * 5 * 30 / 2 = 150 and the skeleton's to 2 * 3 * 40 / 2 = 120.
    // With 6 points of tolerance the bands are 144 to 156 and 114 to 126, which do not overlap.
    EXPECT_NEAR(skeletonPeak, 2 * 3.0f * 40 / 2, 6);
    EXPECT_LT(skeletonPeak, captainPeak);
}

} // namespace
} // namespace kz2
