/*
 * Turns the command line into SimOptions with CLI11. Most options are bound straight to fields of
 * the result, while those with an optional field go through local strings and are copied after the
 * parse. The helpers add the picture options and the list flags to the same app, so one parse
 * handles them all.
 */
#include "SimOptions.h"

#include "Paths.h"

#include <CLI/App.hpp>
#include <CLI/Config.hpp>
#include <CLI/Formatter.hpp>

#include <fmt/format.h>

#include <map>
#include <vector>

namespace kz2::sim {
namespace {

// Keeps only the first line of the parser's message; when there is no newline, find() gives npos
// and substr() takes the whole text.
std::string describe(const CLI::ParseError& error)
{
    const std::string what = error.what();
    return fmt::format("{} (see --help)", what.substr(0, what.find('\n')));
}

// The offscreen pictures and what goes into them; answers the option that names their folder.
CLI::Option* addPictureOptions(CLI::App& app, SimOptions& options, std::string& shotsDir)
{
    auto* shotsOption = app.add_option("--shots", shotsDir, "Draw offscreen and write PNGs into this folder");
    // needs() makes this option without --shots a parse error, and PositiveNumber refuses 0, so
    // the interval cannot be zero when given.
    app.add_option("--every", options.shotEvery, "Frames between two pictures (with --shots)")
        ->check(CLI::PositiveNumber)
        ->needs(shotsOption);
    app.add_flag(
           "--draw-shapes", options.drawShapes, "Outline every physics shape in the pictures (with --shots)")
        ->needs(shotsOption);
    app.add_option("--list-draws", options.listDraws,
           "List on stderr each draw call of the frames FIRST to LAST (with --shots)")
        ->expected(2)
        ->check(CLI::PositiveNumber)
        ->needs(shotsOption);
    return shotsOption;
}

// The lists that the program prints in place of a run.
void addListFlags(CLI::App& app, SimOptions& options)
{
    app.add_flag("--list-objects", options.listObjects, "Print the registered object names and stop");
    app.add_flag("--list-worlds", options.listWorlds,
        "Print the worlds that the character screen offers, in level order, and stop");
    auto* listThemes = app.add_flag(
        "--list-themes", options.listThemes, "Print the registered themes, one a line, and stop");
    // Alone it is refused, since it only narrows what --list-themes prints.
    app.add_flag("--unoffered", options.unofferedOnly,
           "With --list-themes: only the themes that no world of the character screen wears")
        ->needs(listThemes);
}

} // namespace

SimOptionsResult parseSimOptions(std::span<const char* const> arguments)
{
    SimOptionsResult result;
    SimOptions& options = result.options;
    CLI::App app {"Play the game with no window on a stepped clock; the last line is JSON.", "kz2-sim"};
    const std::map<std::string, PlayerKind> players {
        {"idle", PlayerKind::Idle}, {"climb", PlayerKind::Climb}, {"monkey", PlayerKind::Monkey}};
    // These locals receive what the parser writes by reference, so they must outlive the parse.
    std::string dataDir;
    std::string assetsDir;
    std::string shotsDir;
    std::string character;
    std::string theme;
    app.add_option("--seed", options.seed, "Seed of every random choice");
    app.add_option("--frames", options.frames, "Frames of 1/60 s to play")->check(CLI::PositiveNumber);
    // The transformer replaces the typed name with its enum value, so "Climb" and "climb" both
    // give PlayerKind::Climb, and an unknown name is a parse error.
    app.add_option("--player", options.player, "Who plays: climb, idle or monkey")
        ->transform(CLI::CheckedTransformer(players, CLI::ignore_case));
    auto* dataOption = app.add_option("--data-dir", dataDir, "Save folder (default: a temporary profile)");
    auto* assetsOption = app.add_option("--assets", assetsDir, "Folder of the built game content");
    app.add_option("--object", options.object, "Registered object to keep placing in the hero's way");
    auto* characterOption
        = app.add_option("--character", character, "World of the character to wear: a category name");
    // Any text passes here; refuseTheme() is what compares a key with the registry.
    auto* themeOption = app.add_option("--theme", theme,
        "Theme to bring into each run by a suit change at its start: a registered key (see --list-themes)");
    app.add_option("--hash-every", options.hashEvery,
           "Print the state hash so far every this many frames, to find where two runs part")
        ->check(CLI::PositiveNumber);
    CLI::Option* shotsOption = addPictureOptions(app, options, shotsDir);
    addListFlags(app, options);

    // Assigns only the CommandLineEnd base, leaving the options that the parse has just filled
    // through references untouched.
    static_cast<desktop::CommandLineEnd&>(result)
        = desktop::parseCommandLine(app, arguments, {}, SimUsageExitCode, describe);
    // Without a run to start, the optional fields stay unset even if their options were typed.
    if (!result.run) {
        return result;
    }
    // An option converts to true when it appeared on the command line, which keeps "not given" (no
    // value) apart from any text that was given.
    if (*dataOption) {
        options.dataDir = desktop::fromWorkingFolder(dataDir);
    }
    if (*assetsOption) {
        options.assetsDir = desktop::fromWorkingFolder(assetsDir);
    }
    if (*characterOption) {
        options.character = character;
    }
    if (*themeOption) {
        options.theme = theme;
    }
    if (*shotsOption) {
        options.shotsDir = desktop::fromWorkingFolder(shotsDir);
    }
    return result;
}

} // namespace kz2::sim
