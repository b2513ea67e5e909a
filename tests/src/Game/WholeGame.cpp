/*
 * Runs a complete game inside a test by sending the messages that open it and then stepping the
 * director's main loop in fixed frames. The flow helpers note counters of the registered listener,
 * trigger something, and step until a counter has passed its noted value. boot() has to come
 * before any helper that uses the machine or its scene, and shutDown() takes the machine down
 * before it clears the global state. The holdings snapshot leaves out what the generator deals, so
 * that snapshots from different worlds can be compared.
 */
#include "WholeGame.h"

#include "Audio/AudioEngine.h"
#include "Base/Ref.h"
#include "Components/Boosters/SceneCollectibles.h"
#include "Core/Entity.h"
#include "Core/Globals.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "Effects/Effects.h"
#include "Factory/EntityFactory.h"
#include "Game/GameScene.h"
#include "Game/LoadingScene.h"
#include "Generation/SceneLibrary.h"
#include "Generation/SceneLookup.h"
#include "Managers/CharactersManager.h"
#include "Render/SpriteFrameCache.h"
#include "Render/TextureCache.h"
#include "Resources/ResourceLibrary.h"
#include "Scene/Director.h"
#include "Scene/Node.h"
#include "Scene/Scene.h"
#include "Scene/Scheduler.h"
#include "UI/Carousel.h"
#include "UI/UserInterfaceManager.h"

#include "HeapBytes.h"

#include <set>
#include <thread>

