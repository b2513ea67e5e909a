#include "Sim.h"

#include "FrameCosts.h"
#include "GameWatch.h"
#include "Meetings.h"
#include "Players.h"
#include "Profile.h"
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
#include "Components/Platforms/ExplodingPlatform.h"
#include "Components/Platforms/VanishingPlatforms.h"
#include "Components/Player/BasketballShoot.h"
#include "Components/Player/ParabolaShoot.h"
#include "Core/CommonPayloads.h"
#include "Core/Entity.h"
#include "Core/Globals.h"
#include "Core/NotificationCenter.h"
#include "Core/Scene.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/GameSceneMode.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "EngineExt/NodeHelpers.h"
#include "Factory/EntityFactory.h"
#include "Files/FileUtils.h"
#include "Game/Application.h"
#include "Game/GameScene.h"
#include "Input/Controller.h"
#include "Managers/CharactersManager.h"
#include "Platform/PlatformMessageHandler.h"
#include "Resources/ResourceLibrary.h"
#include "Resources/ResourcePackage.h"
#include "Scene/Director.h"
#include "Scene/Node.h"
#include "Scene/Scene.h"
#include "Scene/Scheduler.h"
#include "UI/Carousel.h"
#include "Utils/SceneQueries.h"

#include <fmt/format.h>

#include <sys/resource.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

