/*
 * Builds the lumber world's objects through their recipes and checks the finished entities: kind,
 * body shapes, children, positions and reactions to messages. The recipes draw on scenes that the
 * fixture caches before each test, and the last test swaps three of them for bare ones. Body
 * shapes are compared as ordered lists, so the order in which a recipe adds its bodies matters
 * here.
 */
#include "Recipes/LumberRecipes.h"

#include "Components/Monsters/Buffalo.h"
#include "Components/Monsters/NutBeaver.h"
#include "Components/Platforms/BeaverPlatforms.h"
#include "Components/Platforms/ChainsawPlatform.h"
#include "Components/Platforms/FallBehavior.h"
#include "Components/Platforms/LogTrunk.h"
#include "Components/Player/ProjectileBehaviorComponents.h"
#include "Core/ScrollableComponent.h"
#include "Core/VisibilityComponent.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "EngineExt/NodeHelpers.h"
#include "Recipes/LogRecipes.h"
#include "Resources/SceneFileCache.h"
#include "Resources/SpriteComponent.h"
#include "Scene/Node.h"
#include "kz2/ShapeNames.h"

#include "../Factory/RecipeFixture.h"
#include "LumberSceneFixtures.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace kz2 {
namespace {

using test::RecipeStageTest;

using Shapes = std::vector<std::uint64_t>;

class LumberRecipesTest : public RecipeStageTest {
protected:
    void SetUp() override
    {
        RecipeStageTest::SetUp();
        testing::addLumberScenes();
    }
    // Mirrors SetUp: the scenes go before the base fixture is torn down.
    void TearDown() override
    {
        testing::removeLumberScenes();
        RecipeStageTest::TearDown();
    }
    // Gives the first child of the type, or an unset id when there is none; callers check isSet()
    // where the child's presence is the point of the test.
    static EntityId childOfType(EntityId host, std::int32_t type)
    {
        for (const EntityId child : Entity::getChildren(host)) {
            if (Entity::getIntegerProperty(child, Key::Type) == type) {
                return child;
            }
        }
        return {};
    }
    // Null when the entity has no physics component, so the caller can assert on the result before
    // using it.
    static b2Body* firstBody(EntityId id)
    {
        const auto* physics = Entity::getComponent<PhysicsComponent>(id);
        return physics ? physics->getBody() : nullptr;
    }
};

TEST_F(LumberRecipesTest, TheAxeIsAThrownShotThatSpinsHalfATurnEveryPointFifteenSeconds)
{
    const EntityId axe = createAxeProjectile();
    EXPECT_EQ(Entity::getIntegerProperty(axe, Key::Type), EntityType::Projectile);
    EXPECT_EQ(Entity::getIntegerProperty(axe, Key::Class), EntityClass::Projectile);
    EXPECT_EQ(Entity::getIntegerProperty(axe, Key::Layer), EntityLayer::Projectiles);
    EXPECT_EQ(bodyShapes(axe), (std::vector<std::uint64_t> {shapes::axeCollision}));
    EXPECT_NE(Entity::getComponent<AppliedGravityProjectileBehaviorComponent>(axe), nullptr);
    const auto* visibility = Entity::getComponent<VisibilityComponent>(axe);
    ASSERT_NE(visibility, nullptr);
    EXPECT_TRUE(visibility->useAABBRect);

    eng::Node* node = Entity::getComponent<SpriteComponent>(axe)->getNode();
    // The node joins the stage so that playing the stage runs its spin.
    stage()->addChild(node);
    play(0.15f);
    // The later angle is measured from this one, so whatever the spin loses or gains on its first
    // step drops out of the result.
    const float turned = node->getRotation();
    EXPECT_GT(turned, 0.0f);
    play(0.6f);
    // Half a turn in 0.15 seconds makes four half turns in 0.6 seconds, which is 720 degrees; the
    // angle is not wrapped at 360.
    EXPECT_NEAR(node->getRotation() - turned, 720.0f, 1.0f);
}

// What each recipe builds: its kind, its bodies, and the monster it carries where it carries one.
TEST_F(LumberRecipesTest, EachRecipeBuildsItsKindWithItsBodies)
{
    // One row for each recipe. The kind, class and layer are those of the entity the recipe
    // returns, which is the host platform where a monster is carried.
    struct Case {
        EntityId (*recipe)();
        std::int32_t type;
        std::int32_t entityClass;
        std::int32_t layer;
        Shapes bodies;
        std::int32_t carried; // type of the child monster, 0 for none
    };
    // The top comes before the body of the platform, in the order in which bodyShapes must list
    // them.
    const Shapes wood {shapes::platformTopShape, shapes::platformShape};
    const Case cases[] = {
        {createAcornEntity, EntityType::Acorn, EntityClass::SceneObject, EntityLayer::Monsters,
            {shapes::acornShape}, 0},
        {createFallingPlatform, EntityType::DisappearingPlatform, EntityClass::Platform,
            EntityLayer::Platforms, wood, 0},
        {createBeaverPlatform, EntityType::BeaverPlatform, EntityClass::Platform, EntityLayer::Platforms,
            wood, 0},
        {createChainsawPlatform, EntityType::ChainsawPlatform, EntityClass::SceneObject,
            EntityLayer::Platforms, {shapes::chainsawPlatformShape}, 0},
        {createNutBeaverOnStaticPlatform, EntityType::StaticPlatform, EntityClass::Platform,
            EntityLayer::Platforms, wood, EntityType::NutBeaverMonster},
        {createBeaverKnockPlatformMonsterMovingLeftToRightOnStaticPlatform, EntityType::BeaverPlatform,
            EntityClass::Platform, EntityLayer::Platforms, wood, EntityType::BeaverKnockPlatformMonster},
        {createBeaverDropPlatformMonsterMovingRightToLeftOnStaticPlatform, EntityType::BeaverPlatform,
            EntityClass::Platform, EntityLayer::Platforms, wood, EntityType::BeaverDropPlatformMonster},
        {createBuffaloOnPlatform, EntityType::StaticPlatform, EntityClass::Platform, EntityLayer::Platforms,
            wood, EntityType::Buffalo},
        {createLog, EntityType::LogTrunk, EntityClass::SceneObject, EntityLayer::Projectiles,
            {shapes::logBodyShape, shapes::logContactShape}, 0},
        {createVerticalLog, EntityType::LogTrunk, EntityClass::SceneObject, EntityLayer::Projectiles,
            {shapes::logTrunkBodyShape, shapes::logTrunkContactShape}, 0},
    };
    for (const Case& c : cases) {
        const EntityId id = c.recipe();
        EXPECT_EQ(Entity::getIntegerProperty(id, Key::Type), c.type);
        EXPECT_EQ(Entity::getIntegerProperty(id, Key::Class), c.entityClass) << c.type;
        EXPECT_EQ(Entity::getIntegerProperty(id, Key::Layer), c.layer) << c.type;
        EXPECT_EQ(bodyShapes(id), c.bodies) << c.type;
        // For a carried monster, the shape that the hero bounces off has to be that of its first
        // body, so front() relies on the stomp body being added first.
        if (c.carried != 0) {
            const EntityId monster = childOfType(id, c.carried);
            ASSERT_TRUE(monster.isSet()) << c.type;
            EXPECT_EQ(Entity::getIntegerProperty(monster, Key::Class), EntityClass::Monster);
            // The property is a signed 32-bit number and the shape id an unsigned 64-bit one. Both
            // are cut to 32 unsigned bits, since an id such as 0x80000000 is stored as a negative
            // number and would differ once widened.
            EXPECT_EQ(static_cast<std::uint32_t>(Entity::getIntegerProperty(monster, Key::HeadBounceShape)),
                static_cast<std::uint32_t>(bodyShapes(monster).front()))
                << c.carried;
        }
    }
}

// A sawing beaver's host carries the beaver and the wood it will saw; the beaver's second body is its
// carried plank, and walking right to left it is turned and moved 25 points right.
TEST_F(LumberRecipesTest, ASawingBeaversHostCarriesTheBeaverAndTheWoodItWillSaw)
{
    const EntityId leftToRight = createBeaverDropPlatformMonsterMovingLeftToRightOnStaticPlatform();
    const EntityId rightToLeft = createBeaverDropPlatformMonsterMovingRightToLeftOnStaticPlatform();
    for (const EntityId host : {leftToRight, rightToLeft}) {
        // The beaver and the wood are the only children, whichever way the beaver walks.
        EXPECT_EQ(Entity::getChildren(host).size(), 2u);
        EXPECT_TRUE(childOfType(host, EntityType::BeaverPlatform).isSet());
    }
    const EntityId beaver = childOfType(rightToLeft, EntityType::BeaverDropPlatformMonster);
    EXPECT_EQ(bodyShapes(beaver), (Shapes {shapes::beaverStompShape, shapes::beaverPlaceholderShape}));
    // The sign gives the direction: -1 walks from right to left.
    EXPECT_EQ(
        Entity::getComponent<BeaverDropPlatformBehaviorComponent>(beaver)->getWalkingDirection(), -1.0f);
    const EntityId wood = childOfType(rightToLeft, EntityType::BeaverPlatform);
    EXPECT_EQ(Entity::getComponent<ScrollableComponent>(wood), nullptr) << "it goes with its host";
    // Reads the beaver's position in its host, so the two hosts can be compared directly.
    const auto at = [](EntityId host) {
        return Entity::getTransform(childOfType(host, EntityType::BeaverDropPlatformMonster))
            ->getNode()
            ->getPosition();
    };
    EXPECT_EQ(at(leftToRight), (eng::Vec2 {104, 31}));
    // The same height, and 104 + 25 = 129 across.
    EXPECT_EQ(at(rightToLeft), (eng::Vec2 {129, 31}));
}

// Falling wood falls when the hero lands on it; a beaver's wood only when something knocks it.
TEST_F(LumberRecipesTest, FallingWoodFallsWhenLandedOnAndBeaverWoodOnlyWhenKnocked)
{
    // Both kinds share the same fall component; what differs is whether a landing sets it off.
    struct Case {
        EntityId (*recipe)();
        bool fallsWhenLanded;
    };
    for (const Case c : {Case {createFallingPlatform, true}, Case {createBeaverPlatform, false}}) {
        const EntityId platform = c.recipe();
        auto* fall = Entity::getComponent<FallBehaviorComponent>(platform);
        ASSERT_NE(fall, nullptr);
        // The landing has to come before the knock: once knocked, both platforms are falling and
        // the difference could no longer be seen.
        Message landing(Msg_Jumped_On);
        sendMessage(platform, landing);
        EXPECT_EQ(fall->isFalling(), c.fallsWhenLanded);
        Message knock(Msg_Knock_Down);
        sendMessage(platform, knock);
        // Holds for both rows: the beaver's wood starts to fall now, and the wood already falling
        // is not stopped by the knock.
        EXPECT_TRUE(fall->isFalling());
    }
}

// The nut beaver holds six weightless acorns, each where its placeholder stood, under its name and
// tag; it stands 20 points or more clear of either end of its platform.
TEST_F(LumberRecipesTest, ANutBeaverHoldsSixAcornsWhereItsPlaceholdersStood)
{
    const EntityId platform = createNutBeaverOnStaticPlatform();
    const EntityId beaver = childOfType(platform, EntityType::NutBeaverMonster);
    const auto acorns = Entity::getChildren(beaver);
    ASSERT_EQ(acorns.size(), 6u);
    // Children come in the order of their placeholders: index 0 is "acorn 1" with tag 11 and index
    // 5 is "acorn 6" with tag 16. They hang under the "body" node, so they move with that part of
    // the beaver.
    for (std::size_t i = 0; i < acorns.size(); ++i) {
        const eng::Node* node = Entity::getTransform(acorns[i])->getNode();
        EXPECT_EQ(node->getName(), "acorn " + std::to_string(i + 1));
        EXPECT_EQ(node->getTag(), static_cast<int>(11 + i));
        EXPECT_EQ(node->getParent()->getName(), "body");
        // Without gravity an acorn stays where it is held instead of dropping out of the beaver's
        // scene.
        EXPECT_EQ(firstBody(acorns[i])->GetGravityScale(), 0.0f);
    }
    // The first acorn stands for the rest here: it takes over both the position and the rotation
    // of its placeholder.
    EXPECT_EQ(Entity::getTransform(acorns[0])->getNode()->getPosition(), (eng::Vec2 {-30, 30}));
    EXPECT_EQ(Entity::getTransform(acorns[0])->getNode()->getRotation(), 10.0f);
    // A search by name has to arrive at the acorn's own node and not at a placeholder left behind
    // under the same name.
    EXPECT_EQ(findFirstNodeWithName("acorn 1", beaver), Entity::getTransform(acorns[0])->getNode())
        << "one of each";
    const float x = Entity::getTransform(beaver)->getNode()->getPositionX();
    // The place is drawn at random, so only its range is checked: from 20 up to but not including
    // 100, which leaves 20 points at the far end of a platform 120 wide.
    EXPECT_GE(x, 20.0f);
    EXPECT_LT(x, 100.0f);
}

// Logs tumble under six times the world's gravity; the lying trunk is the standing one turned a
// quarter to the left.
TEST_F(LumberRecipesTest, LogsTumbleUnderSixTimesGravityAndTheLyingTrunkIsTurned)
{
    // The same physics is expected of each variant; only the rotation, checked after the loop,
    // sets the lying trunk apart.
    for (EntityId (*recipe)() : {createLog, createVerticalLog, createHorizontalLog}) {
        const EntityId log = recipe();
        const b2Body* body = firstBody(log);
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(body->GetType(), b2_dynamicBody);
        EXPECT_EQ(body->GetGravityScale(), 6.0f);
        // Rotation has to stay free, or the log would fall without tumbling.
        EXPECT_FALSE(body->IsFixedRotation());
        const auto* trunk = Entity::getComponent<LogTrunkComponent>(log);
        ASSERT_NE(trunk, nullptr);
        // The trunk keeps a reference to its body component, which must resolve to the log's own
        // first physics component.
        EXPECT_EQ(trunk->_bodyComponent.resolve(), Entity::getComponent<PhysicsComponent>(log));
    }
    EXPECT_EQ(Entity::getTransform(createHorizontalLog())->getNode()->getRotation(), -90.0f);
    EXPECT_EQ(Entity::getTransform(createVerticalLog())->getNode()->getRotation(), 0.0f);
}

// Scenes that lack the nodes the recipes look for are reported; the creatures are still built, the
// nut beaver holding no acorn it has no place for and the sawing beaver carrying no harmful plank.
TEST_F(LumberRecipesTest, ScenesWithoutTheirNamedNodesAreReportedAndStillBuild)
{
    testing::removeLumberScenes();
    // A lone root node with an "idle" clip: it loads as a scene but has none of the named nodes.
    const char* bare = R"({"format": "kz2-scene", "version": 1, "root": {"type": "node", "name": "bare"},
  "timeline": {"duration": 10, "clips": [{"name": "idle", "start": 0, "end": 10}]}})";
    for (const char* scene : {"nutsbeaver", "beaverknock", "buffalo"}) {
        SceneFileCache::getInstance().addSceneNodeWithFileContent(scene, bare);
    }
    // Set before the first recipe runs, because the reports come while the creatures are being
    // built.
    expectReports = true;
    const EntityId nuts = childOfType(createNutBeaverOnStaticPlatform(), EntityType::NutBeaverMonster);
    EXPECT_TRUE(Entity::getChildren(nuts).empty());
    const EntityId sawing = childOfType(createBeaverDropPlatformMonsterMovingLeftToRightOnStaticPlatform(),
        EntityType::BeaverDropPlatformMonster);
    // With no placeholder for the plank only the stomp body is left, where the full scene gives
    // two.
    EXPECT_EQ(bodyShapes(sawing), (Shapes {shapes::beaverStompShape}));
    EXPECT_TRUE(childOfType(createBuffaloOnPlatform(), EntityType::Buffalo).isSet());
    // The first and last acorn stand for all six.
    for (const char* missing : {"acorn 1", "acorn 6", "platformplaceholder", "beaverBody", "head"}) {
        EXPECT_TRUE(std::ranges::any_of(reports, [&](const std::string& report) {
            // The name is searched together with its quotes, so "head" cannot match inside a
            // longer word.
            return report.find(std::string("\"") + missing + "\"") != std::string::npos;
        })) << missing;
    }
    // Takes the bare scenes out under the same three names, so that they are not left in the
    // shared cache for later tests.
    for (const char* scene : {"nutsbeaver", "beaverknock", "buffalo"}) {
        SceneFileCache::getInstance().removeCached(scene);
        SceneFileCache::getInstance().remove(scene);
    }
}

} // namespace
} // namespace kz2
