/*
 * Reads the program's command line through CLI11 and turns every ending, be it help, version or
 * mistake, into a `CommandLineEnd` instead of an exception. `parseOptions` declares the options
 * and binds them to local strings, `parseCommandLine` runs the parse, and `describe` words a
 * mistake. Paths are made full only after a parse that lets the program run.
 */
#include "Options.h"

#include "Paths.h"
#include "Version.h"

#include <CLI/App.hpp>
#include <CLI/Config.hpp>
#include <CLI/Formatter.hpp>

#include <fmt/format.h>

#include <cctype>
#include <vector>

namespace kz2::desktop {
namespace {

std::string firstLine(const std::string& text)
{
    return text.substr(0, text.find('\n'));
}

// CLI11 words its errors for developers; the player gets one plain line.
std::string describe(const CLI::ParseError& error)
{
    std::string what = firstLine(error.what());
    if (dynamic_cast<const CLI::ExtrasError*>(&error) != nullptr) {
        auto colon = what.find(": ");
        // CLI11 lists the leftovers after a colon, so "...: --foo" gives "--foo", and its leading
        // dash chooses the wording.
        std::string extra = colon == std::string::npos ? what : what.substr(colon + 2);
        return fmt::format(
            "{} '{}' (see --help)", extra.starts_with('-') ? "unknown option" : "unexpected argument", extra);
    }
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&error) != nullptr
        && what.find("missing") != std::string::npos) {
        return fmt::format("{} needs a value (see --help)", what.substr(0, what.find(':')));
    }
    if (!what.empty()) {
        what[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(what[0])));
    }
    return fmt::format("{} (see --help)", what);
}

} // namespace

CommandLineEnd parseCommandLine(CLI::App& app, std::span<const char* const> arguments,
    std::string_view versionText, int usageExitCode, DescribeMistake describe)
{
    // A parse of a vector takes the arguments last first.
    std::vector<std::string> reversed;
    // Stops before index 0, the program's name; an empty span gives no arguments. A null entry
    // becomes "" because a string cannot be built from null.
    for (std::size_t i = arguments.size(); i > 1; --i) {
        reversed.emplace_back(arguments[i - 1] != nullptr ? arguments[i - 1] : "");
    }
    // Help and version are themselves kinds of `ParseError` in CLI11, so their handlers must come
    // first or both would end as mistakes.
    try {
        app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        return {false, 0, app.help()};
    } catch (const CLI::CallForVersion&) {
        return {false, 0, fmt::format("{} {}\n", app.get_name(), versionText)};
    } catch (const CLI::ParseError& error) {
        return {false, usageExitCode, fmt::format("{}: {}\n", app.get_name(), describe(error))};
    }
    return {};
}

OptionsResult parseOptions(std::span<const char* const> arguments)
{
    OptionsResult result;
    CLI::App app {"Bounce a hero up an endless world of paper platforms.", "kz2"};
    app.set_version_flag("--version", std::string {VersionText});
    std::string dataDir;
    std::string assetsDir;
    std::string settingsFile;
    auto* dataOption
        = app.add_option("--data-dir", dataDir, "Folder for the saves (default $XDG_DATA_HOME/kz2)");
    auto* assetsOption = app.add_option("--assets", assetsDir, "Folder of the built game content");
    auto* settingsOption
        = app.add_option("--settings", settingsFile, "Settings file (default $XDG_CONFIG_HOME/kz2/settings)");
    app.add_flag("--fullscreen", result.options.fullscreen, "Start in full screen (F11 toggles)");

    // Assigns only the base part of `result`, so the `fullscreen` flag that the parse has already
    // written into `options` stays.
    static_cast<CommandLineEnd&>(result)
        = parseCommandLine(app, arguments, VersionText, UsageExitCode, describe);
    if (!result.run) {
        return result;
    }
    // An option converts to true when it was given, which keeps an absent one unset rather than an
    // empty path.
    if (*dataOption) {
        result.options.dataDir = fromWorkingFolder(dataDir);
    }
    if (*assetsOption) {
        result.options.assetsDir = fromWorkingFolder(assetsDir);
    }
    if (*settingsOption) {
        result.options.settingsFile = fromWorkingFolder(settingsFile);
    }
    return result;
}

} // namespace kz2::desktop
