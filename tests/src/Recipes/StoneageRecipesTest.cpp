/*
 * Builds the stone-age creatures straight from their recipes and inspects the finished entities,
 * with no frames played. The platform recipes return the platform, so the creature under test is
 * reached as its only child; the free-standing T-rex and the lone turtle are returned directly.
 * One test compares parts, shapes, health and parentage, and another covers creatures built
 * without a platform. The last swaps an altered scene into the shared scene cache before calling a
 * recipe, and takes it out again afterwards.
 */
#include "Recipes/StoneageRecipes.h"

#include "Components/Monsters/Health.h"
#include "Components/Monsters/StompReactions.h"
#include "Components/Monsters/StoneageCreatures.h"
#include "Components/Platforms/PlatformChildObjects.h"
#include "Core/MonoNodeComponent.h"
#include "Core/Physics/PhysicsComponent.h"
#include "Core/ScrollableComponent.h"
#include "Core/VisibilityComponent.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "Factory/PlatformRecipes.h"
#include "Files/FileUtils.h"
#include "Game/SoundComponents.h"
#include "Resources/SceneFileCache.h"
#include "Resources/SpriteComponent.h"
#include "kz2/ShapeNames.h"

#include "../Factory/ComponentKinds.h"
#include "../Factory/RecipeFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace kz2 {
namespace {

using namespace test::kinds;

using test::RecipeTest;

// Short names let these three stand in the part lists beside the ones from test::kinds.
constexpr std::uint32_t Walk = TriceratopWalkComponent::TypeId;
constexpr std::uint32_t Shake = TRexShakeComponent::TypeId;
constexpr std::uint32_t Wake = TurtleWakeComponent::TypeId;

// Each creature's parts in the order its recipe attaches them, its stomp shape and its health; on a
// platform it rides as the platform's child under its sprite.
TEST_F(RecipeTest, EachCaveCreatureHasItsPartsAndRidesItsPlatform)
{
    struct Case {
        const char* name;
        EntityId (*onPlatform)();
        std::int32_t type;
        // Compared as a sequence, so order counts: the triceratops has Rider before Visibility,
        // the T-rex and the turtle the reverse.
        Types parts;
        // One value serves two checks: it must be the body's only shape and also the shape stored
        // under HeadBounceShape.
        std::uint64_t stompShape;
        std::int32_t health;
    };
    const Case cases[] = {
        {"triceratops", createTriceratopOnPlatform, EntityType::Triceratop,
            {Node, Body, Health, Damage, Walk, Stomp, Nearby, Rider, Visibility},
            shapes::triceratopsHeadShape, 0},
        {"T-rex", createTRexOnStaticPlatform, EntityType::TRexMonster,
            {Node, Body, Health, Damage, Stomp, Nearby, Visibility, Rider, Shake}, shapes::trexHeadShape, 3},
        {"turtle", createTurtleOnPlatform, EntityType::Turtle,
            {Node, Body, Health, Damage, Stomp, Nearby, Wake, Visibility, Rider}, shapes::turtleShieldShape,
            0},
    };
    for (const Case& c : cases) {
        const EntityId platform = c.onPlatform();
        EXPECT_EQ(Entity::getIntegerProperty(platform, Key::Type), EntityType::StaticPlatform) << c.name;
        // A fatal check, because the next line indexes child 0; a failure ends the whole test,
        // leaving later rows unchecked.
        ASSERT_EQ(Entity::getChildren(platform).size(), 1u) << c.name;
        const EntityId creature = Entity::getChildren(platform)[0];
        EXPECT_EQ(Entity::getIntegerProperty(creature, Key::Type), c.type) << c.name;
        EXPECT_EQ(Entity::getIntegerProperty(creature, Key::Class), EntityClass::Monster) << c.name;
        EXPECT_EQ(Entity::getIntegerProperty(creature, Key::Layer), EntityLayer::Monsters) << c.name;
        EXPECT_EQ(componentTypes(creature), c.parts) << c.name;
        EXPECT_EQ(bodyShapes(creature), (std::vector<std::uint64_t> {c.stompShape})) << c.name;
        // The shape name has 64 bits and the property is a signed integer, so both sides are cut
        // to their low 32 bits. A name ending in 0x80000001 would otherwise read back as a
        // negative number and not match.
        EXPECT_EQ(static_cast<std::uint32_t>(Entity::getIntegerProperty(creature, Key::HeadBounceShape)),
            static_cast<std::uint32_t>(c.stompShape))
            << c.name;
        EXPECT_EQ(Entity::getComponent<HealthComponent>(creature)->getHealthPoints(), c.health) << c.name;
        // The entity tree was checked above through getChildren; this checks the separate node
        // tree, which decides what the creature is drawn under and moves with.
        EXPECT_EQ(Entity::getTransform(creature)->getNode()->getParent(),
            Entity::getComponent<SpriteComponent>(platform)->getNode())
            << c.name;
    }
}

TEST_F(RecipeTest, AFreeStandingTRexScrollsByItselfAndALoneTurtleStillRides)
{
    const EntityId trex = createStaticTRex();
    EXPECT_TRUE(Entity::getBoolProperty(trex, Key::IsStatic));
    EXPECT_FALSE(Entity::getComponent<TRexShakeComponent>(trex)->shakesScreen);
    // With no platform to carry it, it has its own scrolling component in place of the rider
    // component.
    EXPECT_NE(Entity::getComponent<ScrollableComponent>(trex), nullptr);
    EXPECT_EQ(Entity::getComponent<PlatformChildObjectBehaviorComponent>(trex), nullptr);
    EXPECT_FALSE(Entity::isValid(Entity::getParent(trex)));

    // An invalid parent id is accepted: the rider component is attached all the same, and the
    // entity simply has no parent.
    const EntityId turtle = createTurtle(EntityId::invalid());
    EXPECT_NE(Entity::getComponent<PlatformChildObjectBehaviorComponent>(turtle), nullptr);
    EXPECT_FALSE(Entity::isValid(Entity::getParent(turtle)));
}

// A creature's scene that lacks the node its body follows is the content's slip: it is reported, and
// the creature is still built whole, its body following the creature itself.
TEST_F(RecipeTest, ACaveCreatureWhoseSceneLacksItsBodysNodeIsReportedAndStillBuilt)
{
    struct Case {
        // Serves as both the file's stem under skeno/ and the key in the scene cache.
        const char* scene;
        const char* node;
        EntityId (*onPlatform)();
    };
    const Case cases[] = {{"triceratops", "head", createTriceratopOnPlatform},
        {"trex", "stoneage_trex_head_2", createTRexOnStaticPlatform},
        {"turtle", "shield", createTurtleOnPlatform}};
    expectReports = true;
    for (const Case& c : cases) {
        const std::string file = std::string("skeno/") + c.scene + ".scene";
        std::ifstream in(eng::FileUtils::getInstance().fullPathForFilename(file));
        std::string bytes {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        // The quotes are part of the search, so "head" cannot match inside a longer name such as
        // "stoneage_trex_head_2".
        const std::string named = std::string("\"") + c.node + "\"";
        const std::size_t at = bytes.find(named);
        // An unreadable file leaves the text empty and stops here too; replace would throw if
        // given npos as its position.
        ASSERT_NE(at, std::string::npos) << file << " names " << c.node;
        // Only the copy in memory changes, and only the first occurrence of the name.
        bytes.replace(at, named.size(), "\"elsewhere\"");
        // The entry under this name is dropped first, so that the recipe finds the altered scene.
        SceneFileCache::getInstance().remove(c.scene);
        SceneFileCache::getInstance().addSceneNodeWithFileContent(c.scene, bytes);
        // Clearing after the scene is added leaves only what building the creature reports.
        reports.clear();

        const EntityId platform = c.onPlatform();
        ASSERT_EQ(Entity::getChildren(platform).size(), 1u) << c.scene;
        const EntityId creature = Entity::getChildren(platform)[0];
        EXPECT_NE(Entity::getComponent<PhysicsComponent>(creature), nullptr) << c.scene;
        const std::string expected = std::string("no node \"") + c.node + "\"";
        // Other reports may come along; one that contains the expected text is enough.
        EXPECT_TRUE(std::any_of(reports.begin(), reports.end(),
            [&](const std::string& text) { return text.find(expected) != std::string::npos; }))
            << c.scene << " is not reported";
        // The cache outlives this test, so the altered scene must not stay in it for later ones.
        SceneFileCache::getInstance().remove(c.scene);
    }
}

} // namespace
} // namespace kz2
