/*
 * Calls the recipe functions for sleepy sheep, a pillow monster and pillow platforms, then reads
 * the finished entities back and compares them with expected values. Sheep and platforms run from
 * tables of cases whose names are added to the failure messages, while the monster has tests of
 * its own. No frames are played, so what is checked is the state right after building. Body shapes
 * are compared as whole lists, element by element, so an extra or missing body fails as well as a
 * wrong one. One test puts an entry into the shared scene cache and has to take it out again.
 */
#include "Recipes/SleepyRecipes.h"

#include "Components/Monsters/PillowMonster.h"
#include "Components/Platforms/EightCurveMovement.h"
#include "Components/Platforms/LandingEffects.h"
#include "Components/Platforms/PillowPlatform.h"
#include "Components/Platforms/SwingMotions.h"
#include "Core/Physics/PhysicsComponent.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "Resources/SceneFileCache.h"
#include "Resources/SpriteComponent.h"
#include "Scene/Node.h"
#include "kz2/ShapeNames.h"

#include "../Factory/RecipeFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kz2 {
namespace {

using test::RecipeTest;
using Shapes = std::vector<std::uint64_t>;

// A single loop serves lone and hosted sheep: the sheep is first looked up from what the recipe
// returned, and only the hosted ones get the extra checks on platform type and position.
TEST_F(RecipeTest, EachSheepHasItsBodiesAndStandsOnItsHostOrAloneInTheAir)
{
    struct Case {
        const char* name;
        EntityId (*recipe)();
        std::int32_t sheepType;
        // The head shape has to come last in each row, because the loop takes back() as the shape
        // that the hero bounces on. For the dropping sheep, that picks the head and not the drop
        // body.
        Shapes bodies;
        bool upright; // kept upright on a dynamic body
        // The value also decides whether the row counts as hosted, so a sheep level with its
        // host's top cannot be written as 0 here.
        float depth; // points below its host's top; 0 for a sheep without a host
    };
    const Case cases[] = {
        {"yellow, static", createSleepySheepYellowEyesStatic, EntityType::SleepySheepYellowEyes,
            {shapes::sheepYellowHead}, false, 0},
        {"yellow, dropping", createSleepySheepYellowEyesDynamic, EntityType::SleepySheepYellowEyes,
            {shapes::sheepYellowDropBody, shapes::sheepYellowHead}, true, 0},
        {"yellow, on a platform", createSleepySheepYellowEyesOnStaticPlatform,
            EntityType::SleepySheepYellowEyes, {shapes::sheepYellowHead}, false, 5},
        {"night cap, static", createSleepySheepNightCapStatic, EntityType::SleepySheepNightCap,
            {shapes::sheepNightCapHead}, false, 0},
        {"night cap, on a platform", createSleepySheepNightCapOnStaticPlatform,
            EntityType::SleepySheepNightCap, {shapes::sheepNightCapHead}, false, 6},
        {"green, flying", createSleepyFlyingSheepGreenEyes, EntityType::SleepyFlyingSheepGreenEyes,
            {shapes::sheepGreenHead}, false, 0},
    };
    for (const Case& c : cases) {
        const EntityId made = c.recipe();
        const bool hosted = c.depth > 0;
        // A hosted recipe returns the platform, with the sheep as its first child; the others
        // return the sheep itself.
        const EntityId sheep = hosted ? Entity::getChildren(made)[0] : made;
        EXPECT_EQ(Entity::getIntegerProperty(sheep, Key::Type), c.sheepType) << c.name;
        EXPECT_EQ(bodyShapes(sheep), c.bodies) << c.name;
        // Shape hashes are listed as 64-bit values but the property is a 32-bit integer, so the
        // expected hash is narrowed before the two are compared.
        EXPECT_EQ(Entity::getIntegerProperty(sheep, Key::HeadBounceShape),
            static_cast<std::int32_t>(c.bodies.back()))
            << c.name;
        // Comparing two booleans checks both ways: a sheep that should not be kept upright fails
        // if it has the component.
        EXPECT_EQ(Entity::getComponent<RestrictAngleComponent>(sheep) != nullptr, c.upright) << c.name;
        if (hosted) {
            EXPECT_EQ(Entity::getIntegerProperty(made, Key::Type), EntityType::StaticPlatform) << c.name;
            // The sheep's position is relative to its parent, so it is worked out from the size of
            // the host's sprite: half the width across and, for the yellow sheep, 5 points below
            // the full height.
            const eng::Node* top = Entity::getComponent<SpriteComponent>(made)->getNode();
            EXPECT_EQ(Entity::getTransform(sheep)->getNode()->getPosition(),
                (eng::Vec2 {top->getContentSize().width / 2, top->getContentSize().height - c.depth}))
                << c.name;
        }
    }
    EXPECT_TRUE(Entity::getBoolProperty(createSleepySheepYellowEyesStatic(), Key::IsStatic));
    EXPECT_FALSE(Entity::getBoolProperty(createSleepySheepYellowEyesDynamic(), Key::IsStatic));
}

TEST_F(RecipeTest, ThePillowMonsterIsStompedOnItsBodyCatchesWithItsMouthAndDoesNotKnockTheHeroOut)
{
    const EntityId monster = createSleepyPillowMonster();
    EXPECT_EQ(Entity::getIntegerProperty(monster, Key::Type), EntityType::SleepyPillowMonster);
    EXPECT_EQ(bodyShapes(monster), (Shapes {shapes::pillowMonsterBody, shapes::pillowMouthShape}));
    // Unlike in the sheep table, the bounce shape here is the first of the listed bodies; the
    // mouth behind it must not be the one that is stomped.
    EXPECT_EQ(Entity::getIntegerProperty(monster, Key::HeadBounceShape),
        static_cast<std::int32_t>(shapes::pillowMonsterBody));
    EXPECT_TRUE(Entity::getBoolProperty(monster, Key::IsHarmlessOnTouch));
    EXPECT_NE(Entity::getComponent<PillowMonsterBehaviorComponent>(monster), nullptr);
    EXPECT_NE(Entity::getComponent<EightCurveMovementComponent>(monster), nullptr);
}

// A replacement scene whose child is called "pillow" makes the recipe's lookup of "Pillowmonster"
// fail. The monster must still be built, with its bodies on its own node instead of the part that
// was not found.
TEST_F(RecipeTest, AMonsterSceneWithoutItsNamedNodeIsReportedAndItsBodiesFollowTheMonster)
{
    expectReports = true;
    // A pooled instance of a slipped scene: its part is not called what the recipe looks for.
    SceneFileCache::getInstance().addCachedSceneNodesWithFileContent("sleepy-pillow-monster",
        R"({"format": "kz2-scene", "version": 1, "root": {"type": "node", "id": "slipped", "name": "slipped",
           "children": [{"type": "node", "id": "slipped.pillow", "name": "pillow"}]}})",
        1, false);
    const EntityId monster = createSleepyPillowMonster();
    // The cache is a singleton, so the entry is removed as soon as the monster is built; otherwise
    // later users of this scene name could be handed the slipped scene.
    SceneFileCache::getInstance().removeCached("sleepy-pillow-monster");
    const eng::Node* own = Entity::getTransform(monster)->getNode();
    for (const ComponentId& component : Entity::getComponentSet(monster)) {
        // The set holds components of different types; the cast gives null for those that are not
        // physics bodies, and they are skipped.
        if (auto* body = dynamic_cast<PhysicsComponent*>(component.resolve())) {
            EXPECT_EQ(body->getNode(), own);
        }
    }
    int named = 0;
    for (const std::string& report : reports) {
        named += report.find("\"Pillowmonster\"") != std::string::npos ? 1 : 0;
    }
    // The missing name must be reported exactly once, so both silence and a repeated report fail.
    EXPECT_EQ(named, 1);
}

