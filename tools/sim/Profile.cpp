/*
 * Picks worlds and characters out of the game's characters data and writes the saved state that a
 * simulated player starts with. The lookups keep no state: they walk the map they are given and
 * read it through small typed helpers, so a mistyped field counts as a missing one. A character
 * found by world or by name can go on to wearCharacter, while preparePlayedProfile stands apart
 * and fills both the settings and the defaults.
 */
#include "Profile.h"

#include "Core/Globals.h"
#include "Files/UserDefaults.h"
#include "Game/LoadingScene.h"
#include "Managers/CharactersManager.h"
#include "Platform/AnalyticsManager.h"
#include "Storage/EncryptedValueMap.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <map>
#include <set>

namespace kz2::sim {
namespace {

constexpr const char* BirthDateKey = "KZ2_USR_BD"; // milliseconds since 1970 in UTC
constexpr std::int64_t PlayerAgeYears = 30;
constexpr std::int64_t YearMilliseconds = 31536000000; // 365 days
constexpr std::int64_t DayMilliseconds = 86400000; // keeps the age whole on any day of the run

// The pointer reaches into `record`, so it is good only while that map lives unchanged. The type
// must match exactly: a level kept as text gives null, as a missing one does.
const eng::Value* field(const eng::ValueMap& record, const char* key, eng::Value::Type type)
{
    const auto found = record.find(key);
    return found != record.end() && found->second.getType() == type ? &found->second : nullptr;
}

std::string textOf(const eng::ValueMap& record, const char* key)
{
    const eng::Value* value = field(record, key, eng::Value::Type::String);
    return value != nullptr ? value->asString() : std::string();
}

Character characterOf(const std::string& name, const eng::ValueMap& record)
{
    return {name, textOf(record, "sku"), textOf(record, "category")};
}

} // namespace

std::vector<std::string> categoryNames(const eng::ValueMap& characters)
{
    std::set<std::string> names;
    for (const auto& [name, record] : characters) {
        if (record.getType() == eng::Value::Type::Map) {
            if (std::string category = textOf(record.asValueMap(), "category"); !category.empty()) {
                names.insert(std::move(category));
            }
        }
    }
    return {names.begin(), names.end()};
}

std::vector<std::string> offeredWorlds(
    const eng::ValueMap& characters, const std::function<bool(const std::string&)>& offered)
{
    std::map<std::string, int> lowestLevel;
    for (const auto& [name, value] : characters) {
        if (value.getType() != eng::Value::Type::Map) {
            continue;
        }
        const eng::Value* level = field(value.asValueMap(), "level", eng::Value::Type::Integer);
        const std::string category = textOf(value.asValueMap(), "category");
        // `offered` is asked last, so just for records with a level and a category, and again for
        // a further record of the same category.
        if (level == nullptr || category.empty() || !offered(category)) {
            continue;
        }
        // An entry already there is left as it is and `place` points to it, so the minimum does
        // the lowering: levels 5 and then 2 of one category store 5, then min(5, 2) = 2.
        const auto [place, added] = lowestLevel.emplace(category, level->asInt());
        place->second = std::min(place->second, level->asInt());
    }
    std::vector<std::pair<int, std::string>> byLevel;
    for (const auto& [category, level] : lowestLevel) {
        byLevel.emplace_back(level, category);
    }
    // Pairs compare by level and then by name, so worlds of equal level come out in alphabetical
    // order.
    std::sort(byLevel.begin(), byLevel.end());
    std::vector<std::string> worlds;
    for (auto& [level, category] : byLevel) {
        worlds.push_back(std::move(category));
    }
    return worlds;
}

std::optional<Character> characterOfCategory(const eng::ValueMap& characters, const std::string& category)
{
    std::optional<Character> first;
    int firstLevel = std::numeric_limits<int>::max();
    for (const auto& [name, value] : characters) {
        // Without the test for empty, an empty `category` would match the records that have none,
        // as textOf gives an empty text for them.
        if (category.empty() || value.getType() != eng::Value::Type::Map
            || textOf(value.asValueMap(), "category") != category) {
            continue;
        }
        const eng::Value* level = field(value.asValueMap(), "level", eng::Value::Type::Integer);
        // A record without a level ranks last, yet `!first` lets it in when nothing was found
        // before it. Levels none, 7 and 3 in turn end with 3; on a tie the earlier record stays.
        const int recordLevel = level != nullptr ? level->asInt() : std::numeric_limits<int>::max();
        if (!first || recordLevel < firstLevel) {
            first = characterOf(name, value.asValueMap());
            firstLevel = recordLevel;
        }
    }
    return first;
}

std::optional<Character> characterNamed(const eng::ValueMap& characters, const std::string& name)
{
    const auto found = characters.find(name);
    if (found == characters.end() || found->second.getType() != eng::Value::Type::Map) {
        return std::nullopt;
    }
    return characterOf(name, found->second.asValueMap());
}

void preparePlayedProfile()
{
    const std::int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::system_clock::now().time_since_epoch())
                                 .count();
    UserSettings& settings = UserSettings::getInstance();
    // The product, 30 * 31536000000 = 946080000000, needs the 64-bit types. With the extra day the
    // birth date lies 10951 days back.
    settings.setLongForKey(BirthDateKey, now - PlayerAgeYears * YearMilliseconds - DayMilliseconds);
    settings.synchronize();
    eng::UserDefaults& defaults = eng::UserDefaults::getInstance();
    defaults.setBoolForKey(LoadingScene::ConsentKey, true);
    // The tutorial world is for a player's first games, as the game counts them.
    defaults.setIntegerForKey(AnalyticsManager::LevelGamesKey, Globals::StartTutorialCount);
    defaults.flush();
}

void wearCharacter(const Character& character)
{
    // A character without an item is still selected below, with nothing put in the inventory.
    if (!character.sku.empty()) {
        Inventory& inventory = Inventory::getInstance();
        inventory.setProductQuantityForProductWithId(character.sku, 1);
        inventory.synchronize();
    }
    UserSettings& settings = UserSettings::getInstance();
    settings.setStringForKey(CharactersManager::SelectedCharacterKey, character.name);
    settings.setStringForKey(CharactersManager::SelectedThemeKey, character.category);
    settings.synchronize();
}

} // namespace kz2::sim
