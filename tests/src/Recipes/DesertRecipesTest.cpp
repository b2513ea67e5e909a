#include "Recipes/DesertRecipes.h"

#include "Components/Monsters/GenieLamp.h"
#include "Components/Monsters/GenieMonster.h"
#include "Components/Monsters/GenieSpell.h"
#include "Components/Monsters/Health.h"
#include "Components/Monsters/MiniScorpion.h"
#include "Components/Monsters/StompReactions.h"
#include "Components/Platforms/EightCurveMovement.h"
#include "Components/Platforms/PlatformChildObjects.h"
#include "Components/Platforms/SandyPlatforms.h"
#include "Components/Platforms/ThemedDecorations.h"
#include "Core/Globals.h"
#include "Core/MonoNodeComponent.h"
#include "Core/Physics/PhysicsComponent.h"
#include "Core/ScrollableComponent.h"
#include "Core/VisibilityComponent.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "EngineExt/NodeHelpers.h"
#include "Game/AnimationComponents.h"
#include "Game/SoundComponents.h"
#include "Resources/SpriteComponent.h"
#include "Scene/Node.h"
#include "kz2/ShapeNames.h"

#include "../Factory/ComponentKinds.h"
#include "../Factory/RecipeFixture.h"
#include "DesertSceneFixtures.h"

#include <gtest/gtest.h>

#include <vector>

