#include "Core/MonoNodeComponent.h"
#include "Core/ScrollableComponent.h"
#include "Core/VisibilityComponent.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Effects/Effects.h"
#include "Effects/OriginalEffects.h"
#include "Game/AnimationComponents.h"
#include "Resources/SpriteComponent.h"
#include "Utils/Hash.h"
#include "kz2/ShapeNames.h"

#include "RecipeFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kz2 {
namespace {

using test::RecipeTest;

constexpr std::uint32_t Sprite = SpriteComponent::TypeId;
constexpr std::uint32_t Scroll = ScrollableComponent::TypeId;
constexpr std::uint32_t Visibility = VisibilityComponent::TypeId;
constexpr std::uint32_t Body = PhysicsComponent::TypeId;
constexpr std::uint32_t Loop = PlayLoopAnimationComponent::TypeId;

struct RegistryRow {
    const char* name;
    std::int32_t type;
    std::int32_t entityClass;
    std::int32_t layer;
    std::vector<std::uint32_t> components;
    std::vector<std::uint64_t> bodies;
};

const std::vector<RegistryRow>& registryRows()
{
    using namespace shapes;
    constexpr auto Platform = EntityClass::Platform;
    constexpr auto Platforms = EntityLayer::Platforms;
    const std::vector<std::uint64_t> standard = {platformTopShape, platformCollision};
    static const std::vector<RegistryRow> rows = {
        {"static", EntityType::StaticPlatform, Platform, Platforms, {Sprite, Scroll, Visibility, Body, Body},
            standard},
        {"moving", EntityType::MovingPlatform, Platform, Platforms, {Sprite, Scroll, Visibility, Body, Body},
            standard},
        {"movingloop", EntityType::MovingLoopPlatform, Platform, Platforms,
            {Sprite, Scroll, Visibility, Body, Body}, standard},
        {"broken", EntityType::BrokenPlatform, Platform, Platforms, {Sprite, Visibility, Scroll, Body, Body},
            standard},
        {"warp", EntityType::WarpPlatform, Platform, Platforms, {Sprite, Scroll, Visibility, Body, Body},
            standard},
        {"fade", EntityType::DisappearingPlatform, Platform, Platforms,
            {Sprite, Scroll, Visibility, Body, Body}, standard},
        {"gold", EntityType::StaticPlatform, Platform, Platforms, {Sprite, Scroll, Visibility, Body, Body},
            standard},
        {"revealed", EntityType::InvisiblePlatform, Platform, Platforms,
            {Sprite, Scroll, Visibility, Body, Body}, standard},
        {"invisible", EntityType::InvisiblePlatform, Platform, Platforms,
            {Sprite, Scroll, Visibility, Body, Body}, standard},
        {"animstatic", EntityType::StaticPlatform, Platform, Platforms, {Sprite, Scroll, Visibility}, {}},
        {"pushup", EntityType::StaticPushUpPlatform, Platform, Platforms,
            {Sprite, Scroll, Visibility, Body, Body}, standard},
        {"boostup", EntityType::StaticBoostUpPlatform, Platform, Platforms,
            {Sprite, Scroll, Visibility, Body}, {boostUpPlatformShape}},
        {"airduct", EntityType::StaticAirDuctPlatform, Platform, Platforms,
            {Sprite, Loop, Scroll, Visibility, Body, Body}, {platformTopShape, airDuctShape}},
        {"spikespl", EntityType::StaticSpikesPlatform, Platform, Platforms,
            {Sprite, Scroll, Visibility, Body, Body}, {platformTopShape, spikesShape}},
        {"jawstrappl", EntityType::StaticJawsTrapPlatform, Platform, Platforms,
            {Sprite, Scroll, Visibility, Body, Body}, {platformTopShape, jawsTrapShape}},
        {"block", EntityType::ConcreteBlockPlatform, Platform, Platforms, {Sprite, Scroll, Visibility, Body},
            {blockCollisionVisibility}},
        {"bPlatf", EntityType::TondrelPlatform, Platform, Platforms, {Sprite, Scroll, Visibility, Body, Body},
            standard},
        {"vertical1", EntityType::VerticalPlatform, Platform, Platforms,
            {Sprite, Scroll, Visibility, Body, Body}, standard},
        {"vertical2", EntityType::VerticalPlatform, Platform, Platforms,
            {Sprite, Scroll, Visibility, Body, Body}, standard},
        {"vertical3", EntityType::VerticalPlatform, Platform, Platforms,
            {Sprite, Scroll, Visibility, Body, Body}, standard},
        {"vertical4", EntityType::VerticalPlatform, Platform, Platforms,
            {Sprite, Scroll, Visibility, Body, Body}, standard},
        {"spring", EntityType::StaticPlatform, Platform, Platforms, {Sprite, Scroll, Visibility, Body, Body},
            standard},
        {"tramp", EntityType::StaticPlatform, Platform, Platforms, {Sprite, Scroll, Visibility, Body, Body},
            standard},
        {"basket", EntityType::StaticPlatform, Platform, Platforms, {Sprite, Scroll, Visibility, Body, Body},
            standard},
        {"magnetpl", EntityType::StaticPlatform, Platform, Platforms,
            {Sprite, Scroll, Visibility, Body, Body}, standard},
        {"csprite", EntityType::SpriteObject, EntityClass::SceneObject, EntityLayer::BackOverlay,
            {Sprite, Scroll, Visibility}, {}},
    };
    return rows;
}

TEST_F(RecipeTest, EveryRegisteredNameBuildsItsObject)
{
    std::vector<std::string> covered;
    for (const RegistryRow& row : registryRows()) {
        SCOPED_TRACE(row.name);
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
    std::sort(covered.begin(), covered.end());
    EXPECT_EQ(registered, covered);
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
    const std::uint64_t staticWithHighBits = (std::uint64_t {1} << 32) | sdbm("static");
    const std::size_t before = Entity::liveCount();
    EXPECT_EQ(EntityFactory::createObject(std::string_view("Static")), EntityId::invalid());
    EXPECT_EQ(EntityFactory::createObject(std::string_view("")), EntityId::invalid());
    EXPECT_EQ(EntityFactory::createObject(staticWithHighBits), EntityId::invalid());
    EXPECT_EQ(Entity::liveCount(), before);
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_NE(reports[0].find("\"Static\""), std::string::npos);
}

TEST_F(RecipeTest, TheLastRegistrationOfANameWins)
{
    const std::size_t entries = EntityFactory::registeredNames().size();
    EntityFactory::addEntryToMap("static", "elsewhere.png", [] { return Entity::create(); });
    const EntityId rebuilt = EntityFactory::createObject(std::string_view("static"));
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
