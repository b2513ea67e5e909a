/*
 * Runs ScoresManager's online requests against a loopback HTTP server and checks the query
 * strings, the parsed replies and the request state. A message starts a request and the state
 * changes at once, while the reply comes later, so a test prepares the answer, sends, and then
 * waits with waitFor before it reads ranks or lists. The name, id and level set up by the fixture
 * appear in the queries, so changing them changes the expected strings.
 */
#include "OnlineTestSupport.h"

#include "Core/TuningHook.h"
#include "Managers/ScoresManager.h"

namespace kz2::test {
namespace {

constexpr std::int32_t PlayerLevel = 5; // scores go under level 10
constexpr std::int32_t ScoreLevel = 10;

// Appends whole pieces until the text has at least the wanted size, so it may run over: "ab" with
// 5 gives "ababab". The piece must not be empty, or the loop would never end.
std::string repeated(std::string_view piece, std::size_t bytes)
{
    std::string text;
    while (text.size() < bytes) {
        text += piece;
    }
    return text;
}

class ScoresOnline : public OnlineTest {
protected:
    void SetUp() override
    {
        OnlineTest::SetUp();
        UserSettings& settings = UserSettings::getInstance();
        // The space in the name and the plus in the id show the escaping: they must appear in the
        // query as Ann%20B and UU%2B1.
        settings.setStringForKey(ScoresManager::PlayerNameKey, "Ann B");
        settings.setStringForKey(ScoresManager::PlayerIdKey, "UU+1");
        settings.setValueMapForKey(ScoresManager::BestListsKey, {});
        settings.setValueMapForKey(ScoresManager::RecentListsKey, {});
        previousLevel = CharactersManager::getInstance().playerLevel;
        CharactersManager::getInstance().playerLevel = PlayerLevel;
        center.registerHandler(&ScoresManager::getInstance());
        ScoresManager::getInstance().loadData();
    }
    void TearDown() override
    {
        OnlineTest::TearDown();
        center.unregisterHandler(&ScoresManager::getInstance());
        CharactersManager::getInstance().playerLevel = previousLevel;
        // The reader is global, so one left in place would go on answering for later tests.
        TuningHook::setReader(nullptr);
    }
    static void finishRun(std::int32_t score)
    {
        // The second and third numbers come back as f=58 and t=73 in the insert query.
        MsgGameStats stats(score, 58, 73);
        sendMessage(stats);
    }
    static ScoresManager& scores() { return ScoresManager::getInstance(); }

