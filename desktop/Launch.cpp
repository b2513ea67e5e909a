/*
 * Takes the program from its arguments to its exit code. planLaunch first settles the settings,
 * the save folder and the content folder without opening a window, and reports trouble as a line
 * and a code in the plan. launch then acts on the plan: it points the file layer at the folders,
 * locks the saves, starts SDL, builds the game with its platform peer and runs the host. The order
 * matters both ways, since the game and its window must be gone before SDL is shut down.
 */
#include "Launch.h"

#include "AlertCard.h"
#include "DesktopPeer.h"
#include "Host.h"
#include "InstallLayout.h"
#include "LargeBlocks.h"
#include "SaveFolderLock.h"
#include "Version.h"

#include "Audio/AudioEngine.h"
#include "Base/Random.h"
#include "Files/FileUtils.h"
#include "Game/Application.h"
#include "Platform/PlatformMessageHandler.h"
#include "Scene/Director.h"

#include <SDL.h>

#include <fmt/format.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <thread>
#include <vector>

namespace kz2::desktop {
namespace {

// On Linux this link names the running executable itself, so the answer does not depend on how the
// program was called or from which folder. Where the link cannot be read, the current folder
// stands in.
std::filesystem::path programDirectory()
{
    std::error_code error;
    auto program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::current_path(error) : program.parent_path();
}

// Hands the code back so that a caller can report and return in one statement.
int fail(int exitCode, const std::string& line)
{
    std::fputs(fmt::format("kz2: {}\n", line).c_str(), stderr);
    return exitCode;
}

// The builder's output always holds the sheets' folder; a folder without it is not content.
bool holdsContent(const std::filesystem::path& assets)
{
    // With an error code, a folder that cannot be examined counts as one without content instead
    // of throwing.
    std::error_code error;
    return std::filesystem::is_directory(assets / "res", error);
}

std::string noContentAt(const std::string& where)
{
    return fmt::format("no game content at {} (build it with ./run build, or give --assets)", where);
}

// A built program finds the content beside its `bin` folder, an installed one under its prefix.
// Both are found from the program's own folder, so a build or an install tree may move whole.
std::string chooseContent(const std::filesystem::path& programDir, std::filesystem::path& chosen)
{
    // For a program in /opt/kz2/bin the first candidate is /opt/kz2/assets. It is tried first, so
    // it wins when both exist. The second is tidied by text alone, which also makes it readable in
    // the message.
    auto built = programDir.parent_path() / BuiltContentFolder;
    auto installed = (programDir / InstalledContentFromProgram).lexically_normal();
    for (const auto& candidate : {built, installed}) {
        if (holdsContent(candidate)) {
            chosen = candidate;
            return {};
        }
    }
    // An empty result means found; on failure `chosen` is still set, to the first candidate.
    chosen = built;
    return noContentAt(fmt::format("{} or {}", built.string(), installed.string()));
}

} // namespace

// SDL's choice is accepted when it is a visible driver or exactly the one asked for: "offscreen"
// passes with SDL_VIDEODRIVER=offscreen, but is refused when the variable names another driver. A
// null name becomes empty and counts as visible.
std::string headlessWithoutAsking(const char* videoDriver, const Environment& environment)
{
    std::string driver = videoDriver != nullptr ? videoDriver : "";
    bool invisible = driver == "offscreen" || driver == "dummy";
    if (!invisible || environment("SDL_VIDEODRIVER") == driver) {
        return {};
    }
    return "no display to open a window on (set DISPLAY or WAYLAND_DISPLAY)";
}

// Stops at the first failure, so fields decided later keep their defaults; a caller must look at
// `error` before using the rest.
LaunchPlan planLaunch(
    const Options& options, const Environment& environment, const std::filesystem::path& programDir)
{
    LaunchPlan plan;
    auto settingsFile = options.settingsFile.value_or(defaultSettingsFile(environment));
    // An empty path means there is no place to look for settings, and the defaults stand. The flag
    // passed to loadSettings tells a file named by the player from the default one.
    if (!settingsFile.empty()) {
        auto loaded = loadSettings(settingsFile, options.settingsFile.has_value());
        if (!loaded.ok()) {
            plan.exitCode = SettingsExitCode;
            plan.error = loaded.error;
            return plan;
        }
        plan.settings = loaded.settings;
    }
    // The option can only turn fullscreen on; leaving it out does not override a settings file
    // that asks for it.
    plan.fullscreen = options.fullscreen || plan.settings.fullscreen;
    plan.dataDir = options.dataDir.value_or(defaultDataDir(environment));
    if (plan.dataDir.empty()) {
        plan.exitCode = RuntimeExitCode;
        plan.error = "no folder for the saves: set HOME or XDG_DATA_HOME, or give --data-dir";
        return plan;
    }
    std::string missing;
    // A folder given by the player is used or refused as it is, with no fallback to the built or
    // installed content.
    if (options.assetsDir) {
        plan.assetsDir = *options.assetsDir;
        missing = holdsContent(plan.assetsDir) ? std::string {} : noContentAt(plan.assetsDir.string());
    } else {
        missing = chooseContent(programDir, plan.assetsDir);
    }
    if (!missing.empty()) {
        plan.exitCode = RuntimeExitCode;
        plan.error = missing;
    }
    return plan;
}

kz2::LaunchSettings launchSettingsOf(const LaunchPlan& plan)
{
    const Settings& given = plan.settings;
    std::error_code error;
    // The page is opened by URL, which has no current folder to start from, so a relative content
    // folder is made absolute. If that fails the local link is left empty.
    std::filesystem::path page = std::filesystem::absolute(plan.assetsDir / DataPage, error);
    const std::string localPage = error ? std::string {} : "file://" + page.generic_string();
    kz2::LaunchSettings settings;
    settings.online = {.serverUrl = given.serverUrl,
        .signingText = given.signingText,
        .configurationKey = given.configurationKey,
        .termsPageUrl = given.termsPageUrl.empty() ? localPage : given.termsPageUrl,
        .privacyPageUrl = given.privacyPageUrl.empty() ? localPage : given.privacyPageUrl};
    // Copied after the fallback has been applied, so the loading screen links to the same page as
    // the rest of the game.
    settings.loading.privacyPageUrl = settings.online.privacyPageUrl;
    if (given.noticeLine) {
        settings.loading.noticeLine = *given.noticeLine;
    }
    return settings;
}

int launch(std::span<char*> arguments)
{
    returnLargeBlocksWhenFreed();
    std::vector<const char*> words(arguments.begin(), arguments.end());
    auto parsed = parseOptions(words);
    if (!parsed.run) {
        // Text that was asked for goes to standard output, where it can be piped; complaints go to
        // standard error.
        std::fputs(parsed.text.c_str(), parsed.exitCode == 0 ? stdout : stderr);
        return parsed.exitCode;
    }
    auto plan = planLaunch(parsed.options, processEnvironment(), programDirectory());
    if (!plan.error.empty()) {
        return fail(plan.exitCode, plan.error);
    }
    auto& files = eng::FileUtils::getInstance();
    files.setAssetRoot(plan.assetsDir.string());
    // A folder that cannot be made is told of once; the game plays on without saving.
    files.setWritablePath(plan.dataDir.string());
    // A local of the whole function, so the lock outlasts the game and SDL_Quit. Only a lock held
    // by another copy stops the launch; the other outcomes let the game go on.
    const SaveFolderLock lock(plan.dataDir);
    if (lock.outcome() == SaveFolderLock::Outcome::HeldByAnother) {
        return fail(RuntimeExitCode, lock.refusal());
    }

    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0) {
        return fail(RuntimeExitCode, fmt::format("no display: {}", SDL_GetError()));
    }
    if (auto why = headlessWithoutAsking(SDL_GetCurrentVideoDriver(), processEnvironment()); !why.empty()) {
        SDL_Quit();
        return fail(RuntimeExitCode, why);
    }
    // Each launch deals a world of its own; only the simulator repeats one by its seed.
    eng::seedRandomEngine(std::random_device {}());
    // Declared outside the block that follows, whose end destroys the host, the peer, the alerts
    // and the game, in that order, while SDL is still running. Each goes before the things it
    // refers to.
    int exitCode = 0;
    {
        eng::AudioEngine::setMasterVolume(plan.settings.volume);
        auto app = kz2::createApplication(launchSettingsOf(plan));
        AlertCards alerts;
        // `alerts` is declared first because the peer's callback holds a reference to it. The core
        // count is raised to at least 1, as the library may answer 0 when it does not know.
        DesktopPeer peer({.versionName = std::string(VersionText),
                             .versionCode = versionCodeOf(VersionText),
                             .hasScoreServer = !plan.settings.serverUrl.empty(),
                             .processorCores
                             = static_cast<std::int32_t>(std::max(1u, std::thread::hardware_concurrency()))},
            *eng::Director::getInstance()->getScheduler(),
            [&alerts](const AlertRequest& request, AlertAnswer answer) {
                alerts.present(request, std::move(answer));
            });
        setPlatformPeer(&peer);
        WindowConfig window {.width = plan.settings.windowWidth,
            .height = plan.settings.windowHeight,
            .fullscreen = plan.fullscreen};
        std::string hostError;
        auto host = Host::create(window, *app, hostError);
        exitCode = host ? host->run() : fail(RuntimeExitCode, hostError);
        // Cleared before the peer is destroyed at the end of the block. The host and the game shut
        // down after this, with no peer set.
        setPlatformPeer(nullptr);
    }
    SDL_Quit();
    return exitCode;
}

} // namespace kz2::desktop
