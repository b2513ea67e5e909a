/*
 * Drives the single ScoresManager instance through a private notification center and checks what
 * it stores, what it answers and which messages it sends. Each test starts from emptied settings
 * and player level 1. Messages go in through sendMessage, the manager's own messages are counted
 * by the Heard recorder, and the getters and UserSettings show the resulting state. Because the
 * instance outlives a test, loadData plays the part of an app start, and each test calls it before
 * it sends anything.
 */
#include "Managers/ScoresManager.h"
#include "../BuiltContent.h"

#include "Core/CommonPayloads.h"
#include "Core/NotificationCenter.h"
#include "Managers/CharactersManager.h"
#include "Platform/PlatformMessages.h"
#include "Storage/EncryptedValueMap.h"
#include "Utils/SceneQueries.h"

#include <gtest/gtest.h>

#include <regex>

namespace kz2 {
namespace {

// Keeps the id of each delivered message in order and drops the payload. Messages sent by a test
// are recorded too, so the counts below are taken for ids the manager sends itself.
struct Heard : MessageHandler {
    std::vector<std::int32_t> ids;
    void handleMessage(Message& message) override { ids.push_back(message.id); }
    std::size_t count(std::int32_t id) const { return static_cast<std::size_t>(std::ranges::count(ids, id)); }
};

// Answers the scene-mode question as a game scene in that mode would.
struct SceneInMode : MessageHandler {
    std::int32_t mode = MsgGameState::NoGameScene;
    void handleMessage(Message& message) override
    {
        // The answer is written into the asker's own message object, so this handler has to be
        // registered before the question is sent.
        if (auto* state = message.as<MsgGameState>()) {
            state->mode = mode;
        }
    }
};

class ScoresManagerTest : public testing::Test {
protected:
    void SetUp() override
    {
        previousCenter = getGlobalNotificationCenter();
        // The center must be swapped before anything is sent, since the test's messages and the
        // manager's replies both have to pass through the one where heard is registered.
        setGlobalNotificationCenter(&center);
        center.registerHandler(&heard);
        center.registerHandler(&scores());
        UserSettings& settings = UserSettings::getInstance();
        // An empty stored name or id makes loadData create a new one, which is how a first start
        // is reproduced.
        for (const char* key : {ScoresManager::PlayerNameKey, ScoresManager::PlayerIdKey}) {
            settings.setStringForKey(key, "");
        }
        settings.setBoolForKey(ScoresManager::NameEditedKey, false);
        settings.setValueMapForKey(ScoresManager::BestListsKey, {});
        settings.setValueMapForKey(ScoresManager::RecentListsKey, {});
        // The level lives in another singleton, so it is kept here and put back in TearDown.
        previousLevel = CharactersManager::getInstance().playerLevel;
        CharactersManager::getInstance().playerLevel = 1;
    }
    // The manager and the global pointer both outlive the fixture, so the manager leaves the
    // center and the old center is put back before the member center is destroyed.
    void TearDown() override
    {
        CharactersManager::getInstance().playerLevel = previousLevel;
        center.unregisterHandler(&scores());
        setGlobalNotificationCenter(previousCenter);
        UserSettings::getInstance().synchronize();
    }
    static ScoresManager& scores() { return ScoresManager::getInstance(); }
    // Lets a test pass a temporary although sendMessage takes an lvalue: inside the function the
    // named parameter is one, and the object keeps its derived type for handlers that use as.
    static void send(Message&& message) { sendMessage(message); }
    static void finishRun(std::int32_t score) { send(MsgGameStats(score, 60, 30)); }

