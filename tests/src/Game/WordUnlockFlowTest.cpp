/*
 * Plays the real game through several runs to check that a word collected letter by letter unlocks
 * its character, both in the running session and after a restart from disk. The fixture resets the
 * stored inventory and settings, boots the state machine, and steps the director until the message
 * listener has heard what a step waits for. Pick-ups are simulated by sending the collection
 * message directly. The restart is played by shutting the machine down, emptying the character
 * records and booting again, so that what is found afterwards has to come from storage.
 */
#include "Base/Report.h"
#include "Components/Boosters/SceneCollectibles.h"
#include "Core/Entity.h"
#include "Core/Globals.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "Game/GameFSM.h"
#include "Game/GameScene.h"
#include "Managers/CharactersManager.h"
#include "Managers/WordsManager.h"
#include "Scene/Director.h"
#include "Scene/Node.h"
#include "Storage/EncryptedValueMap.h"
#include "UI/Carousel.h"
#include "UI/GameOverMenuController.h"
#include "UI/UserInterfaceManager.h"
#include "Utils/SceneQueries.h"

#include "GameTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

namespace kz2 {
namespace {

constexpr float FrameSeconds = 1.0f / 60.0f;
constexpr int RunInteractiveScene = 8;
constexpr const char* Character = "headphones"; // the level-2 character, whose word is "beat"
constexpr const char* Sku = "kz2.character.headphones";
// The names of the saved files, which the restart part of the test opens on its own to see what
// was really written.
constexpr const char* InventoryFile = "kzchar-inv.evm";
constexpr const char* SettingsFile = "kzchar-user.evm";

// Keeps every id in the order heard, and counts by scanning the list.
struct Heard : MessageHandler {
    std::vector<std::int32_t> ids;
    void handleMessage(Message& message) override { ids.push_back(message.id); }
    int count(std::int32_t id) const { return static_cast<int>(std::count(ids.begin(), ids.end(), id)); }
};

// A character without a record, or with a record that lacks the field, counts as not owned.
bool ownedInRecords(const std::string& name)
{
    const auto record = Globals::CharacterData.find(name);
    if (record == Globals::CharacterData.end()) {
        return false;
    }
    const eng::ValueMap& fields = record->second.asValueMap();
    const auto owned = fields.find("isOwned");
    return owned != fields.end() && owned->second.asBool();
}

// The whole game with its own recipes and the shipped characters, on the director's clock: runs
// start, end through the fall into the menu and come back to the carousel as a player sees them.
class WordUnlockFlow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Reports that name a missing file are let through; any other is a non-fatal failure, and
        // the test goes on.
        _previousSink = eng::setReportSink(
            [](std::string_view text) { EXPECT_TRUE(test::namesAMissingFile(std::string(text))) << text; });
        eng::Director::getInstance()->setFrameSize({640, 1138});
        eng::Director::getInstance()->setDesignResolutionSize({640, 960});
        // An earlier test or run may have left the character owned or the word half collected. All
        // of it is reset and written out before boot(), so the game starts from known storage.
        Inventory::getInstance().setProductQuantityForProductWithId(Sku, 0);
        Inventory::getInstance().synchronize();
        UserSettings& settings = UserSettings::getInstance();
        settings.setValueMapForKey(WordsManager::ProgressKey, {});
        settings.setValueVectorForKey(CharactersManager::LevelsScoresKey, {});
        settings.setStringForKey(CharactersManager::SelectedCharacterKey, "original");
        settings.setIntegerForKey("coins", 0);
        settings.synchronize();
        boot();
    }
    void TearDown() override
    {
        // The game is ended before the quantity is reset, so the running game cannot see the
        // product vanish, and the next test finds it unowned.
        shutDown();
        Inventory::getInstance().setProductQuantityForProductWithId(Sku, 0);
        Inventory::getInstance().synchronize();
        eng::setReportSink(_previousSink);
    }
    void boot()
    {
        machine = std::make_unique<GameFSM>();
        machine->center().registerHandler(&heard);
        MsgWithScene ready(Msg_Initial_Scene_Ready, nullptr);
        sendMessage(ready);
        MsgWithInt open(Msg_Open_Game_Scene, static_cast<std::int32_t>(GameSceneMode::Gameplay));
        sendMessage(open);
        runUntil([this] { return machine->GetCurrentState() == RunInteractiveScene; });
    }
    // Called by the test itself for the restart and again by TearDown(), which then ends the
    // second machine. Without a machine it does nothing.
    void shutDown()
    {
        if (!machine) {
            return;
        }
        machine->center().unregisterHandler(&heard);
        // The listener has left the machine's centre by now; the centre goes with the machine.
        machine.reset();
        eng::Director::getInstance()->end();
        eng::AutoreleasePool::instance().drain();
        Entity::clear();
    }
    // Frames until `done`, at most a minute of them.
    void runUntil(const std::function<bool()>& done)
    {
        for (int frame = 0; frame < 3600; ++frame) {
            eng::Director::getInstance()->mainLoop(FrameSeconds);
            if (done()) {
                return;
            }
            // The pause lets wall time pass and other threads run between frames. Over a full wait
            // of 3600 frames it adds at least 0.72 seconds.
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        FAIL() << "stuck in state " << machine->GetCurrentState();
    }
    void runFor(int frames)
    {
        for (int frame = 0; frame < frames; ++frame) {
            eng::Director::getInstance()->mainLoop(FrameSeconds);
        }
    }
    // Reports a pick-up as collected without any such object in the world. The letter travels as
    // the name, while coins use an empty name and a count.
    void take(std::int32_t kind, const std::string& name, std::int32_t count = 1)
    {
        MsgItemCollected item(kind, name, count);
        sendMessage(item);
    }
    // Drops the hero below the screen and waits for the menu to come back.
    void endRun()
    {
        auto* scene = dynamic_cast<GameScene*>(machine->getCurrentScene());
        // The cast gives null when the current scene is not a game scene, and the assertion then
        // leaves before the hero is asked for.
        ASSERT_NE(scene, nullptr);
        const EntityId hero = scene->getPlayerId();
        const int returns = heard.count(Msg_Return_To_Menu);
        runUntil([&] {
            Entity::getTransform(hero)->getNode()->setPositionY(5.0f);
            Entity::setFloatProperty(hero, Key::JumpOffset, -12.0f);
            return heard.count(Msg_Fall_To_Menu_Started) > 0;
        });
        runUntil([&] { return heard.count(Msg_Return_To_Menu) > returns; });
        // 360 frames are six seconds of game time.
        runFor(360); // the menu slides in and the level bar fills
    }
    // A tap to play on the carousel, which takes the menu away and starts the next run.
    void nextRun()
    {
        const int interactive = heard.count(Msg_Interactive_Scene_Started);
        UserInterfaceManager::getInstance().getCharacterScreen()->startPlaySession();
        // The expected number is raised with each call, so every start has to go through
        // nextRun(). The first run, which boot() opens, sends no such message and is not counted.
        ASSERT_EQ(heard.count(Msg_Start_Play_Session), ++plays) << "the carousel refused to start";
        runUntil([&] { return heard.count(Msg_Interactive_Scene_Started) > interactive; });
        EXPECT_FALSE(test::gameOverMenuOnScreen());
    }

    std::unique_ptr<GameFSM> machine;
    Heard heard;
    int plays = 0;

private:
    test::ContentSearchPath _content;
    eng::ReportSink _previousSink;
};

TEST_F(WordUnlockFlow, AWordCollectedOverTwoRunsOpensItsCharacterAtOnceAndAfterARestart)
{
    // The rest depends on this word being the current one and on its character being locked, so
    // the test stops here otherwise.
    ASSERT_EQ(WordsManager::getInstance().getCurrentSku(), Sku);
    ASSERT_FALSE(ownedInRecords(Character));
    take(EntityType::SceneLetter, "b");
    take(EntityType::SceneLetter, "e");
    endRun();
    nextRun();
    // The two letters were taken in the run before, so this shows that progress survives the
    // change of runs.
    EXPECT_EQ(WordsManager::getInstance().getCollectedLetters(), (std::vector<std::string> {"b", "e"}));
    take(EntityType::SceneLetter, "a");
    take(EntityType::SceneLetter, "t");
    // No frame has passed since the last letter, so the unlock has to happen while its message is
    // being handled.
    EXPECT_EQ(heard.count(Msg_Character_Unlocked), 1);
    EXPECT_TRUE(ownedInRecords(Character)) << "playable in this session";
    // This pointer is used only up to the shutdown; after the restart the screen is fetched anew.
    CharacterSelectionScreenController* carousel = UserInterfaceManager::getInstance().getCharacterScreen();
    EXPECT_TRUE(carousel->isCharacterOwned(Character));

    // A later run whose coins fill level 1, whose word character is owned already: the level opens
    // for its other suit, the menu comes and the carousel takes touches again.
    nextRun();
    // Takes exactly the points that level 1 asks for, in one message.
    take(EntityType::SceneCoin, "", CharactersManager::getInstance().getNextLevelPoints(1));
    endRun();
    EXPECT_EQ(heard.count(Msg_Level_Unlocked), 1) << "the suit that the word did not open";
    EXPECT_TRUE(test::gameOverMenuOnScreen());
    EXPECT_TRUE(carousel->areTouchesEnabled());
    EXPECT_EQ(carousel->getLevelFillingState(), LevelFilling::Idle) << "the fill has ended";
    EXPECT_EQ(CharactersManager::getInstance().fillingLevel, 2);

    // A restart: the files as they are on disk, and a new game that loads them.
    shutDown();
    // A separate object built from the file name shows what is on disk, whatever the shared
    // instance holds in memory.
    EXPECT_EQ(Inventory(InventoryFile).quantityOfAcquiredProductWithId(Sku), 1);
    EXPECT_TRUE(EncryptedValueMap(SettingsFile).getValueMapForKey(WordsManager::ProgressKey).count("level"));
    // The records are global and survive the shutdown. Emptied here, they can show the character
    // as owned only if the new game fills them from storage.
    Globals::CharacterData.clear();
    boot();
    EXPECT_TRUE(ownedInRecords(Character));
    EXPECT_NE(WordsManager::getInstance().getCurrentSku(), Sku) << "the word is done";
    EXPECT_TRUE(UserInterfaceManager::getInstance().getCharacterScreen()->isCharacterOwned(Character));
}

} // namespace
} // namespace kz2
