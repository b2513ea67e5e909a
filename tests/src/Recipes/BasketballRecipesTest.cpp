/*
 * Checks what the basketball recipes assemble: the rim with its net, the hoops, the platforms that
 * carry a forward or the runner, and the ball. Hoops and platforms are each expected to own
 * exactly one child entity, which rimOf() fetches for forwards and the runner as well as for rims.
 * rimOffset() goes a step further and moves the host, then runs the child's mirror behaviour once
 * by hand, because no frames are played here. Lists of components and shapes are compared in
 * order, so a recipe that adds the same parts in another order fails.
 */
#include "Recipes/BasketballRecipes.h"

#include "Components/Monsters/BasketballForward.h"
#include "Components/Monsters/BasketballHoop.h"
#include "Components/Monsters/BasketballRunner.h"
#include "Components/Platforms/EntityPlacement.h"
#include "Components/Platforms/SequencedPlatform.h"
#include "Components/Player/ProjectileBehaviorComponents.h"
#include "Components/Player/RivalJump.h"
#include "Core/MonoNodeComponent.h"
#include "Core/ScrollableComponent.h"
#include "Core/VisibilityComponent.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Factory/AttachmentRecipes.h"
#include "Game/SoundComponents.h"
#include "Resources/SpriteComponent.h"
#include "kz2/ShapeNames.h"