    NotificationCenter center;
    NotificationCenter* previousCenter = nullptr;
    Heard heard;
    std::int32_t previousLevel = 0;
};

TEST_F(ScoresManagerTest, AFirstStartMakesAndStoresANameAndAnId)
{
    scores().loadData();
    const UserSettings& settings = UserSettings::getInstance();
    // The pattern allows numbers from 100 to 999, so the suffix has three digits and no leading
    // zero.
    EXPECT_TRUE(std::regex_match(scores().getPlayerName(), std::regex("zibbet-[1-9][0-9][0-9]")))
        << scores().getPlayerName();
    EXPECT_EQ(settings.getStringForKey(ScoresManager::PlayerNameKey), scores().getPlayerName());
    EXPECT_EQ(scores().getPlayerId().size(), 36u);
    EXPECT_EQ(settings.getStringForKey(ScoresManager::PlayerIdKey), scores().getPlayerId());
    EXPECT_EQ(heard.count(Msg_Request_GameService_Connect), 1u);

    const std::string name = scores().getPlayerName();
    scores().loadData();
    EXPECT_EQ(scores().getPlayerName(), name) << "the next start keeps them";
}

// Runs are filed under a score level that need not equal the player level: player level 1 goes
// under 1, but player level 10 goes under 5, which is why the 80 is looked up with 5.
TEST_F(ScoresManagerTest, RunsGoUnderTheirScoreLevelAndAZeroRunChangesNothing)
{
    scores().loadData();
    finishRun(120);
    EXPECT_EQ(scores().getHighScoreForCurrentPlayerLevel(), 120);
    EXPECT_EQ(scores().getRecentScoreForLastPlayerLevel(), 120);

    CharactersManager::getInstance().playerLevel = 10;
    EXPECT_EQ(scores().getHighScoreForCurrentPlayerLevel(), 0);
    EXPECT_EQ(scores().getRecentScoreForLastPlayerLevel(), 0) << "the last run was at another level";
    finishRun(0);
    EXPECT_EQ(scores().getRecentScoreForLastPlayerLevel(), 0) << "a zero run is no run";
    finishRun(80);
    EXPECT_EQ(scores().getHighScoreForPlayerLevel(5), 80);
    EXPECT_EQ(scores().getLastReceivedPlayerRank(5), ScoresManager::NoRank);

    // Loading again rebuilds the lists from the settings, so both levels must have been written
    // when their runs ended.
    scores().loadData();
    EXPECT_EQ(scores().getHighScoreForPlayerLevel(1), 120) << "the lists survive a restart";
    EXPECT_EQ(scores().getRecentScoreForPlayerLevel(5), 80);
}

TEST_F(ScoresManagerTest, ATypedNameIsMaskedAndThenPlatformNamesAreRefused)
{
    test::ContentSearchPath content;
    if (!content.found()) {
        GTEST_SKIP() << "the built content is needed";
    }
    scores().loadData();
    send(MsgPlatformText(Msg_Set_PlayerName, "From Platform"));
    EXPECT_EQ(scores().getPlayerName(), "From Platform");

    // The name is a variable because setEditedPlayerName rewrites it in place. Each listed word
    // becomes three stars whatever its length or case, and the result false reports the masking,
    // yet the masked name is still stored.
    std::string typed = "DAMN Idiot damn";
    EXPECT_FALSE(scores().setEditedPlayerName(typed));
    EXPECT_EQ(typed, "*** *** ***");
    EXPECT_EQ(UserSettings::getInstance().getStringForKey(ScoresManager::PlayerNameKey), "*** *** ***");
    std::string clean = "Polite";
    EXPECT_TRUE(scores().setEditedPlayerName(clean));

    send(MsgPlatformText(Msg_Set_PlayerName, "Platform Again"));
    EXPECT_EQ(scores().getPlayerName(), "Polite");
    // A typed name blocks later platform names only; the platform's id is still taken.
    send(MsgPlatformText(Msg_Set_Player_Id, "id-from-platform"));
    EXPECT_EQ(scores().getPlayerId(), "id-from-platform");
}

TEST_F(ScoresManagerTest, NoNetworkMattersOnlyWhileThePlatformIsAsked)
{
    scores().loadData();
    send(Message(Msg_Scores_NoNetwork));
    EXPECT_EQ(scores().getRequestState(), ScoresManager::RequestState::Idle);
    EXPECT_EQ(heard.count(Msg_Show_Alert_Dialog), 0u);

    send(Message(Msg_Request_Scores));
    EXPECT_EQ(scores().getRequestState(), ScoresManager::RequestState::WaitingForPlatform);
    EXPECT_EQ(heard.count(Msg_Scores_RequestNetwork), 1u);
    send(Message(Msg_Scores_NoNetwork));
    EXPECT_EQ(scores().getRequestState(), ScoresManager::RequestState::Failed);
    EXPECT_EQ(heard.count(Msg_Show_Alert_Dialog), 1u);

    // During a run the player is not interrupted.
    send(Message(Msg_Start_Play_Session));
    send(Message(Msg_Request_Scores));
    send(Message(Msg_Scores_NoNetwork));
    // The count is still the one from the earlier failure, so the second failure added no dialog.
    EXPECT_EQ(heard.count(Msg_Show_Alert_Dialog), 1u);
}

TEST_F(ScoresManagerTest, TheScoresButtonAndAFailedListAnswerAsTheSceneModeWants)
{
    constexpr std::int32_t Menu = 0, MenuLeaderboard = 2, Gameplay = 3, GameOver = 4, Leaderboard = 5;
    struct Case {
        std::int32_t mode;
        bool asksPlatform; // Msg_Show_Scores asks the platform for a network, or opens the leaderboard
        bool failureShown; // a failed list after that shows the popup
    };
    SceneInMode scene;
    center.registerHandler(&scene);
    scores().loadData();
    // The manager is not reset between cases, so each one starts in the Failed state left by the
    // one before. In Gameplay the button opens the leaderboard and the failure stays silent,
    // though the state still becomes Failed.
    for (const Case c :
        {Case {Menu, true, true}, Case {GameOver, true, true}, Case {MenuLeaderboard, false, true},
            Case {Leaderboard, false, true}, Case {Gameplay, false, false}}) {
        scene.mode = c.mode;
        heard.ids.clear();
        send(Message(Msg_Show_Scores));
        EXPECT_EQ(heard.count(Msg_Scores_RequestNetwork), c.asksPlatform ? 1u : 0u) << c.mode;
        EXPECT_EQ(heard.count(Msg_Leaderboard_Requested), c.asksPlatform ? 0u : 1u) << c.mode;
        send(MsgPlatformText(Msg_Scores_Load_Failed, ""));
        EXPECT_EQ(heard.count(Msg_Show_Alert_Dialog), c.failureShown ? 1u : 0u) << c.mode;
        EXPECT_EQ(scores().getRequestState(), ScoresManager::RequestState::Failed) << c.mode;
    }
    // The scene handler is a local that dies before the center does, so it must be taken out here.
    center.unregisterHandler(&scene);
}

} // namespace
} // namespace kz2
