/*
 * Holds the base behaviour of the entity generators and the factory that owns three of them. The
 * factory either asks each generator in turn until one makes something, or picks a single one by a
 * weighted roll. Resets, world shifts and messages are passed on to every generator. initFactory
 * has to run first, since an empty factory makes nothing.
 */
#include "Generation/SceneEntityGenerator.h"

#include "Core/Entity.h"
#include "Core/Globals.h"
#include "Core/Scene.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "Generation/SceneBonusGenerators.h"
#include "Generation/SceneObjectsGenerator.h"

#include <random>

namespace kz2 {
namespace {

constexpr std::uint64_t BonusKey = 0;
constexpr std::uint64_t ClassicBonusKey = 1;
constexpr std::uint64_t ObjectsKey = 2;

} // namespace

// Top means last in the scene's active list, not highest on screen, hence the walk from the back.
// Platforms attached to a valid parent are passed over.
EntityId findTopPlatform(const Scene& scene, bool skipDisabled)
{
    const auto& entities = scene.getActiveEntities();
    for (auto it = entities.rbegin(); it != entities.rend(); ++it) {
        const EntityId id = *it;
        if (!Entity::isValid(id) || Entity::getIntegerProperty(id, Key::Class) != EntityClass::Platform) {
            continue;
        }
        if (skipDisabled && Entity::getBoolProperty(id, Key::IsDisabled)) {
            continue;
        }
        if (!Entity::isValid(Entity::getParent(id))) {
            return id;
        }
    }
    return EntityId::invalid();
}

SceneEntityGenerator::SceneEntityGenerator()
    : randomHelper(Globals::Randomizer)
{
}

// Makes nothing by default. The unset id tells the factory to try the next generator.
EntityId SceneEntityGenerator::generateRandomObject(
    std::int32_t /*type*/, Scene& /*scene*/, bool /*springsOnly*/)
{
    return EntityId::invalid();
}

float SceneEntityGenerator::randomReal(float a, float b)
{
    return randomHelper.random_real(a, b);
}

void GeneratorsFactory::initFactory()
{
    generators[ObjectsKey] = std::make_unique<SceneObjectsGenerator>();
    generators[BonusKey] = std::make_unique<SceneBonusGenerator>();
    generators[ClassicBonusKey] = std::make_unique<SceneBonusClassicGenerator>();
    for (auto& [key, generator] : generators) {
        generator->weight = GeneratorWeight;
    }
}

SceneEntityGenerator* GeneratorsFactory::find(std::uint64_t key) const
{
    auto found = generators.find(key);
    return found == generators.end() ? nullptr : found->second.get();
}

// The first success wins, so map order decides. Weights and the disabled flag aren't looked at
// here.
EntityId GeneratorsFactory::generateRandomObject(std::int32_t type, Scene& scene, bool springsOnly)
{
    for (auto& [key, generator] : generators) {
        const EntityId made = generator->generateRandomObject(type, scene, springsOnly);
        if (made.isSet()) {
            return made;
        }
    }
    return EntityId::invalid();
}

EntityId GeneratorsFactory::generateSceneObject(std::int32_t type, Scene& scene)
{
    const int roll = std::uniform_int_distribution<int>(0, WeightRollMax)(Globals::Randomizer);
    int sum = 0;
    for (auto& [key, generator] : generators) {
        if (generator->disabled) {
            continue;
        }
        sum += generator->weight;
        // With weights 30 and 30, rolls 0 to 30 pick the first, 31 to 60 the second, and higher
        // ones nothing. A disabled generator adds no weight, and if the chosen one fails no other
        // is tried.
        if (roll <= sum) {
            return generator->generateRandomObject(type, scene, false);
        }
    }
    return EntityId::invalid();
}

void GeneratorsFactory::reset()
{
    for (auto& [key, generator] : generators) {
        generator->reset();
    }
}

void GeneratorsFactory::moveWithOffset(float offset)
{
    for (auto& [key, generator] : generators) {
        generator->moveWithOffset(offset);
    }
}

void GeneratorsFactory::handleMessage(Message& message)
{
    for (auto& [key, generator] : generators) {
        generator->handleMessage(message);
    }
}

} // namespace kz2
