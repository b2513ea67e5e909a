#include "Sim.h"

#include "Listings.h"
#include "Profile.h"
#include "Session.h"
#include "ShapeOverlay.h"
#include "Shots.h"
#include "SimReport.h"
#include "ThemeVisit.h"

#include "DesktopPeer.h"
#include "Host.h"
#include "LargeBlocks.h"
#include "Launch.h"
#include "Letterbox.h"
#include "SaveFolderLock.h"

#include "Base/Random.h"
#include "Base/Report.h"
#include "Core/NotificationCenter.h"
#include "Factory/EntityFactory.h"
#include "Files/FileUtils.h"
#include "Game/Application.h"
#include "Input/Controller.h"
#include "Managers/CharactersManager.h"
#include "Platform/PlatformMessageHandler.h"
#include "Scene/Director.h"
#include "Utils/SceneQueries.h"

#include <fmt/format.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <utility>
#include <vector>

namespace kz2::sim {
namespace {

constexpr eng::Size PhoneDrawable {720, 1280}; // pixels of the screen the game believes it has
constexpr eng::Size DesignSize {640, 960}; // points
constexpr double KibPerMib = 1024.0;

std::filesystem::path programDirectory()
{
    std::error_code error;
    auto program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::current_path(error) : program.parent_path();
}

int fail(int exitCode, const std::string& line)
{
    std::fputs(fmt::format("kz2-sim: {}\n", line).c_str(), stderr);
    return exitCode;
}

double peakRssMiB()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / KibPerMib;
}

// A profile of its own for the run, removed afterwards.
class TemporaryProfile {
public:
    TemporaryProfile()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "kz2-sim-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) {
            _path = pattern;
        }
    }
    ~TemporaryProfile()
    {
        std::error_code error;
        if (!_path.empty()) {
            std::filesystem::remove_all(_path, error);
        }
    }
    TemporaryProfile(const TemporaryProfile&) = delete;
    TemporaryProfile& operator=(const TemporaryProfile&) = delete;
    const std::filesystem::path& path() const { return _path; }

private:
    std::filesystem::path _path;
};

std::unique_ptr<Shots> openShots(const SimOptions& options, eng::Size frame, std::string& error)
{
    std::error_code made;
    std::filesystem::create_directories(*options.shotsDir, made);
    if (made) {
        error = fmt::format("cannot make the folder {}: {}", options.shotsDir->string(), made.message());
        return nullptr;
    }
    auto shots = Shots::open(*options.shotsDir, options.shotEvery, frame, error);
    if (shots && options.listDraws.size() == 2) {
        shots->listDraws(options.listDraws[0], options.listDraws[1]);
    }
    if (shots && options.drawShapes) {
        const std::filesystem::path shapeFiles
            = std::filesystem::path(eng::FileUtils::getInstance().getAssetRoot()) / "res";
        shots->drawShapes(std::make_unique<ShapeOverlay>(readShapeNames(shapeFiles)));
    }
    return shots;
}

void dressPlayer(const SimOptions& options, std::optional<Character> wearing)
{
    if (!options.dataDir) {
        preparePlayedProfile();
        // The temporary player owns the character that the game would give it.
        if (!wearing) {
            wearing = characterNamed(
                charactersData(), CharactersManager::getInstance().getCurrentCharacterName());
        }
    }
    if (wearing) {
        wearCharacter(*wearing);
    }
}

// The world that the player keeps to when the carousel opens another: the chosen one, and under a
// visiting theme the one that the game gave, so that a long game measures the theme in one world.
std::string keptWorld(const SimOptions& options)
{
    if (options.character || !options.theme) {
        return options.character.value_or(std::string {});
    }
    const std::optional<Character> worn
        = characterNamed(charactersData(), CharactersManager::getInstance().getCurrentCharacterName());
    return worn ? worn->category : std::string {};
}

// Prints the report as the last line and answers the exit code that it calls for.
int finishReport(const SimReport& report)
{
    std::fputs((toJson(report) + "\n").c_str(), stdout);
    if (!report.stall.empty()) {
        return fail(StallExitCode, "stalled: " + report.stall);
    }
    if (report.contentReports > 0) {
        return fail(ContentExitCode, fmt::format("{} content reports", report.contentReports));
    }
    return 0;
}