namespace kz2 {
namespace {

using namespace test::kinds;

// One more short name for the component lists in the table, beside those from test::kinds; the
// green monster's row uses it.
constexpr std::uint32_t Loop = PlayLoopAnimationComponent::TypeId;

class DesertRecipesTest : public test::RecipeTest {
protected:
    void SetUp() override
    {
        // The base fixture comes up first and goes down last, so the scenes are added and removed
        // while it is in place.
        RecipeTest::SetUp();
        testing::addDesertScenes();
    }
    void TearDown() override
    {
        testing::removeDesertScenes();
        RecipeTest::TearDown();
    }
};

// The table holds pointers to functions without parameters, so the recipe's flag is bound here.
// The flag true is the one that gives a negative x scale.
EntityId unmirroredLampGenie()
{
    return createGenieLampMonster(false);
}

// The recipe hands back the platform, and the scorpion is its child. front() needs at least one
// child; the composite test further down checks that there is exactly one.
EntityId miniScorpionOnItsPlatform()
{
    return Entity::getChildren(createDesertMiniScorpionOnPlatform()).front();
}

// Each creature's parts in the order its recipe attaches them, its bodies, what the hero stomps and
// how many hits it takes.
TEST_F(DesertRecipesTest, EachDesertCreatureHasItsPartsShapesAndHealth)
{
    struct Case {
        const char* name;
        EntityId (*make)();
        std::int32_t type;
        std::int32_t entityClass;
        // Compared as an ordered list, so the same components attached in another sequence fail
        // too: the green monster has its Body last, the scorpion genie has it second.
        Types parts;
        Shapes shapes;
        std::int32_t health;
    };
    const Case cases[] = {
        {"scorpion genie", createGenieMonster, EntityType::GenieMonster, EntityClass::Monster,
            {Node, Body, Health, Damage, Stomp, Nearby, Visibility, GenieMonsterComponent::TypeId, Scroll,
                Curve},
            {shapes::genieBodyShape}, 0},
        {"lamp genie", unmirroredLampGenie, EntityType::GenieLampMonster, EntityClass::Monster,
            {Node, Body, Health, Damage, Stomp, Visibility, GenieLampMonsterComponent::TypeId, Scroll, Curve},
            {shapes::genieBodyShape}, 0},
        {"green monster", createDesertGreenMonster, EntityType::DesertGreenMonster, EntityClass::Monster,
            {Node, Scroll, Visibility, Curve, Loop, Stomp, Nearby, Damage, Health, Body},
            {shapes::genieBodyShape}, 1},
        {"mini scorpion", miniScorpionOnItsPlatform, EntityType::DesertMiniScorpion,
            EntityClass::PlatformCritter,
            {Node, Body, Health, Damage, MiniScorpionComponent::TypeId, Nearby, Rider,
                MonsterScareComponent::TypeId, Visibility},
            {shapes::miniScorpionShape}, 0},
    };
    for (const Case& c : cases) {
        const EntityId creature = c.make();
        // EXPECT lets the remaining rows run after a mismatch, and the name in the message tells
        // which row it was.
        EXPECT_EQ(Entity::getIntegerProperty(creature, Key::Type), c.type) << c.name;
        EXPECT_EQ(Entity::getIntegerProperty(creature, Key::Class), c.entityClass) << c.name;
        EXPECT_EQ(Entity::getIntegerProperty(creature, Key::Layer), EntityLayer::Monsters) << c.name;
        EXPECT_EQ(componentTypes(creature), c.parts) << c.name;
        EXPECT_EQ(bodyShapes(creature), c.shapes) << c.name;
        // The shape is kept in a signed integer property, so both sides are cast to 32 unsigned
        // bits: a value with its top bit set would read back negative and still has to match. Each
        // row needs at least one shape for the [0].
        EXPECT_EQ(static_cast<std::uint32_t>(Entity::getIntegerProperty(creature, Key::HeadBounceShape)),
            static_cast<std::uint32_t>(c.shapes[0]))
            << c.name;
        EXPECT_EQ(Entity::getComponent<HealthComponent>(creature)->getHealthPoints(), c.health) << c.name;
    }
}

TEST_F(DesertRecipesTest, TheSandPlatformsCarryTheirFlagsAndTheCompositesReturnTheirPlatform)
{
    const EntityId sand = createSandyDisappearingPlatformEntity();
    EXPECT_EQ(Entity::getIntegerProperty(sand, Key::Type), EntityType::SandyDisappearingPlatform);
    EXPECT_TRUE(Entity::getBoolProperty(sand, Key::HasOwnJumpAudio));
    EXPECT_EQ(bodyShapes(sand), (Shapes {shapes::platformTopShape, shapes::platformShape}));
    EXPECT_NE(Entity::getComponent<SandyDisapperingPlatformBehaviorComponent>(sand), nullptr);

    const EntityId warp = createSandyWarpStaticPlatformEntity();
    EXPECT_EQ(Entity::getIntegerProperty(warp, Key::Type), EntityType::WarpPlatform);
    EXPECT_TRUE(Entity::getBoolProperty(warp, Key::IsStatic));

    // Both recipes return the platform, not the creature, so one loop over function pointers can
    // check them alike.
    for (EntityId (*composite)() : {createGenieLampOnPlatform, createDesertMiniScorpionOnPlatform}) {
        const EntityId platform = composite();
        EXPECT_EQ(Entity::getIntegerProperty(platform, Key::Type), EntityType::SandyDisappearingPlatform);
        // Ends the test when the child is missing, since front() on an empty list is undefined.
        ASSERT_EQ(Entity::getChildren(platform).size(), 1U);
        const EntityId rider = Entity::getChildren(platform).front();
        // The rider's root node hangs under the node of the platform's sprite, so moving the
        // platform carries the rider along.
        EXPECT_EQ(getEntityRootNode(rider)->getParent(),
            Entity::getComponent<SpriteComponent>(platform)->getNode());
    }
}

TEST_F(DesertRecipesTest, AMiniScorpionStompsLikeTheJumpOfItsDay)
{
    // The jump offset is taken when the scorpion is made: created at 17.5, it still holds 17.5
    // after the global has gone to 30.
    Globals::JumpOffset = 17.5f;
    const EntityId scorpion = miniScorpionOnItsPlatform();
    Globals::JumpOffset = 30.0f;
    EXPECT_FLOAT_EQ(Entity::getFloatProperty(scorpion, Key::HeadBounceJumpOffset), 17.5f);
    EXPECT_TRUE(Entity::getBoolProperty(scorpion, Key::IsHarmlessOnTouch));
    EXPECT_TRUE(Entity::getBoolProperty(scorpion, Key::IsCrushable));
    // The global outlives the test. The checks above are EXPECTs, which don't leave the function,
    // so this reset is reached even when one of them fails.
    Globals::JumpOffset = 0;
}

TEST_F(DesertRecipesTest, TheSpellsBurstPlaysTwiceAndTheMarksStayUnseen)
{
    const EntityId burst = createGenieLampMonsterSpellCharacterChangeEffect();
    EXPECT_EQ(Entity::getIntegerProperty(burst, Key::Class), EntityClass::Effect);
    const auto* once = Entity::getComponent<PlayOnceAnimationComponent>(burst);
    // The pointer is read on the next lines, so a missing component has to end the test here.
    ASSERT_NE(once, nullptr);
    EXPECT_EQ(once->remainingPlays, 2);
    EXPECT_EQ(once->animationName, "sparkle");
    EXPECT_FLOAT_EQ(getEntityRootNode(burst)->getScaleX(), 1.2f);

    const EntityId spawner = createDesertScorpion();
    EXPECT_EQ(Entity::getIntegerProperty(spawner, Key::Type), EntityType::DesertScorpion);
    EXPECT_NE(Entity::getComponent<GenieSpawnerComponent>(spawner), nullptr);
    const EntityId landmark = createGenieLandmark();
    EXPECT_TRUE(Entity::getBoolProperty(landmark, Key::IsGenieLandmark));
    EXPECT_NE(Entity::getComponent<LandmarkComponent>(landmark), nullptr);
    // Mirroring shows as a negative x scale on the root node, so the sign is checked and not the
    // size.
    EXPECT_LT(getEntityRootNode(createGenieLampMonster(true))->getScaleX(), 0.0f);
}

} // namespace
} // namespace kz2
