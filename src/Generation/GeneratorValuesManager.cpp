/*
 * Holds the tuning numbers by theme and answers lookups by key. Loading lays each theme's table
 * over the generic one and then puts the saved tuned numbers on top. `setCurrentTheme` copies one
 * merged table out for lookups, so it has to follow a load; a key absent there is sought in the
 * table for all themes and otherwise reads 0. `updateThemeValues` changes the tables, refreshes
 * those copies and saves the tuned numbers.
 */
#include "Generation/GeneratorValuesManager.h"

#include "Base/Report.h"
#include "Core/TuningHook.h"
#include "Files/FileUtils.h"
#include "Resources/ResourceHooks.h"

#include <algorithm>

namespace kz2 {
namespace {

constexpr const char* ParamValueKey = "paramValue";
constexpr const char* DefaultValueKey = "default";

// Null values and empty maps, vectors and strings count as missing. `entry` is set only on success
// and points into `table`, so it holds only as long as that element does.
bool isNonEmptyEntry(const eng::ValueMap& table, std::string_view key, const eng::Value*& entry)
{
    auto found = table.find(std::string(key));
    if (found == table.end() || found->second.isNull()) {
        return false;
    }
    const auto type = found->second.getType();
    if ((type == eng::Value::Type::Map && found->second.asValueMap().empty())
        || (type == eng::Value::Type::Vector && found->second.asValueVector().empty())
        || (type == eng::Value::Type::String && found->second.asString().empty())) {
        return false;
    }
    entry = &found->second;
    return true;
}

} // namespace

// A tuned `paramValue` wins over `default`; an entry with neither reads 0.
float getValueFromMap(const eng::Value& entry)
{
    const auto& map = entry.asValueMap();
    if (auto param = map.find(ParamValueKey); param != map.end()) {
        return param->second.asFloat();
    }
    if (auto fallback = map.find(DefaultValueKey); fallback != map.end()) {
        return fallback->second.asFloat();
    }
    return 0.0f;
}

GeneratorValuesManager& GeneratorValuesManager::getInstance()
{
    static GeneratorValuesManager instance;
    return instance;
}

GeneratorValuesManager::GeneratorValuesManager()
{
    // The writable folder comes first, so a tuned file saved there wins over the one among the assets.
    auto& files = eng::FileUtils::getInstance();
    writablePath = files.getWritablePath();
    auto paths = files.getSearchPaths();
    // Keeps the folder from being added twice.
    if (std::find(paths.begin(), paths.end(), writablePath) == paths.end()) {
        files.addSearchPath(writablePath, true);
    }
    // Both hooks go through `getInstance`, so neither may fire before this constructor has
    // returned: entering the initialisation of a local static again is undefined.
    TuningHook::setReader([](std::string_view key) { return getInstance().getValueForKey(key); });
    ResourceHooks::setThemeListener([](std::string_view theme) { getInstance().setCurrentTheme(theme); });
}

void GeneratorValuesManager::loadData()
{
    auto& files = eng::FileUtils::getInstance();
    const auto values = files.getValueMapFromFile(ValuesFile);
    eng::ValueMap tuned;
    // The tuned file is optional; without it the plain values stand.
    if (auto path = files.fullPathForFilename(TunedValuesFile); !path.empty()) {
        tuned = files.getValueMapFromFile(path);
    }
    loadFromMaps(values, tuned, ValuesFile);
}

void GeneratorValuesManager::loadFromMaps(
    const eng::ValueMap& values, const eng::ValueMap& tuned, std::string_view source)
{
    themeValues = values;
    // A key that was reported before is reported again if the new data still lacks it.
    reportedKeys.clear();
    loaded = true;
    // Later steps read these tables without a check, and `setCurrentTheme` falls back on the
    // default theme, so each must exist as a map.
    for (const char* table : {GenericTable, AllThemesTable, DefaultTheme}) {
        auto found = themeValues.find(table);
        if (found == themeValues.end() || found->second.getType() != eng::Value::Type::Map) {
            eng::reportf("{}: no \"{}\" table; it reads as empty", source, table);
            themeValues[table] = eng::ValueMap {};
        }
    }
    const eng::ValueMap generic = themeValues[GenericTable].asValueMap();
    for (auto& [name, table] : themeValues) {
        // The table for all themes is left unmerged, because `getValueForKey` falls back on it by
        // itself.
        if (name == GenericTable || name == AllThemesTable) {
            continue;
        }
        eng::ValueMap merged = generic;
        for (const auto& [key, entry] : table.asValueMap()) {
            // Replaces the generic entry whole, not field by field: a theme entry without a
            // `default` doesn't inherit the generic one.
            merged[key] = entry;
        }
        table = std::move(merged);
    }
    tunedValues = tuned;
    // Comes after the merge, so that tuned numbers can also reach keys that a theme has only from
    // the generic table.
    for (const auto& [theme, numbers] : tunedValues) {
        updateDataWithTunedValues(theme, numbers.asValueMap());
    }
    // Copied last, to take in the tuned numbers.
    allThemesValues = themeValues[AllThemesTable].asValueMap();
}

void GeneratorValuesManager::updateDataWithTunedValues(const std::string& theme, const eng::ValueMap& tuned)
{
    auto found = themeValues.find(theme);
    if (found == themeValues.end()) {
        return;
    }
    eng::ValueMap table = found->second.asValueMap();
    // `tuned` is the full set for the theme: old numbers go first, so a key left out of it returns
    // to its `default`.
    for (auto& [key, entry] : table) {
        entry.asValueMap().erase(ParamValueKey);
    }
    for (const auto& [key, number] : tuned) {
        const eng::Value* existing = nullptr;
        // Only keys that the table already has are tuned; unknown ones are dropped.
        if (isNonEmptyEntry(table, key, existing)) {
            table[key].asValueMap()[ParamValueKey] = number.asFloat();
        }
    }
    found->second = std::move(table);
}

void GeneratorValuesManager::setCurrentTheme(std::string_view theme)
{
    // A theme without a table uses the default one. The table is copied, so later changes to
    // `themeValues` don't show until it is copied again.
    currentTheme = themeValues.contains(std::string(theme)) ? std::string(theme) : DefaultTheme;
    currentThemeValues = themeValues[currentTheme].asValueMap();
}

float GeneratorValuesManager::getValueForKey(std::string_view key)
{
    const eng::Value* entry = nullptr;
    if (isNonEmptyEntry(currentThemeValues, key, entry)) {
        return getValueFromMap(*entry);
    }
    if (auto shared = allThemesValues.find(std::string(key)); shared != allThemesValues.end()) {
        return getValueFromMap(shared->second);
    }
    // A missing key reads 0, which hangs or blanks parts of the game: the content must name it.
    if (loaded && reportedKeys.emplace(key).second) {
        eng::reportf("{}: no tuning value \"{}\" for theme \"{}\"", ValuesFile, key,
            currentTheme.empty() ? AllThemesTable : currentTheme);
    }
    return 0.0f;
}

void GeneratorValuesManager::updateThemeValues(const eng::ValueMap& tuned)
{
    updateDataWithTunedValues(currentTheme, tuned);
    tunedValues[currentTheme] = tuned;
    currentThemeValues = themeValues[currentTheme].asValueMap();
    eng::ValueMap shared;
    // Picks out the given numbers whose keys the shared table knows. They are stored under that
    // table too, so they take effect in other themes that have no entry of their own for the key.
    for (const auto& [key, entry] : allThemesValues) {
        const eng::Value* number = nullptr;
        if (isNonEmptyEntry(tuned, key, number)) {
            shared[key] = *number;
        }
    }
    updateDataWithTunedValues(AllThemesTable, shared);
    tunedValues[AllThemesTable] = std::move(shared);
    allThemesValues = themeValues[AllThemesTable].asValueMap();
    // Saved in the writable folder under the name that `loadData` looks up, so the next load finds
    // it.
    const std::string path = writablePath + TunedValuesFile;
    if (!eng::FileUtils::getInstance().writeValueMapToFile(tunedValues, path)) {
        eng::reportf("{}: the tuned values could not be saved", path);
    }
}

eng::ValueMap GeneratorValuesManager::getThemeValues() const
{
    eng::ValueMap values = allThemesValues;
    for (const auto& [key, entry] : currentThemeValues) {
        // `emplace` leaves existing keys alone, so the shared entry stays where both tables have
        // the key.
        values.emplace(key, entry);
    }
    return values;
}

void GeneratorValuesManager::addExtraValue(const std::string& name, const eng::ValueMap& entry)
{
    extraValueTable[name] = entry;
}

// An entry counts only while it has a `paramValue`; one with just a `default` gives an empty map.
eng::ValueMap GeneratorValuesManager::getExtraValue(const std::string& name) const
{
    auto found = extraValueTable.find(name);
    if (found == extraValueTable.end() || found->second.getType() != eng::Value::Type::Map
        || !found->second.asValueMap().contains(ParamValueKey)) {
        return {};
    }
    return found->second.asValueMap();
}

void GeneratorValuesManager::updateExtraValues(const eng::ValueMap& overrides)
{
    for (auto& [name, entry] : extraValueTable) {
        eng::ValueMap& fields = entry.asValueMap();
        if (auto given = overrides.find(name); given != overrides.end()) {
            fields[ParamValueKey] = given->second;
        } else {
            // Names without an override lose their earlier number, after which `getExtraValue`
            // gives an empty map for them.
            fields.erase(ParamValueKey);
        }
    }
}

} // namespace kz2
