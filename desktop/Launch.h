#pragma once

#include "Game/Application.h"
#include "Options.h"
#include "Paths.h"
#include "Settings.h"

#include <filesystem>
#include <span>
#include <string>

namespace kz2::desktop {

inline constexpr int RuntimeExitCode = 1; // no content, another copy on the saves, no display or GL context

// Where everything comes from, decided before any window opens.
struct LaunchPlan {
    Settings settings;
    std::filesystem::path dataDir;
    std::filesystem::path assetsDir;
    bool fullscreen = false;
    int exitCode = 0;
    std::string error; // one line without the program's name; empty when the plan is good
};

// The folder beside the program's `bin` folder where the build puts the content.
inline constexpr const char* BuiltContentFolder = "assets";

// Options win over the settings file, which wins over the defaults. The content folder defaults to
// the build's, else to the one installed under the program's prefix.
LaunchPlan planLaunch(
    const Options& options, const Environment& environment, const std::filesystem::path& programDir);

// The local page, shipped with the content, that says what the game stores and sends.
inline constexpr const char* DataPage = "pages/your-data.html";

// What the game is told at launch; the two links default to the local data page.
kz2::LaunchSettings launchSettingsOf(const LaunchPlan& plan);

// SDL falls back to drivers that show nothing when no display answers; a game that runs unseen is
// a failure unless `SDL_VIDEODRIVER` asked for that driver. The reason, or empty.
std::string headlessWithoutAsking(const char* videoDriver, const Environment& environment);

// The whole program: options, settings, window, loop. Returns the exit code.
int launch(std::span<char*> arguments);

} // namespace kz2::desktop
