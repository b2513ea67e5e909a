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

private:
    GeneratorValuesManager();

    eng::ValueMap themeValues;
    eng::ValueMap tunedValues;
    eng::ValueMap currentThemeValues;
    eng::ValueMap allThemesValues;
    std::string currentTheme;
    std::string writablePath;
    // Whether a values file has been read, so that a key missing from it is a content fault.
    bool loaded = false;
    std::set<std::string, std::less<>> reportedKeys;
};

} // namespace kz2