namespace kz2::wholegame {
namespace {

// boot() waits until the machine reports this state, so a renumbering of the machine's states has
// to be carried over here.
constexpr int RunInteractiveScene = 8;

// What the world generator deals into a world: each world switch deals it anew.
bool dealtByTheWorld(EntityId id)
{
    switch (Entity::getIntegerProperty(id, Key::Class)) {
    case EntityClass::Bonus:
    case EntityClass::Projectile:
    case EntityClass::PlatformCritter:
    case EntityClass::Platform:
    case EntityClass::Collectible:
    case EntityClass::SceneObject:
    case EntityClass::Monster:
    case EntityClass::BlackHole:
    case EntityClass::Ufo:
    case EntityClass::LiftHelper:
    case EntityClass::FieldDecor:
        return true;
    default:
        return false;
    }
}

// Counts the node itself and everything under it. A skipped node ends the descent, so its whole
// subtree is left out even when the children are not in the set.
std::size_t nodesBelow(const eng::Node* node, const std::set<const eng::Node*>& skipped)
{
    if (skipped.count(node) != 0) {
        return 0;
    }
    std::size_t count = 1;
    for (const eng::Node* child : node->getChildren()) {
        count += nodesBelow(child, skipped);
    }
    return count;
}

} // namespace

void Heard::handleMessage(Message& message)
{
    ++counts[message.id];
    if (message.id == Msg_Character_Level_Unlocked) {
        if (const auto* unlocked = message.as<MsgWithSku>()) {
            unlockedSkus.push_back(unlocked->sku);
        }
    }
    // The suit is recognised by the message's type, not by its id, so every message that carries
    // one updates the theme and the count.
    if (const auto* suit = message.as<MsgTranstionSuit>()) {
        lastSuitTheme = suit->suit.theme;
        ++suitChanges;
    }
}

int Heard::count(std::int32_t id) const
{
    // An id that was never heard gives 0 and adds no entry, so asking does not grow the map.
    const auto found = counts.find(id);
    return found != counts.end() ? found->second : 0;
}

void WholeGame::SetUp()
{
    // The skip returns from here, but TearDown() still runs, which is why it checks for the
    // content before it puts the sink back.
    if (!_content.found()) {
        GTEST_SKIP() << "no built content";
    }
    _previousSink = eng::setReportSink([](std::string_view text) { ADD_FAILURE() << text; });
    eng::Director::getInstance()->setFrameSize({640, 1138});
    eng::Director::getInstance()->setDesignResolutionSize({640, 960});
}

void WholeGame::TearDown()
{
    // The game goes down while the failing sink is still installed, so reports made during
    // shutdown fail the test too.
    shutDown();
    if (_content.found()) {
        eng::setReportSink(_previousSink);
    }
}

void WholeGame::boot()
{
    loadPrebuiltScenes(); // as the loading scene does
    // So do the objects that any world may deal: a theme's scenes bring them into the classic world.
    for (const std::string& sheet : LoadingScene::everyWorldSheets()) {
        eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("res/" + sheet + ".plist");
    }
    machine = std::make_unique<GameFSM>();
    // The listener is registered before the opening messages go out, so the counters cover the
    // boot as well.
    machine->center().registerHandler(&heard);
    MsgWithScene ready(Msg_Initial_Scene_Ready, nullptr);
    sendMessage(ready);
    MsgWithInt open(Msg_Open_Game_Scene, static_cast<std::int32_t>(GameSceneMode::Gameplay));
    sendMessage(open);
    runUntil([this] { return machine->GetCurrentState() == RunInteractiveScene; }, "the first run");
}

void WholeGame::shutDown()
{
    // A second call does nothing, so a test may shut the game down itself and leave TearDown() to
    // call this again.
    if (!machine) {
        return;
    }
    // The centre belongs to the machine, so the listener has to leave before the machine is
    // destroyed.
    machine->center().unregisterHandler(&heard);
    machine.reset();
    eng::Director::getInstance()->end();
    eng::AutoreleasePool::instance().drain();
    // These stores are global and outlive the machine. Left filled, they would hand this game's
    // entities and scenes to the next boot.
    Entity::clear();
    SceneLibrary::releaseLibrary();
    clearSceneIndexes();
    Globals::PrebuiltScenes.clear();
}

void WholeGame::step()
{
    test::finishLoads();
    eng::Director::getInstance()->mainLoop(FrameSeconds);
}

void WholeGame::runUntil(const std::function<bool()>& done, const char* what)
{
    for (int frame = 0; frame < MostFrames; ++frame) {
        // The frame comes before the check, so at least one frame passes even if the condition
        // already holds.
        step();
        if (done()) {
            return;
        }
    }
    // FAIL() leaves only this function; the caller goes on after a timeout with the failure
    // recorded.
    FAIL() << "waited in vain for " << what;
}

void WholeGame::runFor(int frames)
{
    for (int frame = 0; frame < frames; ++frame) {
        step();
    }
}

GameScene* WholeGame::scene() const
{
    return dynamic_cast<GameScene*>(machine->getCurrentScene());
}

CharacterSelectionScreenController* WholeGame::carousel()
{
    return UserInterfaceManager::getInstance().getCharacterScreen();
}

std::uint32_t WholeGame::activeThemeId() const
{
    GameScene* current = scene();
    Effects* active = current ? current->effectsSystem().getActiveEffect() : nullptr;
    return active ? active->getTypeId() : 0;
}

std::uint32_t WholeGame::themeIdOf(const std::string& key)
{
    // A temporary theme is built only to read its type id and is destroyed on return. An unknown
    // key that yields no theme gives 0, the same value as no active theme.
    const std::unique_ptr<Effects> theme = EntityFactory::createEffects(key);
    return theme ? theme->getTypeId() : 0;
}

void WholeGame::collectCoins(int coins)
{
    MsgItemCollected item(EntityType::SceneCoin, "", coins);
    sendMessage(item);
}

void WholeGame::endRun()
{
    ASSERT_NE(scene(), nullptr);
    const EntityId hero = scene()->getPlayerId();
    const int falls = heard.count(Msg_Fall_To_Menu_Started);
    const int returns = heard.count(Msg_Return_To_Menu);
    // The push is repeated every frame because the game moves the hero in between. The hero's
    // entity may be gone before the fall is announced, hence the validity check.
    runUntil(
        [&] {
            if (Entity::isValid(hero)) {
                Entity::getTransform(hero)->getNode()->setPositionY(5.0f);
                Entity::setFloatProperty(hero, Key::JumpOffset, -12.0f);
            }
            return heard.count(Msg_Fall_To_Menu_Started) > falls;
        },
        "the fall into the menu");
    runUntil([&] { return heard.count(Msg_Return_To_Menu) > returns; }, "the menu");
}

void WholeGame::playRun()
{
    const int falls = heard.count(Msg_Fall_To_Menu_Started);
    const int returns = heard.count(Msg_Return_To_Menu);
    // Ends at the first fall or after 600 frames, which is 10 seconds of game time.
    for (int frame = 0; frame < PlayedFrames && heard.count(Msg_Fall_To_Menu_Started) == falls; ++frame) {
        step();
    }
    // endRun() waits for a new fall, so it is used only when none has begun; after a fall of the
    // hero's own, just the menu is awaited.
    if (heard.count(Msg_Fall_To_Menu_Started) == falls) {
        endRun();
    } else {
        runUntil([&] { return heard.count(Msg_Return_To_Menu) > returns; }, "the menu");
    }
}

void WholeGame::nextRun()
{
    const int starts = heard.count(Msg_Start_Play_Session);
    const int interactive = heard.count(Msg_Interactive_Scene_Started);
    carousel()->startPlaySession();
    // No frame is stepped in between, so the start message has to be sent within the call itself,
    // and exactly once.
    ASSERT_EQ(heard.count(Msg_Start_Play_Session), starts + 1) << "the carousel refused to start";
    runUntil([&] { return heard.count(Msg_Interactive_Scene_Started) > interactive; }, "the next run");
}

Holdings WholeGame::holdings() const
{
    Holdings held;
    std::set<const eng::Node*> dealt;
    for (EntityId id : scene()->getActiveEntities()) {
        if (dealtByTheWorld(id)) {
            const Transform* transform = Entity::getTransform(id);
            dealt.insert(transform ? transform->getNode() : nullptr);
        }
    }
    eng::Director* director = eng::Director::getInstance();
    held.nodes = nodesBelow(director->getRunningScene(), dealt);
    held.callbacks = director->getScheduler()->callbackCount();
    held.sounds = eng::AudioEngine::playingCount();
    held.entities = Entity::liveCount() - dealt.size();
    held.themes = scene()->effectsSystem().themeCount();
    held.keptTextures = eng::TextureCache::getInstance()->getReleasedTextures().count();
    // Objects waiting in the autorelease pool would count as used heap, so the pool is emptied
    // before the measurement.
    eng::AutoreleasePool::instance().drain();
    held.heapBytes = test::heapBytesInUse();
    return held;
}

Holdings WholeGame::settledHoldings()
{
    runFor(SettleFrames);
    const auto until = std::chrono::steady_clock::now() + SoundsSettle;
    // Sounds end by wall time, not by game frames, so this sleeps instead of stepping. It stops as
    // soon as only the resting loops play, or after three seconds with whatever is still playing.
    while (eng::AudioEngine::playingCount() > restingSounds && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return holdings();
}

} // namespace kz2::wholegame
