#include "Session.h"

#include "Shots.h"

#include "Components/Platforms/ExplodingPlatform.h"
#include "Components/Platforms/VanishingPlatforms.h"
#include "Components/Player/BasketballShoot.h"
#include "Components/Player/ParabolaShoot.h"
#include "Core/CommonPayloads.h"
#include "Core/Entity.h"
#include "Core/Globals.h"
#include "Core/Scene.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/GameSceneMode.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "EngineExt/NodeHelpers.h"
#include "Factory/EntityFactory.h"
#include "Game/Application.h"
#include "Game/GameScene.h"
#include "Managers/CharactersManager.h"
#include "Resources/ResourceLibrary.h"
#include "Resources/ResourcePackage.h"
#include "Scene/Director.h"
#include "Scene/Node.h"
#include "Scene/Scene.h"
#include "Utils/SceneQueries.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <utility>

namespace kz2::sim {
namespace {

constexpr float FrameSeconds = 1.0f / 60.0f;
constexpr std::int64_t FramesPerSecond = 60;
constexpr float HashQuantum = 8.0f; // hashed positions are whole eighths of a point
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

} // namespace

void startSteppedClock()
{
    steppedFrames = 0;
    setSecondsClock(&steppedSeconds);
}

Session::Session(const SimOptions& options, AllocationCounter allocations, const std::string& keptWorld)
    : _options(options)
    , _allocations(allocations)
    , _player(makePlayer(options.player, options.seed, keptWorld))
    , _themeVisit(options.theme)
{
}

void Session::frame(eng::Application& app, std::int64_t index)
{
    _world.frame = index;
    look();
    _player->act(_world, _input);
    if (keepInBackground(app)) {
        return;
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
    stepGame(cost, cpuStart);
    noteFrame(cost);
}

// True while the player keeps the game in the background: the game is told once as it goes and once
// as it comes back, and steps no frame meanwhile.
bool Session::keepInBackground(eng::Application& app)
{
    if (_player->wantsBackground()) {
        if (!_background) {
            _background = true;
            app.applicationDidEnterBackground();
        }
        return true;
    }
    if (_background) {
        _background = false;
        app.applicationWillEnterForeground();
        eng::Director::getInstance()->resetDeltaTime();
    }
    return false;
}

// One frame of the game with the player's input, timed, and drawn when shots are taken.
void Session::stepGame(FrameCost& cost, std::chrono::nanoseconds cpuStart)
{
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
}

// What the stepped frame showed: the score, a stall, the run's coins, the state's hash.
void Session::noteFrame(FrameCost& cost)
{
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

void Session::created(const std::string& name, EntityId made)
{
    _objects.emplace(name, steppedFrames);
    _meetings.created(made, name, sceneBeingLaidOut());
}

void Session::fillReport(SimReport& report) const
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

// What the frame put on the screen of a run that was still being played when it began; the fall
// into the menu is no longer play.
void Session::lookAfterFrame()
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
void Session::placeObject()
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
void Session::look()
{
    WorldView& world = _world;
    world.sceneMode = getSceneMode();
    world.interactive = _watch.interactive();
    world.inRun = world.interactive && world.sceneMode == static_cast<std::int32_t>(GameSceneMode::Gameplay)
        && !_watch.runOver();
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
    if (scene != nullptr && world.inRun) {
        lookAtEntities(*scene);
    }
}

// The things of the run, sorted as a player tells them apart.
void Session::lookAtEntities(const Scene& scene)
{
    WorldView& world = _world;
    for (EntityId id : scene.getActiveEntities()) {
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
void Session::foldState()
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

} // namespace kz2::sim
