#pragma once

#include "Core/MessageHandler.h"
#include "Files/Value.h"

#include <set>
#include <string>
#include <string_view>

namespace kz2 {

// The float of one tuning entry: its "paramValue" when it has one, else its "default", else 0.
float getValueFromMap(const eng::Value& entry);

// The game's table of tunable numbers, one table a theme over a shared default layer. Readers take
// their values when they set themselves up, so a later theme switch does not change what they hold.
class GeneratorValuesManager : public MessageHandler {
public:
    static constexpr const char* ValuesFile = "valuestuning/values.plist";
    static constexpr const char* TunedValuesFile = "tunedvalues.plist";
    static constexpr const char* GenericTable = "generic";
    static constexpr const char* AllThemesTable = "allthemes";
    static constexpr const char* DefaultTheme = "original";

    // Made on first use; installs its reader into the tuning hook and follows the resources' theme.
    static GeneratorValuesManager& getInstance();

    // Reads both files and builds the tables; the selected theme's copy is left as it was.
    void loadData();
    // The same from tables already read (an empty `tuned` when there is no tuned file).
    void loadFromMaps(const eng::ValueMap& values, const eng::ValueMap& tuned, std::string_view source);

    // A theme that the values file lacks selects "original".
    void setCurrentTheme(std::string_view theme);
    const std::string& getCurrentTheme() const { return currentTheme; }
    float getValueForKey(std::string_view key);

    // Tuned numbers replace every "paramValue" of the theme; keys the theme lacks are skipped.
    void updateDataWithTunedValues(const std::string& theme, const eng::ValueMap& tuned);

    // The tuning's writing side: new numbers for the selected theme (those of shared keys go to the
    // shared table), saved to the writable folder, where the next start reads them first.
    void updateThemeValues(const eng::ValueMap& tuned);
    // Every entry that reads reach: the shared ones, then the theme's own that the shared lack.
    eng::ValueMap getThemeValues() const;
    // Where `updateThemeValues` saves; the writable folder unless moved.
    void setTunedValuesFolder(std::string folder) { writablePath = std::move(folder); }

    // A second, named set of entries.
    void addExtraValue(const std::string& name, const eng::ValueMap& entry);
    // A copy of the entry when it holds a "paramValue", else an empty map.
    eng::ValueMap getExtraValue(const std::string& name) const;
    void clearExtraValues() { extraValueTable.clear(); }
    // Each entry takes its override as its "paramValue", unconverted, or loses its "paramValue".
    void updateExtraValues(const eng::ValueMap& overrides);

private:
    GeneratorValuesManager();

    eng::ValueMap themeValues;
    eng::ValueMap tunedValues;
    eng::ValueMap currentThemeValues;
    eng::ValueMap allThemesValues;
    std::string currentTheme;
    std::string writablePath;
    eng::ValueMap extraValueTable;
    // Whether a values file has been read, so that a key missing from it is a content fault.
    bool loaded = false;
    std::set<std::string, std::less<>> reportedKeys;
};

} // namespace kz2