TEST_F(RecipeTest, PillowPlatformsKeepTheirClassicBodiesSquashWithTheirOwnFramesAndRaiseNoDust)
{
    struct Case {
        const char* name;
        EntityId (*recipe)();
        std::int32_t type;
        const char* prefix;
    };
    const Case cases[] = {
        {"static", createStaticPillowPlatform, EntityType::StaticPlatform, "platforms/pillow/pillow-"},
        {"moving", createMovingPillowPlatform, EntityType::MovingPlatform,
            "platforms/moving-platform/moving-"},
        {"warp", createWarpPillowPlatform, EntityType::WarpPlatform, "platforms/warp-animation/pillow-"},
        {"moving loop", createMovingLoopPillowPlatformWithDefaultSpeed, EntityType::MovingLoopPlatform,
            "platforms/moving-platform/moving-"},
    };
    for (const Case& c : cases) {
        const EntityId platform = c.recipe();
        EXPECT_EQ(Entity::getIntegerProperty(platform, Key::Type), c.type) << c.name;
        EXPECT_EQ(bodyShapes(platform), (Shapes {shapes::platformTopShape, shapes::platformShape})) << c.name;
        const auto* pillow = Entity::getComponent<PillowPlatformComponent>(platform);
        // The pointer is dereferenced just below, so a missing component has to end the test here.
        ASSERT_NE(pillow, nullptr) << c.name;
        EXPECT_EQ(pillow->_framePrefix, c.prefix) << c.name;
        EXPECT_EQ(pillow->_frameCount, 24) << c.name;
        EXPECT_TRUE(Entity::getBoolProperty(platform, Key::HasOwnJumpAudio)) << c.name;
        EXPECT_EQ(Entity::getComponent<PlayerJumpContactDustComponent>(platform), nullptr) << c.name;
        // The anchor is a fraction of the sprite's size: centred across, and a quarter of the
        // height up from the bottom edge.
        EXPECT_EQ(Entity::getComponent<SpriteComponent>(platform)->getNode()->getAnchorPoint(),
            (eng::Vec2 {0.5f, 0.25f}))
            << c.name;
    }
}

} // namespace
} // namespace kz2