// Starts the game, plays the frames and stops it; what went wrong when it could not start.
std::string playGame(const SimOptions& options, Session& session, eng::Size frameSize, SimReport& report)
{
    eng::Director* director = eng::Director::getInstance();
    const auto launchStart = std::chrono::steady_clock::now();
    const auto launchCpu = processCpuTime();
    auto app = kz2::createApplication({});
    std::unique_ptr<Shots> shots;
    if (options.shotsDir) {
        std::string error;
        shots = openShots(options, frameSize, error);
        if (!shots) {
            return error;
        }
        session.drawWith(shots.get());
    }
    desktop::DesktopPeer peer(
        {.versionName = "0.0.0", .versionCode = 0, .hasScoreServer = false, .processorCores = 1},
        *director->getScheduler(), [](const desktop::AlertRequest&, const desktop::AlertAnswer& answer) {
            answer(desktop::AlertChoice::None);
        });
    setPlatformPeer(&peer);
    EntityFactory::setCreationObserver(
        [&session](const std::string& name, EntityId made) { session.created(name, made); });
    // The machine's centre exists from here on; the boot's own broadcasts count.
    getGlobalNotificationCenter()->registerHandler(&session.watch());
    if (!app->applicationDidFinishLaunching()) {
        setPlatformPeer(nullptr);
        return "the game did not start";
    }
    session.launched(std::chrono::steady_clock::now() - launchStart, processCpuTime() - launchCpu);
    for (std::int64_t frame = 0; frame < options.frames && session.stall().empty(); ++frame) {
        session.frame(*app, frame);
        report.frames = frame + 1;
    }
    if (NotificationCenter* center = getGlobalNotificationCenter()) {
        center->unregisterHandler(&session.watch());
    }
    EntityFactory::setCreationObserver(nullptr);
    app->applicationDidEnterBackground();
    session.fillReport(report);
    director->end();
    setPlatformPeer(nullptr);
    return {};
}

int play(const SimOptions& options, std::optional<Character> wearing, AllocationCounter allocations)
{
    dressPlayer(options, std::move(wearing));

    SimReport report;
    const eng::ReportSink previousSink = eng::setReportSink([&report](std::string_view text) {
        ++report.contentReports;
        std::fputs(fmt::format("kz2-sim: report: {}\n", text).c_str(), stderr);
    });
    eng::seedRandomEngine(options.seed);
    startSteppedClock();
    // The player's controller reaches the game through the dispatcher alone, as under the desktop host.
    eng::Controller::setBuiltInDiscoveryEnabled(false);
    const eng::Size frameSize
        = desktop::chooseFrameSize(PhoneDrawable, desktop::Host::FrameAspect, DesignSize);
    eng::Director::getInstance()->setFrameSize(frameSize);

    Session session(options, allocations, keptWorld(options));
    const std::string error = playGame(options, session, frameSize, report);
    setSecondsClock(nullptr);
    eng::setReportSink(previousSink);
    if (!error.empty()) {
        return fail(SetupExitCode, error);
    }
    report.peakRssMiB = peakRssMiB();
    return finishReport(report);
}

// Everything that needs the save folder: the lists of worlds and themes, and the run itself.
int runInFolders(const SimOptions& options, AllocationCounter allocations)
{
    TemporaryProfile profile;
    desktop::Options launch;
    launch.dataDir = options.dataDir.value_or(profile.path());
    launch.assetsDir = options.assetsDir;
    launch.settingsFile = std::filesystem::path {}; // the player's settings play no part
    const desktop::LaunchPlan plan
        = desktop::planLaunch(launch, desktop::processEnvironment(), programDirectory());
    if (!plan.error.empty()) {
        return fail(SetupExitCode, plan.error);
    }
    auto& files = eng::FileUtils::getInstance();
    files.setAssetRoot(plan.assetsDir.string());
    // As in the game: a folder that cannot be made is told of once and the game plays on.
    files.setWritablePath(plan.dataDir.string());
    const desktop::SaveFolderLock lock(plan.dataDir);
    if (lock.outcome() == desktop::SaveFolderLock::Outcome::HeldByAnother) {
        return fail(SetupExitCode, lock.refusal());
    }
    if (options.listWorlds) {
        return listWorlds();
    }
    if (options.listThemes) {
        return listThemes(options.unofferedOnly);
    }
    if (const std::string unknown = options.theme ? refuseTheme(*options.theme) : ""; !unknown.empty()) {
        std::fputs(fmt::format("kz2-sim: {} (see --help)\n", unknown).c_str(), stderr);
        return SimUsageExitCode;
    }
    std::optional<Character> wearing;
    if (options.character) {
        std::string unknown;
        wearing = findWearing(*options.character, unknown);
        if (!wearing) {
            std::fputs(fmt::format("kz2-sim: {} (see --help)\n", unknown).c_str(), stderr);
            return SimUsageExitCode;
        }
    }
    return play(options, wearing, allocations);
}

} // namespace

int runSim(std::span<char*> arguments, AllocationCounter allocations)
{
    desktop::returnLargeBlocksWhenFreed();
    std::vector<const char*> words(arguments.begin(), arguments.end());
    const SimOptionsResult parsed = parseSimOptions(words);
    if (!parsed.run) {
        std::fputs(parsed.text.c_str(), parsed.exitCode == 0 ? stdout : stderr);
        return parsed.exitCode;
    }
    const SimOptions& options = parsed.options;
    // No sound device and no window: the game's sounds go nowhere and its pictures into a hidden
    // context, unless the caller chose drivers.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (options.listObjects) {
        return listObjects();
    }
    if (!options.object.empty()) {
        EntityFactory::prepareFactory();
        const std::vector<std::string> names = EntityFactory::registeredNames();
        if (std::find(names.begin(), names.end(), options.object) == names.end()) {
            return fail(SetupExitCode,
                fmt::format("no object is registered as \"{}\" (see --list-objects)", options.object));
        }
    }
    return runInFolders(options, allocations);
}

} // namespace kz2::sim