    std::int32_t previousLevel = 0;
};

TEST_F(ScoresOnline, WithNoServerARunIsKeptAndNothingIsSent)
{
    finishRun(300);
    EXPECT_EQ(eng::HttpClient::getInstance()->pendingRequestCount(), 0u);
    EXPECT_EQ(scores().getRequestState(), ScoresManager::RequestState::Idle);
    EXPECT_EQ(scores().getHighScoreForPlayerLevel(ScoreLevel), 300);
    // The stored map is keyed by the score level as text, and each value is a list of maps. The
    // ASSERT guards the at call below, which would throw on an absent key.
    const eng::ValueMap stored = UserSettings::getInstance().getValueMapForKey(ScoresManager::BestListsKey);
    ASSERT_EQ(stored.count("10"), 1u) << "a player at level 5 keeps scores under 10";
    EXPECT_EQ(stored.at("10").asValueVector().front().asValueMap().at("score").asInt(), 300);
}

TEST_F(ScoresOnline, TheInsertSendsTheExactQueryAndTakesTheRankFromTheReply)
{
    LoopbackServer server;
    onlineSettings().serverUrl = server.url();
    // The answer is arranged before the run ends, because finishRun sends the insert straight
    // away. The number before the comma is the rank, so this reply gives 17.
    server.answer(Answer::Body, "17,4`");
    finishRun(1234);
    EXPECT_EQ(scores().getRequestState(), ScoresManager::RequestState::InsertSent);
    // The rank is still unset right after sending, which shows that the reply is not handled
    // inside finishRun.
    EXPECT_EQ(scores().getLastReceivedPlayerRank(ScoreLevel), ScoresManager::NoRank);
    ASSERT_TRUE(waitFor([this] { return !heard.ranks.empty(); }));
    // The whole target is compared as one string, so the order of the parameters and their
    // escaping are fixed too. Note l=10, the score level, for a player at level 5.
    EXPECT_EQ(server.targets(),
        std::vector<std::string> {"/leaderboard-v1.php?id=UU%2B1&s=1234&n=Ann%20B"
                                  "&h=e3c97af50f9af7052ea4106b9575160e&f=58&t=73&d=a&l=10&or=1"});
    EXPECT_EQ(heard.ranks, std::vector<std::int32_t> {17});
    EXPECT_EQ(scores().getLastReceivedPlayerRank(ScoreLevel), 17);
    EXPECT_EQ(scores().getRequestState(), ScoresManager::RequestState::InsertAnswered);
}

TEST_F(ScoresOnline, TheLeaderboardAndTheMarkersArriveAsLists)
{
    LoopbackServer server;
    onlineSettings().serverUrl = server.url();
    // Entries stand between the two markers, parted by commas, with backticks between fields. Only
    // bob's entry has a fourth field, and that marks it as the player's own, so the rank becomes
    // 2.
    server.answer(Answer::Body, "|kz2hsb|1`ann`900,2`bob`850`x|kz2hse|");
    MsgWithInt allTime(Msg_Switch_Scores_Type, 3);
    sendMessage(allTime);
    ASSERT_TRUE(waitFor([this] { return heard.count(Msg_Leaderboard_Scores_Received) == 1; }));
    EXPECT_EQ(server.targets().back(), "/leaderboard-v1.php?ol=3&id=UU%2B1&l=10&d=a");
    ASSERT_EQ(heard.lists.back().size(), 2u);
    EXPECT_EQ(scores().getLastReceivedPlayerRank(ScoreLevel), 2) << "bob is the player's own entry";
    EXPECT_EQ(scores().getCurrentScoresType(), 3);
    EXPECT_EQ(scores().getRequestState(), ScoresManager::RequestState::ListReceived);

    // With this tuning value at 1, starting a play session also requests the marker scores.
    TuningHook::setReader([](std::string_view key) { return key == "scoresActivity" ? 1.0f : 0.0f; });
    // Marker entries begin with the name and carry no rank in front, unlike the leaderboard's, so
    // the rank checked below is worked out by the manager.
    server.answer(Answer::Body, "|kz2smb|ann`300`0,bob`500`0|kz2sme|");
    Message start(Msg_Start_Play_Session);
    sendMessage(start);
    ASSERT_TRUE(waitFor([this] { return heard.count(Msg_Marker_Scores_Received) == 1; }));
    EXPECT_EQ(server.targets().back(), "/leaderboard-v1.php?os=1&l=10&d=a");
    EXPECT_EQ(scores().getReceivedScores().size(), 2u);
    EXPECT_EQ(scores().getReceivedScores()[1].rank, 1);
}

TEST_F(ScoresOnline, EveryFaultOfEveryRequestLeavesTheGameGoingAndTheStoredScores)
{
    const std::string leaderboard = "|kz2hsb|1`ann`900|kz2hse|";
    const std::string markers = "|kz2smb|ann`300`0|kz2sme|";
    const auto big = eng::HttpClient::DefaultMaxResponseBytes;
    // A complete entry follows the repeated ones, so the list is well formed and only its size,
    // above the client's limit, can make it fail.
    const std::string bigLeaderboard = "|kz2hsb|" + repeated("1`ann`900,", big) + "1`ann`900|kz2hse|";
    const std::string bigMarkers = "|kz2smb|" + repeated("ann`300`0,", big) + "ann`300`0|kz2sme|";
    TuningHook::setReader([](std::string_view key) { return key == "scoresActivity" ? 1.0f : 0.0f; });
    finishRun(500); // kept locally while no server is set
    const eng::ValueMap storedBefore
        = UserSettings::getInstance().getValueMapForKey(ScoresManager::BestListsKey);

    LoopbackServer server;
    for (const Fault fault : AllFaults) {
        SCOPED_TRACE(nameOf(fault));
        // The oversized insert reply begins with a valid rank and is padded with spaces beyond the
        // limit. No rank may be taken from it.
        arrange(fault, server, "17,4`", "17,4`" + std::string(big, ' '));
        // A fresh recorder keeps the counts below per fault rather than adding up over the loop.
        heard = Heard {};
        // The zero score matters for the comparison at the end of the loop: a real score could
        // change the stored lists and hide whether the fault did.
        finishRun(0); // no local record, but the insert goes out
        EXPECT_EQ(scores().getRequestState(), ScoresManager::RequestState::InsertSent);
        ASSERT_TRUE(waitFor(settled));
        // A reply that arrived whole is read, and its nonsense ignored.
        EXPECT_EQ(scores().getRequestState(),
            fault == Fault::Garbage ? ScoresManager::RequestState::InsertAnswered
                                    : ScoresManager::RequestState::Failed);
        EXPECT_TRUE(heard.ranks.empty());

        arrange(fault, server, leaderboard, bigLeaderboard);
        MsgWithInt today(Msg_Switch_Scores_Type, 1);
        sendMessage(today);
        ASSERT_TRUE(waitFor(settled));
        arrange(fault, server, markers, bigMarkers);
        Message start(Msg_Start_Play_Session);
        sendMessage(start);
        ASSERT_TRUE(waitFor(settled));
        // Three requests were made in this round, but only two failures are announced; the insert
        // shows its outcome through the request state checked above.
        EXPECT_EQ(heard.failures.size(), 2u);
        EXPECT_TRUE(heard.lists.empty());
        EXPECT_EQ(heard.count(Msg_Show_Alert_Dialog), 0u) << "a run is not interrupted by a popup";
        EXPECT_EQ(scores().getRequestState(), ScoresManager::RequestState::Failed);
        EXPECT_EQ(scores().getHighScoreForPlayerLevel(ScoreLevel), 500);
        EXPECT_EQ(UserSettings::getInstance().getValueMapForKey(ScoresManager::BestListsKey), storedBefore);
        // Closes the session opened above, so the next fault again begins outside a run.
        Message finished(Msg_Game_Finished);
        sendMessage(finished);
    }
}

} // namespace
} // namespace kz2::test
