/*
 * Builds basketball monsters through their recipes and reads back the properties, body shapes and
 * components left on each entity. The first test covers monsters that stand alone and scroll by
 * themselves. The second covers jumpers that are children of a platform pair and must have no
 * scroll component of their own, since the pair carries them. No frames are played, so the checks
 * see the entities just as the recipes return them.
 */
#include "Recipes/BasketballMonsterRecipes.h"

#include "Components/Monsters/Health.h"
#include "Components/Monsters/Walkers.h"
#include "Components/Platforms/EightCurveMovement.h"
#include "Components/Platforms/PlatformChildObjects.h"
#include "Core/ScrollableComponent.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Game/AnimationComponents.h"
#include "kz2/ShapeNames.h"

#include "../Factory/RecipeFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace kz2 {
namespace {

using test::RecipeTest;

TEST_F(RecipeTest, CourtMonstersAreStompableBodiesThatOneHitKills)
{
    struct Case {
        EntityId (*recipe)();
        std::int32_t type;
        std::uint64_t body;
    };
    // The expected type does not always follow the recipe's name: the light green jumper reports
    // the purple jumper's type, and both side wobblers report ClassicBlueToothMonster. A failure
    // trace that prints that last number can therefore mean either wobbler.
    const Case cases[] = {
        {createBasketballBlockFlyingMonster, EntityType::BasketballBlockFlyingMonster,
            shapes::flyingangryredCollision},
        {createBasketballLightGreenJumpingMonster, EntityType::BasketballPurpleJumpingMonster,
            shapes::biggreenmonsterCollision},
        {createBasketballOrangeSideWobbleMonster, EntityType::ClassicBlueToothMonster,
            shapes::courtWalkerShape},
        {createBasketballGreenSideWobbleMonster, EntityType::ClassicBlueToothMonster,
            shapes::courtWalkerShape},
    };
    for (const Case& c : cases) {
        const EntityId monster = c.recipe();
        SCOPED_TRACE(c.type);
        EXPECT_EQ(Entity::getIntegerProperty(monster, Key::Type), c.type);
        EXPECT_EQ(Entity::getIntegerProperty(monster, Key::Class), EntityClass::Monster);
        EXPECT_EQ(Entity::getIntegerProperty(monster, Key::Layer), EntityLayer::Monsters);
        EXPECT_EQ(bodyShapes(monster), std::vector<std::uint64_t> {c.body});
        // Shape names are 64 bits wide, while the property holds an integer that may read back
        // negative. Cutting both sides to their low 32 bits makes them comparable: a stored
        // 0xFFFFFFFF read as -1 still matches.
        EXPECT_EQ(static_cast<std::uint32_t>(Entity::getIntegerProperty(monster, Key::HeadBounceShape)),
            static_cast<std::uint32_t>(c.body));
        EXPECT_NE(Entity::getComponent<HealthComponent>(monster), nullptr);
        EXPECT_NE(Entity::getComponent<ScrollableComponent>(monster), nullptr) << "each scrolls on its own";
    }
    const EntityId block = createBasketballBlockFlyingMonster();
    int curves = 0;
    // Two components of the same type are expected, and getComponent() yields one pointer, so the
    // whole set is walked. A dynamic_cast of null gives null, so an id that no longer resolves
    // adds nothing to the count.
    for (const ComponentId& id : Entity::getComponentSet(block)) {
        curves += dynamic_cast<EightCurveMovementComponent*>(id.resolve()) ? 1 : 0;
    }
    EXPECT_EQ(curves, 2) << "a bob and a sway";
    const auto* green
        = Entity::getComponent<LeftRightWalkAndWobbleMotionWithSyncedLoopAnimationBehaviorComponent>(
            createBasketballGreenSideWobbleMonster());
    EXPECT_FLOAT_EQ(green->wobbleSpeedFactor, 0.35f);
    EXPECT_FLOAT_EQ(green->speed, 1.75f);
}

TEST_F(RecipeTest, PairedJumpersRideTheirPairAndHalfTheBasketballsRebound)
{
    for (EntityId (*recipe)() : {createBasketballGreenJumpingMonsterOnStaticPlatforms,
             createBasketballLightGreenJumpingMonsterOnStaticPlatforms}) {
        const EntityId pair = recipe();
        const auto children = Entity::getChildren(pair);
        ASSERT_FALSE(children.empty());
        // The jumper is taken to be the last child of the pair. A recipe that attached something
        // after it would have that entity checked instead.
        const EntityId jumper = children.back();
        EXPECT_EQ(Entity::getIntegerProperty(jumper, Key::Type), EntityType::BasketballPurpleJumpingMonster);
        EXPECT_NE(Entity::getComponent<PlatformChildObjectBehaviorComponent>(jumper), nullptr);
        EXPECT_EQ(Entity::getComponent<ScrollableComponent>(jumper), nullptr) << "it rides with the pair";
        EXPECT_NE(Entity::getComponent<PlayLoopAnimationWithActionComponent>(jumper), nullptr);
        const auto* damage = Entity::getComponent<ProjectileDamageComponent>(jumper);
        EXPECT_EQ(damage->reboundProjectileType, EntityType::BasketballProjectile);
        EXPECT_EQ(damage->reboundChance, 50);
    }
    // The same light green jumper built alone is the counterpart: without a parent it must not
    // carry the component that makes it ride a platform.
    const EntityId alone = createBasketballLightGreenJumpingMonster();
    EXPECT_FALSE(Entity::isValid(Entity::getParent(alone)));
    EXPECT_EQ(Entity::getComponent<PlatformChildObjectBehaviorComponent>(alone), nullptr);
}

} // namespace
} // namespace kz2
