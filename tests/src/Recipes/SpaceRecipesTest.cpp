/*
 * Builds space-theme objects from their recipes and checks what they are made of and how they
 * react to a few direct calls. One test drives a falling rock piece by hand for two frames, one
 * compares kinds, parts and bodies from a table, and one checks settings that a parts list cannot
 * show, such as speeds, gravity and the health lost to a shot. No scene loop runs: behaviours are
 * called and messages are sent straight from the tests. The frame clock is global, so the test
 * that sets it also resets it.
 */
#include "Recipes/SpacePlatformRecipes.h"

#include "Components/Monsters/Health.h"
#include "Components/Monsters/SpaceMeteor.h"
#include "Components/Monsters/StompReactions.h"
#include "Components/Platforms/CrumblingPlatforms.h"
#include "Components/Platforms/EightCurveMovement.h"
#include "Components/Platforms/ZeroGravityPlatform.h"
#include "Components/Player/ProjectileBehaviorComponents.h"
#include "Core/MonoNodeComponent.h"
#include "Core/Physics/PhysicsComponent.h"
#include "Game/AnimationComponents.h"
#include "Game/SoundComponents.h"
#include "Recipes/SpaceMonsterRecipes.h"
#include "Recipes/SpaceObjectRecipes.h"
#include "kz2/ShapeNames.h"

#include <box2d/box2d.h>

#include "Components/Platforms/FallBehavior.h"
#include "Core/Globals.h"
#include "Core/ScrollableComponent.h"
#include "Core/VisibilityComponent.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "Render/Sprite.h"
#include "Resources/SpriteComponent.h"