namespace kz2::sim {
namespace {

constexpr float FrameSeconds = 1.0f / 60.0f;
constexpr std::int64_t FramesPerSecond = 60;
constexpr eng::Size PhoneDrawable {720, 1280}; // pixels of the screen the game believes it has
constexpr eng::Size DesignSize {640, 960}; // points
constexpr float HashQuantum = 8.0f; // hashed positions are whole eighths of a point
constexpr double KibPerMib = 1024.0;
// A frame's longest wait for the loaders. Past it the run stops as stalled: a frame stepped while they
// still work would see them finish at a moment that the machine's load chooses.
constexpr std::chrono::seconds LoadWait {60};
constexpr std::int64_t ObjectEveryFrames = 240; // how often the chosen object is placed again
constexpr float ObjectAbove = 320.0f; // points above the hero
// Every other placement lands on the hero itself, so that the object surely meets it.
constexpr int PlacementsPerTurn = 2;

std::int64_t steppedFrames = 0;

std::int64_t steppedSeconds()
{
    return steppedFrames / FramesPerSecond;
}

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

// The upward speed that the hero's next throw would leave with, as a player reads it off the arcs of
// the last ones; 0 for a hero whose shot flies straight.
float lobRiseOf(EntityId hero)
{
    const auto* thrower = Entity::getComponent<ParabolaShootComponent>(hero);
    return thrower ? ParabolaShootComponent::throwSpeedFor(
               Entity::getFloatProperty(hero, Key::JumpOffset), thrower->getMinVerticalSpeed())
                   : 0.0f;
}

// Loose things that harm the hero without being monsters: a player keeps clear of them and shoots
// them as it does the monsters.
bool isHazard(std::int32_t type)
{
    return type == EntityType::StoneWheel;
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

std::int64_t quantized(float value)
{
    return static_cast<std::int64_t>(std::lround(value * HashQuantum));
}

eng::Node* nodeOf(EntityId id)
{
    Transform* transform = Entity::isValid(id) ? Entity::getTransform(id) : nullptr;
    return transform ? transform->getNode() : nullptr;
}

// A platform that blew up or faded away stays in the scene for a while with nothing left to stand on;
// a player sees that and looks for another landing.
bool platformIsGone(EntityId id)
{
    if (const auto* blast = Entity::getComponent<ExplodingPlatformComponent>(id)) {
        return blast->state() == ExplodingPlatformComponent::State::Exploded;
    }
    const auto* fade = Entity::getComponent<DisappearingPlatformComponent>(id);
    return fade != nullptr && fade->hasVanished();
}

// The buttons of the first-start cards, in the order that a player looks for them: the consent
// card's, then the age card's ok, which shows once a year is chosen, else its arrow that chooses one.
constexpr std::array<const char*, 3> CardButtons {"AgreeButton", "OkButton", "NextButton"};

bool shownOnScreen(const eng::Node* node)
{
    for (; node != nullptr; node = node->getParent()) {
        if (!node->isVisible()) {
            return false;
        }
    }
    return true;
}

std::optional<eng::Vec2> cardButtonOnScreen()
{
    eng::Node* running = eng::Director::getInstance()->getRunningScene();
    if (running == nullptr) {
        return std::nullopt;
    }
    for (const char* name : CardButtons) {
        eng::Node* button = findFirstNodeWithName(name, running);
        if (button != nullptr && shownOnScreen(button)) {
            const eng::Size size = button->getContentSize();
            return button->convertToWorldSpace({size.width / 2.0f, size.height / 2.0f});
        }
    }
    return std::nullopt;
}

eng::Rect visibleArea()
{
    const eng::Director* director = eng::Director::getInstance();
    return {director->getVisibleOrigin(), director->getVisibleSize()};
}

class Session {
public:
    Session(const SimOptions& options, AllocationCounter allocations, const std::string& keptWorld)
        : _options(options)
        , _allocations(allocations)
        , _player(makePlayer(options.player, options.seed, keptWorld))
        , _themeVisit(options.theme)
    {
    }

    void drawWith(Shots* shots) { _shots = shots; }
    void launched(std::chrono::nanoseconds wall, std::chrono::nanoseconds cpu) { _costs.launched(wall, cpu); }

    void frame(eng::Application& app, std::int64_t index)
    {
        _world.frame = index;
        look();
        _player->act(_world, _input);
        if (_player->wantsBackground()) {
            if (!_background) {
                _background = true;
                app.applicationDidEnterBackground();
            }
            return;
        }
        if (_background) {
            _background = false;
            app.applicationWillEnterForeground();
            eng::Director::getInstance()->resetDeltaTime();
        }
        const auto loadsStart = std::chrono::steady_clock::now();
        const auto cpuStart = processCpuTime();
        // The game loads on worker threads by the wall clock while this clock is stepped: each frame
        // waits for the loads, so that a load always ends in the same frame and the seed repeats a run.
        if (!ResourcePackage::finishLoads(LoadWait)) {
            _stall = fmt::format("the loaders were still busy after {} s", LoadWait.count());
            return;
        }
        FrameCost cost;
        cost.loads = std::chrono::steady_clock::now() - loadsStart;
        cost.inRun = _world.inRun;
        cost.world = _world.shownWorld;
        if (!_options.object.empty() && _world.inRun && index - _lastPlaced >= ObjectEveryFrames) {
            _lastPlaced = index;
            placeObject();
        }
        _input.flush();
        const std::uint64_t allocationsBefore = _allocations ? _allocations() : 0;
        if (_shots != nullptr) {
            _shots->beginFrame();
        }
        const auto start = std::chrono::steady_clock::now();
        const auto startCpu = threadCpuTime();
        eng::Director::getInstance()->mainLoop(FrameSeconds);
        cost.logicCpu = threadCpuTime() - startCpu;
        cost.logic = std::chrono::steady_clock::now() - start;
        cost.cpu = processCpuTime() - cpuStart;
        if (_allocations) {
            cost.allocations = static_cast<std::int64_t>(_allocations() - allocationsBefore);
        }
        ++steppedFrames;
        lookAfterFrame();
        if (_shots != nullptr) {
            _shots->endFrame(steppedFrames);
            cost.drawCalls = _shots->drawCalls();
        }
        const auto* scene = dynamic_cast<const GameScene*>(Globals::getActiveScene());
        if (scene != nullptr && scene->getSceneMode() == GameSceneMode::Gameplay) {
            _watch.showScore(static_cast<std::int32_t>(scene->getScore()));
        }
        _stall = _watch.check(steppedFrames, eng::Director::getInstance()->isPaused());
        cost.interactive = _watch.interactive();
        cost.runOver = _watch.runOver();
        cost.runs = _watch.runs();
        _costs.add(cost);
        _themeVisit.afterFrame(_watch.runs());
        if (std::cmp_greater(_watch.finishedRuns(), _runCoins.size())) {
            _runCoins.push_back(CharactersManager::getInstance().getLastRunCoins());
        }
        foldState();
        if (_options.hashEvery > 0 && steppedFrames % _options.hashEvery == 0) {
            std::fputs((hashJson(steppedFrames, _hash) + "\n").c_str(), stdout);
        }
    }

    GameWatch& watch() { return _watch; }
    const std::string& stall() const { return _stall; }
    // A created object by its registered name; the first creation's frame is kept.
    void created(const std::string& name, EntityId made)
    {
        _objects.emplace(name, steppedFrames);
        _meetings.created(made, name, sceneBeingLaidOut());
    }

    void fillReport(SimReport& report) const
    {
        report.runs = _watch.runs();
        report.bestScore = _watch.bestScore();
        report.stateHash = _hash;
        for (const auto& [name, frame] : _objects) {
            report.objects.push_back(name);
            report.firstSeen.push_back(frame);
        }
        report.firstMetObjects = _meetings.objects();
        report.firstMetScenes = _meetings.scenes();
        report.heroAboveViewFrames = _heroAboveView;
        report.runFrames = _meetings.runFrames();
        report.runCoins = _runCoins;
        _costs.fill(report);
        report.stall = _stall;
    }

private:
    // What the frame put on the screen of a run that was still being played when it began; the fall
    // into the menu is no longer play.
    void lookAfterFrame()
    {
        const eng::Rect visible = visibleArea();
        _meetings.look(_world.inRun && !_watch.falling(), visible);
        const eng::Node* hero = nodeOf(Globals::getPlayerEntityId());
        if (_world.inRun && hero != nullptr && hero->convertToWorldSpace({}).y > visible.maxY()) {
            ++_heroAboveView;
        }
    }

    // The chosen object, a little above the hero, where its next jumps go, or on the hero; the
    // world layer is found from a platform already in it.
    void placeObject()
    {
        const WorldView::Thing* reference = _world.platforms.empty() ? nullptr : &_world.platforms.front();
        const EntityId made = EntityFactory::createObject(_options.object);
        eng::Node* node = nodeOf(made);
        if (node == nullptr || reference == nullptr) {
            return;
        }
        const eng::Vec2 layerOffset = _referenceNodePosition - reference->position;
        const float above = _placements++ % PlacementsPerTurn == 0 ? ObjectAbove : 0.0f;
        node->setPosition(eng::Vec2 {_world.hero.x, _world.hero.y + above} + layerOffset);
        MsgWithEntity add(Msg_Add_Entity_To_Scene, made);
        sendMessage(add);
        _placed.push_back(made);
    }

    // What a player sees on the screen: the hero, the platforms and the monsters.
    void look()
    {
        WorldView& world = _world;
        world.sceneMode = getSceneMode();
        world.interactive = _watch.interactive();
        world.inRun = world.interactive
            && world.sceneMode == static_cast<std::int32_t>(GameSceneMode::Gameplay) && !_watch.runOver();
        world.worldWidth = eng::Director::getInstance()->getVisibleSize().width;
        world.platforms.clear();
        world.monsters.clear();
        world.boosters.clear();
        world.placed.clear();
        world.hoops.clear();
        std::erase_if(_placed, [](EntityId id) { return !Entity::isValid(id); });
        world.cardButton = cardButtonOnScreen();
        world.shownWorld
            = ResourceLibrary::getCharacterDesc(CharactersManager::getInstance().getCurrentCharacterName())
                  .category;
        Scene* scene = Globals::getActiveScene();
        const auto* gameScene = dynamic_cast<const GameScene*>(scene);
        const float scrolled = gameScene ? gameScene->getScrolled() : 0.0f;
        eng::Node* hero = nodeOf(Globals::getPlayerEntityId());
        const bool hadHero = world.hasHero;
        world.hasHero = hero != nullptr;
        world.throwsBalls
            = Entity::getComponent<BasketballShootComponent>(Globals::getPlayerEntityId()) != nullptr;
        world.lobRise = lobRiseOf(Globals::getPlayerEntityId());
        if (hero != nullptr) {
            const eng::Vec2 at = hero->convertToWorldSpace({});
            // The scroll moves the hero down with the world; the player sees the climb.
            world.heroVelocity
                = hadHero ? at - world.hero + eng::Vec2 {0.0f, scrolled - _scrolled} : eng::Vec2 {};
            world.hero = at;
        }
        _scrolled = scrolled;
        if (scene == nullptr || !world.inRun) {
            return;
        }
        for (EntityId id : scene->getActiveEntities()) {
            eng::Node* node = nodeOf(id);
            if (node == nullptr) {
                continue;
            }
            const std::int32_t kind = Entity::getIntegerProperty(id, Key::Class);
            const WorldView::Thing thing {
                screenPlace(*node), Entity::getIntegerProperty(id, Key::Type), id.value()};
            if (kind == EntityClass::Platform && !platformIsGone(id)) {
                if (world.platforms.empty()) {
                    _referenceNodePosition = node->getPosition();
                }
                world.platforms.push_back(thing);
            } else if (kind == EntityClass::Monster || kind == EntityClass::Ufo || isHazard(thing.type)) {
                world.monsters.push_back(thing);
            } else if (kind == EntityClass::Bonus) {
                world.boosters.push_back(thing);
            } else if (thing.type == EntityType::BasketballRimAndNet) {
                world.hoops.push_back(thing);
            }
            if (std::find(_placed.begin(), _placed.end(), id) != _placed.end()) {
                world.placed.push_back(thing);
            }
        }
    }

    // Whole numbers only: the same seed folds the same words in one binary.
    void foldState()
    {
        _hash = foldHash(_hash, _world.sceneMode);
        _hash = foldHash(_hash, _watch.score());
        _hash = foldHash(_hash, _watch.runs());
        _hash = foldHash(_hash, static_cast<std::int64_t>(Entity::liveCount()));
        if (eng::Node* hero = nodeOf(Globals::getPlayerEntityId())) {
            _hash = foldHash(_hash, quantized(hero->getPositionX()));
            _hash = foldHash(_hash, quantized(hero->getPositionY()));
        }
    }

    const SimOptions& _options;
    AllocationCounter _allocations;
    std::unique_ptr<Player> _player;
    ThemeVisit _themeVisit;
    Shots* _shots = nullptr; // none: nothing is drawn
    SimInput _input;
    WorldView _world;
    GameWatch _watch;
    std::map<std::string, std::int64_t> _objects; // by name, the frame of the first creation
    Meetings _meetings;
    std::int64_t _heroAboveView = 0; // run frames that ended with the hero above the screen
    std::vector<std::int32_t> _runCoins;
    FrameCosts _costs;
    std::uint64_t _hash = HashBasis;
    std::string _stall;
    float _scrolled = 0.0f; // points, as the game scene last said
    eng::Vec2 _referenceNodePosition; // the first platform's place in its layer
    std::int64_t _lastPlaced = 0;
    int _placements = 0;
    std::vector<EntityId> _placed; // the chosen object's instances that may still be in the world
    bool _background = false;
};

int listObjects()
{
    EntityFactory::prepareFactory();
    for (const std::string& name : EntityFactory::registeredNames()) {
        std::fputs((name + "\n").c_str(), stdout);
    }
    return 0;
}

const eng::ValueMap& charactersData()
{
    static const eng::ValueMap characters
        = eng::FileUtils::getInstance().getValueMapFromFile(CharactersManager::CharactersFile);
    return characters;
}

// The names that `--character` takes and the character screen shows, one a line.
int listWorlds()
{
    // A world is offered through its suits' theme, which the character packages name.
    EntityFactory::prepareFactory();
    ResourceLibrary::registerCharacters();
    for (const std::string& world :
        offeredWorlds(charactersData(), CharacterSelectionScreenController::offersWorld)) {
        std::fputs((world + "\n").c_str(), stdout);
    }
    return 0;
}

// The names that `--theme` takes, one a line.
int listThemes(bool unofferedOnly)
{
    EntityFactory::prepareFactory();
    ResourceLibrary::registerCharacters();
    for (const std::string& key : themeKeys(charactersData(), unofferedOnly)) {
        std::fputs((key + "\n").c_str(), stdout);
    }
    return 0;
}

// The world's first character, or a usage error that lists the worlds there are.
std::optional<Character> findWearing(const std::string& category, std::string& error)
{
    if (auto found = characterOfCategory(charactersData(), category)) {
        return found;
    }
    const std::vector<std::string> known = categoryNames(charactersData());
    error = fmt::format("no character's world is called \"{}\"; the worlds are: {}", category,
        known.empty() ? std::string("none") : fmt::format("{}", fmt::join(known, ", ")));
    return std::nullopt;
}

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

int play(const SimOptions& options, std::optional<Character> wearing, AllocationCounter allocations)
{
    dressPlayer(options, std::move(wearing));

    SimReport report;
    const eng::ReportSink previousSink = eng::setReportSink([&report](std::string_view text) {
        ++report.contentReports;
        std::fputs(fmt::format("kz2-sim: report: {}\n", text).c_str(), stderr);
    });
    eng::seedRandomEngine(options.seed);
    steppedFrames = 0;
    setSecondsClock(&steppedSeconds);
    // The player's controller reaches the game through the dispatcher alone, as under the desktop host.
    eng::Controller::setBuiltInDiscoveryEnabled(false);
    eng::Director* director = eng::Director::getInstance();
    const eng::Size frameSize
        = desktop::chooseFrameSize(PhoneDrawable, desktop::Host::FrameAspect, DesignSize);
    director->setFrameSize(frameSize);

    Session session(options, allocations, keptWorld(options));
    {
        const auto launchStart = std::chrono::steady_clock::now();
        const auto launchCpu = processCpuTime();
        auto app = kz2::createApplication({});
        std::unique_ptr<Shots> shots;
        if (options.shotsDir) {
            std::string error;
            shots = openShots(options, frameSize, error);
            if (!shots) {
                eng::setReportSink(previousSink);
                return fail(SetupExitCode, error);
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
            eng::setReportSink(previousSink);
            return fail(SetupExitCode, "the game did not start");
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
    }
    setSecondsClock(nullptr);
    report.peakRssMiB = peakRssMiB();
    eng::setReportSink(previousSink);
    return finishReport(report);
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

} // namespace kz2::sim
