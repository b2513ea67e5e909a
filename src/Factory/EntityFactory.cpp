/*
 * Keeps two tables, one of object recipes and one of theme creators, both keyed by the hash of a
 * name. prepareFactory calls the row functions that fill them, and creation finds nothing until
 * that has happened. Both forms of createObject end in build, which looks the recipe up, runs it
 * and tells the observer; createEffects does its own lookup in the theme table. The tables and the
 * observer live in function-local statics and are used without a lock.
 */
#include "Factory/EntityFactory.h"

#include "Base/Report.h"
#include "Effects/Effects.h"
#include "Factory/RecipeRows.h"
#include "Utils/Hash.h"

#include <algorithm>
#include <map>
#include <set>
#include <vector>

namespace kz2 {
namespace {

// Constructed at the first call, so registration does not depend on the order in which static
// objects are set up. Entries of a std::map stay in place when others are added, so a recipe may
// itself create or register objects while it runs.
std::map<std::uint64_t, EntityFactory::FactoryObjectDesc>& objectMap()
{
    static std::map<std::uint64_t, EntityFactory::FactoryObjectDesc> map;
    return map;
}

// A theme's key is kept beside its creator so that the registered themes can be listed by name.
struct ThemeRow {
    std::string key;
    EntityFactory::EffectsCreator creator;
};

std::map<std::uint64_t, ThemeRow>& effectsMap()
{
    static std::map<std::uint64_t, ThemeRow> map;
    return map;
}

EntityFactory::CreationObserver& creationObserver()
{
    static EntityFactory::CreationObserver observer;
    return observer;
}

// The hash is all that identifies an entry: two names with the same hash would share one, and the
// later registration would replace the earlier.
std::uint64_t keyOf(std::string_view name)
{
    return std::uint64_t {sdbm(name)};
}

EntityId build(std::uint64_t key, std::string_view name)
{
    const auto found = objectMap().find(key);
    if (found == objectMap().end() || !found->second.creator) {
        // The name serves the message alone; the lookup has already been done by key. Callers that
        // have only a hash pass an empty name.
        if (name.empty()) {
            eng::reportf("object 0x{:x}: no recipe is registered under that name hash", key);
        } else {
            eng::reportf("object \"{}\": no recipe is registered under that name", name);
        }
        return EntityId::invalid();
    }
    const EntityId made = found->second.creator();
    // The observer hears of an object after its recipe has finished, and not of one whose recipe
    // answered the invalid id. If a recipe creates others through the registry, those are told
    // first.
    if (made.isSet() && creationObserver()) {
        creationObserver()(found->second.name, made);
    }
    return made;
}

} // namespace

// The order of the calls matters when two groups use the same name, because the later group's
// recipe stays.
void EntityFactory::prepareFactory()
{
    addSceneUtilityRows();
    addPlatformRows();
    addAttachmentRows();
    addMonsterRows();
    addSportsRows();
    addBasketballRows();
    addBlackHoleRows();
    addPirateRows();
    addPlumberRows();
    addRainyRows();
    addAviatorRows();
    addBoosterRows();
    addCollectibleRows();
    addMiniCopterRows();
    addHeadphonesRows();
    addSleepyRows();
    addBunnyRows();
    addStoneageRows();
    addSpaceRows();
    addDesertRows();
    addMinerRows();
    addTeleporterRows();
    addLumberRows();
    addFiremanRows();
    addMechRows();
    addClimberRows();
    addDecorationRows();
    addThemeRows();
    addRaceRows();
    addDiverRows();
}

void EntityFactory::addEntryToMap(std::string name, std::string iconPath, Recipe creator)
{
    // Computed before the name is moved away below; afterwards the string could no longer be
    // relied on.
    const std::uint64_t key = keyOf(name);
    FactoryObjectDesc& desc = objectMap()[key];
    desc.hash = key;
    desc.name = std::move(name);
    desc.iconPath = std::move(iconPath);
    desc.creator = std::move(creator);
}

void EntityFactory::setCreationObserver(CreationObserver observer)
{
    creationObserver() = std::move(observer);
}

void EntityFactory::addEffectsToMap(std::string_view themeKey, EffectsCreator creator)
{
    // The key is copied into a string because the row outlives the caller's view.
    effectsMap()[keyOf(themeKey)] = ThemeRow {std::string(themeKey), std::move(creator)};
}

EntityId EntityFactory::createObject(std::uint64_t nameHash)
{
    return build(nameHash, {});
}

EntityId EntityFactory::createObject(std::string_view name)
{
    return build(keyOf(name), name);
}

std::unique_ptr<Effects> EntityFactory::createEffects(std::string_view themeKey)
{
    const auto found = effectsMap().find(keyOf(themeKey));
    if (found == effectsMap().end() || !found->second.creator) {
        // Remembers the keys for the whole run, and clear does not empty it. A missing theme is
        // therefore reported once, while a missing object is reported at every attempt.
        static std::set<std::string, std::less<>> reported;
        if (reported.emplace(themeKey).second) {
            eng::reportf("theme \"{}\": no theme is registered under that key", themeKey);
        }
        return nullptr;
    }
    return found->second.creator();
}

bool EntityFactory::hasObject(std::uint64_t nameHash)
{
    return objectMap().contains(nameHash);
}

bool EntityFactory::hasEffects(std::string_view themeKey)
{
    const auto found = effectsMap().find(keyOf(themeKey));
    // A row with an empty creator counts as absent, so true means that createEffects has something
    // to run.
    return found != effectsMap().end() && found->second.creator;
}

std::vector<std::string> EntityFactory::registeredNames()
{
    std::vector<std::string> names;
    for (const auto& [key, desc] : objectMap()) {
        names.push_back(desc.name);
    }
    return names;
}

std::vector<std::string> EntityFactory::registeredThemes()
{
    std::vector<std::string> keys;
    for (const auto& [hash, row] : effectsMap()) {
        if (row.creator) {
            keys.push_back(row.key);
        }
    }
    // The map is ordered by hash, so the names need sorting here.
    std::sort(keys.begin(), keys.end());
    return keys;
}

void EntityFactory::clear()
{
    // Both tables are emptied, but the creation observer stays set.
    objectMap().clear();
    effectsMap().clear();
}

} // namespace kz2
