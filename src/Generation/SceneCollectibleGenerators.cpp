#include "Generation/SceneCollectibleGenerators.h"

#include "Components/Boosters/SceneCollectibles.h"
#include "Core/Entity.h"
#include "Core/Globals.h"
#include "Core/ScrollableComponent.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "Factory/PlatformRecipes.h"
#include "Factory/Recipe.h"
#include "Generation/CollectibleDraw.h"

#include <random>

namespace kz2 {
namespace {

constexpr float FirstStar = 1000.0f, StarEvery = 1000.0f; // points of world height
constexpr float FirstGem = 2000.0f, GemEvery = 200.0f;
constexpr int PercentRollMax = 100;
constexpr eng::Vec2 GemOnHost {60.0f, 70.0f}; // points in the host's node
constexpr float ItemOffsetHeight = 15.0f; // points the item adds above its host

bool isMoving(std::int32_t type)
{
    return type == EntityType::MovingPlatform || type == EntityType::MovingLoopPlatform;
}

} // namespace

std::int32_t percentRoll(DeterministicRandomHelper& random)
{
    return std::uniform_int_distribution<std::int32_t>(0, PercentRollMax)(random);
}

void rideOnHost(EntityId host, EntityId item, eng::Vec2 at, std::int32_t itemType)
{
    attachToHost(host, item, at, ItemOffsetHeight, false);
    // The host's node carries it now.
    Entity::removeComponent<ScrollableComponent>(item);
    Entity::setIntegerProperty(host, Key::HasBonusObject, itemType);
}

SceneChasingObjectGenerator::SceneChasingObjectGenerator()
{
    SceneChasingObjectGenerator::reset();
}

void SceneChasingObjectGenerator::reset()
{
    nextHeight = FirstStar;
}

EntityId SceneChasingObjectGenerator::generateRandomObject(
    std::int32_t type, Scene& scene, bool /*springsOnly*/)
{
    const float height = Globals::MainScreenUpOffset;
    const EntityId top = getTopPlatform(scene);
    if (type != DesiredObjectType::ChasingObject || nextHeight > height || !top.isSet()) {
        return EntityId::invalid();
    }
    const auto& bag = Entity::getPropertyBag(top);
    if (Entity::getIntegerProperty(top, Key::HasBonusObject) != 0 || !bag.contains(Key::Type)) {
        return EntityId::invalid();
    }
    const std::int32_t hostType = Entity::getIntegerProperty(top, Key::Type);
    if (isMoving(hostType)) {
        transformMovingIntoStaticPlatform(top);
    } else if (hostType != EntityType::StaticPlatform) {
        return EntityId::invalid();
    }
    const auto& makers = sceneObjectMakers();
    const EntityId star = makers.chasingStar ? makers.chasingStar(top) : EntityId::invalid();
    if (star.isSet()) {
        Entity::setIntegerProperty(top, Key::HasBonusObject, EntityType::ChasingStar);
        nextHeight = height + StarEvery;
    }
    return star;
}

SceneGemsGenerator::SceneGemsGenerator()
{
    disabled = false;
    SceneGemsGenerator::reset();
}

void SceneGemsGenerator::reset()
{
    nextHeight = FirstGem;
}

EntityId SceneGemsGenerator::generateRandomObject(std::int32_t type, Scene& scene, bool /*springsOnly*/)
{
    const float height = Globals::MainScreenUpOffset;
    const EntityId top = getTopPlatform(scene);
    if (type != DesiredObjectType::Gem || nextHeight > height || !top.isSet()
        || Entity::getIntegerProperty(top, Key::HasBonusObject) != 0) {
        return EntityId::invalid();
    }
    const GemDef def = randomizeGem();
    if (def.name.empty()) {
        return EntityId::invalid();
    }
    const EntityId gem = createGem(&def, top);
    if (!gem.isSet()) {
        return gem;
    }
    rideOnHost(top, gem, GemOnHost, EntityType::SceneGem);
    nextHeight = height + GemEvery;
    return gem;
}

GemDef SceneGemsGenerator::randomizeGem()
{
    const auto& makers = sceneObjectMakers();
    const std::vector<GemDef> defs = makers.wantedGems ? makers.wantedGems() : std::vector<GemDef> {};
    std::vector<float> weights;
    for (const GemDef& def : defs) {
        weights.push_back(def.weight);
    }
    std::optional<std::size_t> drawn;
    for (int draw = 0; draw <= MaxRedraws; ++draw) {
        drawn = entryForRoll(weights, percentRoll(randomHelper));
        if (!drawn || defs[*drawn].name != lastGemName) {
            break;
        }
    }
    if (!drawn) {
        return {};
    }
    lastGemName = defs[*drawn].name;
    return defs[*drawn];
}

EntityId SceneGemsGenerator::createGem(const GemDef* def, EntityId host)
{
    const auto& makers = sceneObjectMakers();
    if (Entity::getIntegerProperty(host, Key::Type) == EntityType::BrokenPlatform || !makers.sceneGem) {
        return EntityId::invalid();
    }
    const EntityId gem = makers.sceneGem();
    if (auto* behaviour = Entity::getComponent<SceneGemBehaviorComponent>(gem)) {
        behaviour->setName(def->name);
        behaviour->setFace(def->face);
    }
    return gem;
}

} // namespace kz2