#include "../Factory/ComponentKinds.h"
#include "../Factory/RecipeFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace kz2 {
namespace {

using namespace test::kinds;
using test::RecipeTest;

// The rock falls as whatever sprite the breaking platform hands it, from where it is put, by the
// fall it is given: nothing of the stand-in sprite or a body gets in the way.
TEST_F(RecipeTest, RockPieceFallsAsTheSpriteItIsHanded)
{
    const EntityId piece = createSpaceCrumblingPlatformRockPieceEntity();
    EXPECT_EQ(Entity::getIntegerProperty(piece, Key::Type), EntityType::SpaceCrumblingPlatformRockPiece);
    EXPECT_EQ(Entity::getIntegerProperty(piece, Key::Class), EntityClass::SceneObject);
    EXPECT_EQ(Entity::getIntegerProperty(piece, Key::Layer), EntityLayer::Platforms);
    EXPECT_EQ(componentTypes(piece),
        (Types {SpriteComponent::TypeId, ScrollableComponent::TypeId, FallBehaviorComponent::TypeId,
            VisibilityComponent::TypeId}));
    EXPECT_TRUE(bodyShapes(piece).empty());

    // The test keeps its own reference to the sprite, since it goes on reading position and
    // rotation after handing it to the piece.
    eng::RefPtr<eng::Sprite> rock(eng::Sprite::create());
    // The sprite is swapped in before the fall starts, so that the fall moves this node and not
    // the one the recipe made.
    Entity::getComponent<MonoNodeComponent>(piece)->setNode(rock.get(), false);
    rock->setPosition({200, 300});
    auto* fall = Entity::getComponent<FallBehaviorComponent>(piece);
    // After two frames from rest this gives half of -0.24 times 4, which is -0.48, so the rock
    // should be at 299.52.
    constexpr float Down = -0.24f; // points per frame squared
    constexpr float Drift = 0.5f;
    // The third value is the turn per frame: two frames at 0.3 give the rotation of 0.6 expected
    // below.
    fall->configure(Down, Drift, 0.3f);
    fall->makeFall();
    // With no game loop to set the clock, the test states one frame at 60 frames a second itself;
    // both values have to be in place before the behaviour runs.
    CoreTime::deltaTime = 1.0f / 60;
    CoreTime::fpsFactor = 1.0f;
    fall->performBehavior();
    fall->performBehavior();
    // Two frames from rest: half of a times two squared.
    EXPECT_NEAR(rock->getPositionY(), 300 + Down * 2, 1e-3f);
    // Only the direction of the drift is checked, not its distance.
    EXPECT_GT(rock->getPositionX(), 200);
    EXPECT_NEAR(rock->getRotation(), 0.6f, 1e-3f);
    // These clock values are static and would otherwise carry over into whichever test runs next
    // in the process.
    CoreTime::reset();
}

// The objects that the theme and other objects make, and those that nothing builds yet: each kind and
// its parts in order, with its bodies.
TEST_F(RecipeTest, SpaceObjectsWithoutANameHaveTheirPartsInOrder)
{
    constexpr std::uint32_t Straight = ConstantTrajectoryProjectileBehaviorComponent::TypeId;
    struct Case {
        const char* name;
        // A plain function pointer, so a recipe that takes arguments needs a lambda without
        // captures around it, as the car's row has.
        EntityId (*recipe)();
        std::int32_t type;
        std::int32_t entityClass;
        std::int32_t layer;
        // Body appears once for each shape in the bodies column: the floating rock lists it twice
        // and names two shapes, while the car and the planet have neither. A body added to a
        // recipe therefore changes both columns.
        Types parts;
        std::vector<std::uint64_t> bodies;
    };
    const Case cases[] = {
        {"alien's laser", createSpacePlatformDestroyingMonsterProjectileEntity,
            EntityType::SpacePlatformDestroyingMonsterProjectile, EntityClass::Projectile,
            EntityLayer::Projectiles, {Sprite, Scroll, Visibility, Straight, Body}, {shapes::alienLaser}},
        {"meteor", createSpaceMeteorEntity, EntityType::SpaceMeteor, EntityClass::SceneObject,
            EntityLayer::Monsters, {Scroll, Straight, Visibility, SpaceMeteorComponent::TypeId, Body, Node},
            {shapes::meteorCollision}},
        {"car", [] { return createSpaceCarEntity(false, 200); }, EntityType::SpaceCar,
            EntityClass::Background, EntityLayer::Background,
            {Scroll, Visibility, Node, PlayOnceAnimationComponent::TypeId}, {}},
        {"planet", createSpaceMarsWithRocketEntity, EntityType::SpaceMarsWithRocket, EntityClass::Background,
            EntityLayer::Background, {Scroll, Visibility, Node, PlayLoopAnimationComponent::TypeId}, {}},
        {"floating rock", createSpaceBrokenPlatformEntity, EntityType::BrokenPlatform, EntityClass::Platform,
            EntityLayer::Platforms,
            {Sprite, Scroll, CrumblingPlatformBehaviorComponent::TypeId, Visibility, Body, Body},
            {shapes::platformTopShape, shapes::spacePlatformBodyShape}},
        {"winged cyclops", createSpaceFlyingCyclopMonster, EntityType::ClassicFlyingCyclopMonster,
            EntityClass::Monster, EntityLayer::Monsters,
            {Node, Scroll, Visibility, EightCurveMovementComponent::TypeId,
                HeadBounceBehaviorComponent::TypeId, AudioNearbyComponent::TypeId,
                ProjectileDamageComponent::TypeId, HealthComponent::TypeId, Body, AudioLoopComponent::TypeId},
            {shapes::wingedCyclopsCollision}},
    };
    for (const Case& c : cases) {
        // Names the row in any failure until the end of this pass, so the checks below need no
        // message of their own.
        SCOPED_TRACE(c.name);
        const EntityId id = c.recipe();
        EXPECT_EQ(Entity::getIntegerProperty(id, Key::Type), c.type);
        EXPECT_EQ(Entity::getIntegerProperty(id, Key::Class), c.entityClass);
        EXPECT_EQ(Entity::getIntegerProperty(id, Key::Layer), c.layer);
        EXPECT_EQ(componentTypes(id), c.parts);
        EXPECT_EQ(bodyShapes(id), c.bodies);
    }
}

// Both cars play the saucer car's timeline once, far behind the world, where they are told; the
// floating rock outside play carries no drift of its own and its body floats; the scout ship goes at the
// first hit, the platform the monsters take at its first shot.
TEST_F(RecipeTest, SpaceObjectsAreSetUpAsTheyPlay)
{
    // The flag must make no difference to the timeline, the speed or the place, so both values go
    // through the same checks.
    for (const bool ufo : {false, true}) {
        const EntityId car = createSpaceCarEntity(ufo, 200);
        EXPECT_EQ(Entity::getComponent<PlayOnceAnimationComponent>(car)->timelineFileName, "spacecar-ufo");
        // The car moves at a tenth of the scroll's speed.
        EXPECT_FLOAT_EQ(Entity::getComponent<ScrollableComponent>(car)->getSpeedFactor(), 0.1f);
        EXPECT_EQ(Entity::getTransform(car)->getNode()->getPosition(), (eng::Vec2 {320, 760}));
    }
    const EntityId rock = createSpaceBrokenPlatformEntity();
    EXPECT_EQ(Entity::getComponent<ZeroGravityPlatformBehaviorComponent>(rock), nullptr);
    EXPECT_FLOAT_EQ(
        Entity::getComponent<CrumblingPlatformBehaviorComponent>(rock)->_piecesGravityScale, 0.2f);
    // The rock has two bodies, and back() takes the second, which the table in the test above
    // lists as the platform body and not the top. The cast is valid because the ids were already
    // filtered by the physics type.
    const b2Body* floating = static_cast<PhysicsComponent*>(
        Entity::getComponentIds(rock, PhysicsComponent::TypeId).back().resolve())
                                 ->getBody();
    ASSERT_NE(floating, nullptr);
    // A gravity scale of zero keeps the world's gravity from pulling on the body, and fixed
    // rotation keeps contacts from tipping it.
    EXPECT_EQ(floating->GetGravityScale(), 0.0f);
    EXPECT_TRUE(floating->IsFixedRotation());

    // Both entities are built before the loop's first pass, and each then gets a message of its
    // own.
    for (const EntityId once : {createSpaceShipAlien(), createSpaceMonsterDestroyablePlatformEntity()}) {
        // Taking a single health point must be enough to neutralize either object, so a recipe
        // that gave one of them more health would fail here.
        MsgChangeHealth shot(-1);
        sendMessage(once, shot);
        EXPECT_TRUE(Entity::getBoolProperty(once, Key::IsNeutralized));
    }
    // The mark is read from a newly built platform, because the one in the loop has already been
    // shot.
    EXPECT_TRUE(Entity::getBoolProperty(
        createSpaceMonsterDestroyablePlatformEntity(), Key::IsMonsterDestroyablePlatform));
}

} // namespace
} // namespace kz2