#include "../Factory/RecipeFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace kz2 {
namespace {

using test::RecipeTest;

eng::Node* nodeOf(EntityId id)
{
    return Entity::getTransform(id)->getNode();
}

// The rim and net that follow a hoop or a platform: its only child entity.
EntityId rimOf(EntityId host)
{
    const auto children = Entity::getChildren(host);
    // A fatal ASSERT cannot be used in a function that returns a value, so a wrong count is
    // reported and the test goes on. The empty case then returns a default id, because front() on
    // an empty list is undefined.
    EXPECT_EQ(children.size(), 1u);
    return children.empty() ? EntityId {} : children.front();
}

// Where the rim sits once it has followed its host.
eng::Vec2 rimOffset(EntityId host)
{
    const EntityId rim = rimOf(host);
    // The host is moved away from where it was built, so the rim has to follow to give the right
    // answer. With the host at (300, 500) and the rim mirrored to (300, 471), the difference is
    // (0, -29), whatever place was picked for the host.
    nodeOf(host)->setPosition({300, 500});
    Entity::getComponent<MirrorPositionBehaviorComponent>(rim)->performBehavior();
    return nodeOf(rim)->getPosition() - nodeOf(host)->getPosition();
}

TEST_F(RecipeTest, RimAndNetCarryTheRimAndTheThreeNetSensorsInOrder)
{
    const EntityId rim = createBasketballRimAndNet("hoop/net.png", 36.0f);
    EXPECT_EQ(Entity::getIntegerProperty(rim, Key::Type), EntityType::BasketballRimAndNet);
    EXPECT_EQ(Entity::getIntegerProperty(rim, Key::Class), EntityClass::SceneObject);
    EXPECT_EQ(Entity::getIntegerProperty(rim, Key::Layer), EntityLayer::Items);
    // PhysicsComponent appears four times, once for each shape in the list of bodies below. The
    // post behaviour comes after all four.
    const std::vector<std::uint32_t> parts = {MonoNodeComponent::TypeId, VisibilityComponent::TypeId,
        PhysicsComponent::TypeId, PhysicsComponent::TypeId, PhysicsComponent::TypeId,
        PhysicsComponent::TypeId, BasketballHoopPostBehaviorComponent::TypeId, ScrollableComponent::TypeId};
    EXPECT_EQ(componentTypes(rim), parts);
    const std::vector<std::uint64_t> bodies = {shapes::hoopRimShape, shapes::hoopScoreSensorShape,
        shapes::hoopMiddleSensorShape, shapes::hoopEntrySensorShape};
    EXPECT_EQ(bodyShapes(rim), bodies);
    // The flags are gathered in the order of the component set, so the first one belongs to the
    // rim and the other three to the net's sensors.
    std::vector<bool> sensors;
    for (const ComponentId& id : Entity::getComponentSet(rim)) {
        if (auto* body = dynamic_cast<PhysicsComponent*>(id.resolve())) {
            sensors.push_back(body->isSensor());
        }
    }
    EXPECT_EQ(sensors, (std::vector<bool> {false, true, true, true})) << "balls knock only against the rim";
}

TEST_F(RecipeTest, HoopVariantsOneToThreeHangTheRimHigher)
{
    // Variants 1 to 3 hang the rim 29 points below the hoop's position, and the others tried hang
    // it at 49. For a hoop at height 500 that is 471 against 451, so the named variants sit 20
    // points higher.
    for (const int variant : {1, 2, 3}) {
        EXPECT_EQ(rimOffset(createBasketballHoop(variant)), (eng::Vec2 {0, -29})) << variant;
    }
    // Zero, a negative number and numbers past 3 must all fall back to the lower rim instead of
    // failing.
    for (const int variant : {0, -1, 4, 7}) {
        EXPECT_EQ(rimOffset(createBasketballHoop(variant)), (eng::Vec2 {0, -49})) << variant;
    }
    const EntityId scene = createSceneBasketballHoop();
    EXPECT_EQ(Entity::getIntegerProperty(scene, Key::Type), EntityType::BasketballHoop);
    EXPECT_EQ(rimOffset(scene), (eng::Vec2 {0, -29}));
    // Hoops that come with a platform use the lower offset too, whether the platform moves or not.
    for (EntityId (*recipe)() :
        {createBasketballHoopWithStaticPlatform, createBasketballHoopWithMovingPlatform}) {
        EXPECT_EQ(rimOffset(recipe()), (eng::Vec2 {0, -49}));
    }
}

TEST_F(RecipeTest, ForwardsStandOnTheirPlatformAndOnlyTheNamedColoursHearBalls)
{
    struct Case {
        EntityId (*recipe)();
        std::vector<std::uint64_t> bodies;
    };
    // The last row wraps a recipe that takes a name. Its lambda captures nothing, so it converts
    // to the plain function pointer the struct holds. That forward is expected to have its body
    // shape alone, with no catch shape, while the first two rows have a catch shape each of their
    // own.
    const Case cases[] = {
        {createBasketballForwardAIOnStaticPlatform,
            {shapes::forwardLeftCollision, shapes::forwardCatchShape}},
        {createBasketballOrangeForwardAIOnStaticPlatform,
            {shapes::forwardLeftCollision, shapes::orangeForwardCatchShape}},
        {[] { return createBasketballForwardAITypeOnStaticPlatform("basketballgreensidemonster"); },
            {shapes::forwardLeftCollision}},
    };
    for (const Case& c : cases) {
        const EntityId platform = c.recipe();
        EXPECT_EQ(Entity::getIntegerProperty(platform, Key::Type), EntityType::StaticPlatform);
        const EntityId forward = rimOf(platform);
        EXPECT_EQ(Entity::getIntegerProperty(forward, Key::Type), EntityType::AIPlayer);
        EXPECT_EQ(Entity::getIntegerProperty(forward, Key::Class), EntityClass::Monster);
        EXPECT_EQ(Entity::getIntegerProperty(forward, Key::Layer), EntityLayer::Player);
        EXPECT_EQ(static_cast<std::uint32_t>(Entity::getIntegerProperty(forward, Key::HeadBounceShape)),
            static_cast<std::uint32_t>(shapes::forwardLeftCollision));
        EXPECT_EQ(bodyShapes(forward), c.bodies);
        EXPECT_FALSE(Entity::getComponent<ZibbetAIStateComponent>(forward)->jumpSoundEnabled);
        // The forward keeps the recipe of its ball as a function pointer, so the check compares
        // addresses and no ball is created.
        EXPECT_EQ(Entity::getComponent<BasketballForwardAIBehaviorComponent>(forward)->ballRecipe,
            &createBasketballProjectile);
        // Being a child entity is not enough to move along with the platform on screen. The
        // forward's node must also hang under the node of the platform's sprite.
        EXPECT_EQ(nodeOf(forward)->getParent(), Entity::getComponent<SpriteComponent>(platform)->getNode())
            << "it rides on the platform's sprite";
    }
}

TEST_F(RecipeTest, TheRunnerIsAShootableMonsterWaitingOnItsCoursePlatform)
{
    const EntityId platform = createBasketballRunnerAIOnStaticPlatform();
    EXPECT_EQ(Entity::getIntegerProperty(platform, Key::Type), EntityType::StaticPlatform);
    EXPECT_NE(Entity::getComponent<SequencedPlatformComponent>(platform), nullptr)
        << "its start is a course step";
    const EntityId runner = rimOf(platform);
    EXPECT_EQ(Entity::getIntegerProperty(runner, Key::Type), EntityType::AIPlayer);
    EXPECT_EQ(Entity::getIntegerProperty(runner, Key::Class), EntityClass::Monster)
        << "a rival only once its behaviour wakes";
    // The runner sits on the monsters' layer, unlike the forwards, which have the same type and
    // class but stand on the player's layer.
    EXPECT_EQ(Entity::getIntegerProperty(runner, Key::Layer), EntityLayer::Monsters);
    EXPECT_EQ(static_cast<std::uint32_t>(Entity::getIntegerProperty(runner, Key::HeadBounceShape)),
        static_cast<std::uint32_t>(shapes::forwardLeftCollision));
    EXPECT_EQ(bodyShapes(runner),
        (std::vector<std::uint64_t> {shapes::forwardLeftCollision, shapes::forwardCatchShape}));
    const std::vector<std::uint32_t> parts = componentTypes(runner);
    // The tail is cut with iterator arithmetic, which is undefined on a shorter list, so the size
    // has to be asserted first. Only the last four parts are pinned; what comes before them may
    // change without failing this check.
    ASSERT_GE(parts.size(), 4u);
    const std::vector<std::uint32_t> tail(parts.end() - 4, parts.end());
    EXPECT_EQ(tail,
        (std::vector<std::uint32_t> {ScrollableComponent::TypeId, AudioNearbyComponent::TypeId,
            BasketballRunnerAIBehaviorComponent::TypeId, BasketballRunnerAIJumpBehaviorComponent::TypeId}));
    const auto* jump = Entity::getComponent<BasketballRunnerAIJumpBehaviorComponent>(runner);
    EXPECT_EQ(jump->getTarget(), platform) << "it starts on its own platform";
    EXPECT_FLOAT_EQ(Entity::getComponent<VisibilityComponent>(runner)->visibilityOffset(), 600);
}

TEST_F(RecipeTest, TheBallFliesOnABodyOfItsOwnShape)
{
    const EntityId ball = createBasketballProjectile();
    EXPECT_EQ(Entity::getIntegerProperty(ball, Key::Type), EntityType::BasketballProjectile);
    EXPECT_EQ(Entity::getIntegerProperty(ball, Key::Class), EntityClass::Projectile);
    EXPECT_EQ(bodyShapes(ball), (std::vector<std::uint64_t> {shapes::basketballShape}));
    const auto* body = Entity::getComponent<PhysicsComponent>(ball);
    EXPECT_FALSE(body->isPrecise());
    EXPECT_TRUE(body->isPhysicsDriven()) << "the ball flies on its own body";
    // The ball's full list is pinned, so a part added to the recipe has to be added here in the
    // same place.
    EXPECT_EQ(componentTypes(ball),
        (std::vector<std::uint32_t> {SpriteComponent::TypeId, PhysicsComponent::TypeId,
            ScrollableComponent::TypeId, VisibilityComponent::TypeId,
            BasketballProjectileBehaviorComponent::TypeId}));
}

} // namespace
} // namespace kz2
