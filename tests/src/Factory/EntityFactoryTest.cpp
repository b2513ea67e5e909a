/*
 * Checks how EntityFactory turns a name, a 64-bit hash or a theme key into a new object. One test
 * walks the table from registryRows, builds an object for each row and compares it with the row;
 * the others cover keys that match nothing, re-registration and theme objects. The fixture clears
 * and refills the registry around each test, so a test may replace an entry without touching the
 * next one. A report other than missing art fails a test unless it has set expectReports first.
 */
#include "Base/Random.h"
#include "Effects/Effects.h"
#include "Effects/OriginalEffects.h"
#include "Utils/Hash.h"

#include "../Recipes/DesertSceneFixtures.h"
#include "../Recipes/LumberSceneFixtures.h"
#include "../Recipes/MechSceneFixtures.h"
#include "../Recipes/MinerSceneFixtures.h"
#include "RecipeFixture.h"
#include "RegistryRows.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kz2 {
namespace {

using test::RecipeTest;
using test::RegistryRow;
using test::registryRows;

TEST_F(RecipeTest, EveryRegisteredNameBuildsItsObject)
{
    // The mine's and the desert's creatures look their bodies' nodes up in their scenes: stand-ins
    // that hold them.
    testing::addMinerScenes();
    testing::addDesertScenes();
    testing::addLumberScenes();
    testing::addMechScenes();
    std::vector<std::string> covered;
    for (const RegistryRow& row : registryRows()) {
        SCOPED_TRACE(row.name);
        // A seed pins the random engine, so whatever the recipe draws is the same on each run;
        // with 0 the engine goes on from where the earlier rows left it.
        if (row.seed != 0) {
            eng::seedRandomEngine(row.seed);
        }
        const EntityId id = EntityFactory::createObject(std::string_view(row.name));
        ASSERT_TRUE(Entity::isValid(id));
        EXPECT_EQ(Entity::getIntegerProperty(id, Key::Type), row.type);
        EXPECT_EQ(Entity::getIntegerProperty(id, Key::Class), row.entityClass);
        EXPECT_EQ(Entity::getIntegerProperty(id, Key::Layer), row.layer);
        EXPECT_EQ(componentTypes(id), row.components);
        EXPECT_EQ(bodyShapes(id), row.bodies);
        covered.emplace_back(row.name);
    }
    // A name registered without a row here is a recipe nobody checked.
    std::vector<std::string> registered = EntityFactory::registeredNames();
    std::sort(registered.begin(), registered.end());
    // Once both lists are sorted, the registry's own order does not matter, and a row listed twice
    // fails as surely as a name left out.
    std::sort(covered.begin(), covered.end());
    EXPECT_EQ(registered, covered);
    testing::removeLumberScenes();
    testing::removeMechScenes();
    testing::removeDesertScenes();
    testing::removeMinerScenes();
}

TEST_F(RecipeTest, NameAndHashBuildSeparateObjectsOfOneRecipe)
{
    const EntityId byName = EntityFactory::createObject(std::string_view("static"));
    const EntityId byHash = EntityFactory::createObject(std::uint64_t {0xb46b2632});
    ASSERT_TRUE(Entity::isValid(byName));
    ASSERT_TRUE(Entity::isValid(byHash));
    EXPECT_NE(byName, byHash);
    EXPECT_EQ(Entity::getIntegerProperty(byHash, Key::Type), EntityType::StaticPlatform);
}

TEST_F(RecipeTest, KeysThatNoRecipeCarriesReportAndGiveTheInvalidId)
{
    expectReports = true;
    // The hash of "static" with bit 32 set on top: a lookup that narrowed the key to 32 bits would
    // drop that bit, find the recipe and build a platform.
    const std::uint64_t staticWithHighBits = (std::uint64_t {1} << 32) | sdbm("static");
    const std::size_t before = Entity::liveCount();
    EXPECT_EQ(EntityFactory::createObject(std::string_view("Static")), EntityId::invalid());
    EXPECT_EQ(EntityFactory::createObject(std::string_view("")), EntityId::invalid());
    EXPECT_EQ(EntityFactory::createObject(staticWithHighBits), EntityId::invalid());
    EXPECT_EQ(Entity::liveCount(), before);
    // One report for each failed lookup. It is an ASSERT because the next line reads reports[0].
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_NE(reports[0].find("\"Static\""), std::string::npos);
}

TEST_F(RecipeTest, TheLastRegistrationOfANameWins)
{
    const std::size_t entries = EntityFactory::registeredNames().size();
    EntityFactory::addEntryToMap("static", "elsewhere.png", [] { return Entity::create(); });
    const EntityId rebuilt = EntityFactory::createObject(std::string_view("static"));
    // The replacement sets no type, which reads back as 0; the replaced recipe would have given
    // StaticPlatform.
    EXPECT_EQ(Entity::getIntegerProperty(rebuilt, Key::Type), 0);
    EXPECT_EQ(EntityFactory::registeredNames().size(), entries);
}

TEST_F(RecipeTest, ThemeKeysMakeNewThemeObjectsAndUnknownKeysReportOnce)
{
    const auto first = EntityFactory::createEffects("original");
    const auto second = EntityFactory::createEffects("original");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first.get(), second.get());
    EXPECT_NE(first->QueryInterface(OriginalEffects::TypeId), nullptr);
    EXPECT_NE(first->QueryInterface(Effects::TypeId), nullptr);

    expectReports = true;
    EXPECT_EQ(EntityFactory::createEffects("Original"), nullptr);
    EXPECT_EQ(EntityFactory::createEffects("Original"), nullptr);
    EXPECT_EQ(reports.size(), 1u);
}

} // namespace
} // namespace kz2
