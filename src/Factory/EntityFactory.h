#pragma once

#include "Core/EntityId.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kz2 {

class Effects;

// The registry from object names to recipes and from theme keys to theme objects. Filled once at
// start-up by prepareFactory and only read afterwards, on the main thread.
class EntityFactory {
public:
    using Recipe = std::function<EntityId()>;
    using EffectsCreator = std::function<std::unique_ptr<Effects>()>;

    struct FactoryObjectDesc {
        std::uint64_t hash = 0;
        std::string name;
        std::string iconPath; // the object's picture in the level editor's palette
        Recipe creator;
    };

    EntityFactory() = delete;

    // Registers every object recipe and theme that this build knows.
    static void prepareFactory();
    // The last registration of a name wins.
    static void addEntryToMap(std::string name, std::string iconPath, Recipe creator);
    static void addEffectsToMap(std::string_view themeKey, EffectsCreator creator);

    // A new entity from the recipe registered under the name hash; the invalid id, reported, when
    // no recipe carries it. Keys above 32 bits never match.
    static EntityId createObject(std::uint64_t nameHash);
    static EntityId createObject(std::string_view name);
    // A new theme object, owned by the caller; null, reported once a key, for a key nobody registered.
    static std::unique_ptr<Effects> createEffects(std::string_view themeKey);

    static bool hasObject(std::uint64_t nameHash);
    // A theme is registered under the key: its world is part of this build.
    static bool hasEffects(std::string_view themeKey);
    // The registered names in key order, for tests that walk the table.
    static std::vector<std::string> registeredNames();
    // The keys of the registered themes, in alphabetical order.
    static std::vector<std::string> registeredThemes();
    // Forgets every registration (tests).
    static void clear();
    // Told the registered name and the entity of every object made through the registry; null for
    // none. A headless game lists what it met with it.
    using CreationObserver = std::function<void(const std::string& name, EntityId made)>;
    static void setCreationObserver(CreationObserver observer);
};

// Gives the registry its theme creators: one instance a theme class.
template<class T> std::unique_ptr<Effects> createEffect()
{
    return std::make_unique<T>();
}

} // namespace kz2
