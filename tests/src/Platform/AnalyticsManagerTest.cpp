#include "Platform/AnalyticsManager.h"

#include "../../engine/FilesTestSupport.h"
#include "Core/CommonPayloads.h"
#include "Core/Globals.h"
#include "Core/NotificationCenter.h"
#include "Files/UserDefaults.h"
#include "Platform/PlatformMessages.h"
#include "Scene/Director.h"
#include "Storage/EncryptedValueMap.h"
#include "Storage/SaveFiles.h"
#include "Utils/SceneQueries.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace kz2 {
namespace {

// Kept at namespace scope so that the clock lambda can read it without capturing the fixture.
std::int64_t testSeconds = 0;

// Stands in for the platform: records the events and answers the build query.
class PlatformStandIn : public MessageHandler {
public:
    void handleMessage(Message& message) override
    {
        if (const auto* event = message.as<MsgAnalyticsLogEvent>()) {
            events.push_back(*event);
        } else if (auto* info = message.as<MsgBuildInfo>()) {
            // The answer is written into the message itself, where the sender reads it once
            // sending returns.
            info->versionName = version;
        }
    }
    std::vector<std::string> names() const
    {
        std::vector<std::string> result;
        for (const auto& event : events) {
            result.push_back(event.event);
        }
        return result;
    }
    const eng::ValueMap& last(const std::string& name) const
    {
        // Searches from the back, so the newest event of that name wins. The result refers into
        // the list and is good only until another event is recorded or the list is cleared.
        for (auto it = events.rbegin(); it != events.rend(); ++it) {
            if (it->event == name) {
                return it->params;
            }
        }
        // Static, so that the returned reference stays valid after a failed search.
        static const eng::ValueMap none;
        ADD_FAILURE() << "no event " << name;
        return none;
    }

    std::vector<MsgAnalyticsLogEvent> events;
    // An empty string plays a platform that gives no answer to the build query.
    std::string version = "1.3.0";
};

class AnalyticsManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setGlobalNotificationCenter(&center);
        center.registerHandler(&platform);
        setSecondsClock([] { return testSeconds; });
        testSeconds = 1000;
        // Events take the high score and the level from these globals, so a value left by another
        // test would change the names and ranges expected below.
        Globals::HighScore = 0;
        Globals::PlayerLevel = 1;
    }
    void TearDown() override
    {
        // The manager goes first, while the centre it unregisters from is still alive and the
        // storage it was built on still exists.
        manager.reset();
        center.unregisterHandler(&platform);
        setGlobalNotificationCenter(nullptr);
        setSecondsClock(nullptr);
    }
    // A start of the game over the same stored state.
    AnalyticsManager& start()
    {
        // Destroyed before the stores it was built on are replaced. On a test's first start there
        // is nothing to destroy.
        manager.reset();
        defaults = std::make_unique<eng::UserDefaults>(folder / "defaults.xml");
        files = std::make_unique<DiskSaveFiles>(*defaults, folder.path + "/");
        settings = std::make_unique<EncryptedValueMap>("kzchar-user.evm", *files);
        manager = std::make_unique<AnalyticsManager>(*defaults, *settings);
        // Cleared just before loading, so the list afterwards holds what this start sent and
        // nothing older.
        platform.events.clear();
        manager->loadData();
        return *manager;
    }
    void finishGame(int score)
    {
        MsgWithInt finished(Msg_Game_Finished, score);
        sendMessage(finished);
    }
    void unlock(int level)
    {
        MsgWithInt unlocked(Msg_Level_Unlocked, level);
        sendMessage(unlocked);
    }

    eng::test::TemporaryFolder folder;
    NotificationCenter center;
    PlatformStandIn platform;
    std::unique_ptr<eng::UserDefaults> defaults;
    std::unique_ptr<DiskSaveFiles> files;
    std::unique_ptr<EncryptedValueMap> settings;
    std::unique_ptr<AnalyticsManager> manager;
};

TEST(AnalyticsBuckets, TensAndHundreds)
{
    // The range begins at the value rounded down to a multiple of its size: 37 gives 30 and 30 +
    // 9, 1234 gives 1200 and 1200 + 99. A multiple such as 100 opens its own range.
    EXPECT_EQ(value10ToValueString(37).asString(), "30-39");
    EXPECT_EQ(value10ToValueString(0).asString(), "0-9");
    EXPECT_EQ(value100ToValueString(1234).asString(), "1200-1299");
    EXPECT_EQ(value100ToValueString(99).asString(), "0-99");
    EXPECT_EQ(value100ToValueString(100).asString(), "100-199");
}

TEST_F(AnalyticsManagerTest, MilestoneGamesSendTheirEventBeforeTheLevelAndGameEvents)
{
    AnalyticsManager& analytics = start();
    Globals::HighScore = 4321;
    // Nine games lead up to the tenth, whose events are then looked at alone.
    for (int game = 1; game <= 9; ++game) {
        finishGame(10);
    }
    platform.events.clear();
    finishGame(250);
    EXPECT_EQ(
        platform.names(), (std::vector<std::string> {"Game 10 Ended", "Lv. 1 Game Ended", "Game Ended"}));
    EXPECT_EQ(platform.last("Game 10 Ended").at("High Score").asString(), "4300-4399");
    EXPECT_EQ(platform.last("Game Ended").at("Score").asString(), "200-299");
    // The level is sent as a number, not as text like the ranges.
    EXPECT_EQ(platform.last("Game Ended").at("Level").getType(), eng::Value::Type::Integer);
    platform.events.clear();
    finishGame(5);
    // The eleventh game is no milestone, so just the two regular events follow.
    EXPECT_EQ(platform.names(), (std::vector<std::string> {"Lv. 1 Game Ended", "Game Ended"}));
    EXPECT_EQ(analytics.getNumberOfTotalPlayedSessions(), 11);
    EXPECT_EQ(analytics.getNumberOfPlayedSessionsInCurrentSeance(), 11);
    // No level was unlocked, so the stored count for the current level equals the total.
    EXPECT_EQ(defaults->getIntegerForKey("KZ10-stats-playsessions"), 11);
}

TEST_F(AnalyticsManagerTest, UnlocksSendExactCountsAtFirstAndBucketsLater)
{
    AnalyticsManager& analytics = start();
    for (int game = 0; game < 7; ++game) {
        finishGame(0);
    }
    unlock(2);
    const eng::ValueMap& second = platform.last("Lv. 2 Unlocked");
    EXPECT_EQ(second.at("Total Games Played").asString(), "7");
    EXPECT_EQ(second.at("Current Lv. Games Played").asString(), "7");
    EXPECT_EQ(second.at("High Score").asString(), "0-99");

    // Set behind the manager's back, which works because it reads the stored counts at the unlock:
    // 40 + 12 = 52 falls in 50-59, and 12 in 10-19.
    defaults->setIntegerForKey("KZ10-stats-prevplaysessions", 40);
    defaults->setIntegerForKey("KZ10-stats-playsessions", 12);
    unlock(5);
    const eng::ValueMap& fifth = platform.last("Lv. 5 Unlocked");
    EXPECT_EQ(fifth.at("Total Games Played").asString(), "50-59");
    EXPECT_EQ(fifth.at("Current Lv. Games Played").asString(), "10-19");
    EXPECT_EQ(analytics.getNumberOfThemePlayedSessions(), 0);
    // The unlock resets the count for the current level but keeps the total, so the 12 games must
    // have moved to the earlier ones.
    EXPECT_EQ(analytics.getNumberOfTotalPlayedSessions(), 52);
    EXPECT_EQ(defaults->getIntegerForKey("KZ10-stats-playsessions"), 0);
}

TEST_F(AnalyticsManagerTest, TheFirstMonsterOnceAndRunTimesOfAtLeastASecond)
{
    AnalyticsManager& analytics = start();
    platform.events.clear();
    Message killed(Msg_Monster_Killed);
    sendMessage(killed);
    sendMessage(killed);
    EXPECT_EQ(platform.names(), (std::vector<std::string> {"First Monster Shot"}));
    EXPECT_EQ(platform.last("First Monster Shot").at("Total Games Played").asString(), "0-9");

    // The third argument is the run time: 0 adds nothing, and the 42 below makes up the whole
    // total.
    MsgGameStats idle(0, 60, 0);
    sendMessage(idle);
    EXPECT_EQ(analytics.getTotalPlayTime(), 0);
    MsgGameStats run(100, 60, 42);
    sendMessage(run);
    // A bare id without the stats is not a run.
    Message bare(Msg_Game_Stats);
    sendMessage(bare);
    EXPECT_EQ(analytics.getTotalPlayTime(), 42);
    EXPECT_EQ(start().getTotalPlayTime(), 42) << "kept across starts";
    platform.events.clear();
    // That the first monster was shot is stored as well, so a kill after the restart sends
    // nothing.
    sendMessage(killed);
    EXPECT_TRUE(platform.events.empty());
}

TEST_F(AnalyticsManagerTest, FollowsANewGlobalCentreAndLeavesAGoneOneAlone)
{
    AnalyticsManager& analytics = start();
    {
        auto next = std::make_unique<NotificationCenter>();
        setGlobalNotificationCenter(next.get());
        analytics.registerWithGlobalCenter();
        analytics.registerWithGlobalCenter(); // once only
        finishGame(0);
        // A second registration on the same centre would have counted this game twice.
        EXPECT_EQ(analytics.getNumberOfPlayedSessionsInCurrentSeance(), 1);
        // The game's state machine goes, and its centre with it.
        setGlobalNotificationCenter(nullptr);
    }
    setGlobalNotificationCenter(&center);
    analytics.registerWithGlobalCenter();
    finishGame(0);
    // The manager had been on this centre before the switch. A count of 3 would mean that it was
    // now registered there twice.
    EXPECT_EQ(analytics.getNumberOfPlayedSessionsInCurrentSeance(), 2);
    // Destroying the manager now unregisters it from the live centre only.
    manager.reset();
    // There is no value to check here: the message just must not reach the destroyed manager.
    finishGame(0);
}

TEST_F(AnalyticsManagerTest, ASeanceEndsAfterMoreThanTenMinutesAway)
{
    AnalyticsManager& analytics = start();
    finishGame(0);
    // At exactly 600 seconds the seance goes on and keeps its one game. At 601 a new one begins
    // with none. Each round notes a new time of leaving, so the two absences do not add up.
    for (const auto& [away, games] : {std::pair {600, 1}, {601, 0}}) {
        analytics.onAppBackground();
        testSeconds += away;
        analytics.refreshDataIfNeeded();
        EXPECT_EQ(analytics.getNumberOfPlayedSessionsInCurrentSeance(), games) << away;
    }
    testSeconds += 30;
    // Counted from the last return to the game, not from the start of the test.
    EXPECT_EQ(analytics.getSecondsFromAppActivating(), 30);
}

TEST_F(AnalyticsManagerTest, StartsCountRunsAndCheckTheVersionOnce)
{
    // 1138 / 640 is about 1.778, which times 100 and rounded gives the 178 expected below.
    eng::Director::getInstance()->setFrameSize({640, 1138});
    // The first start of a fresh install: the rating countdown and the screen's ratio.
    start();
    EXPECT_EQ(platform.names(), (std::vector<std::string> {"ScrParameters"}));
    EXPECT_EQ(platform.last("ScrParameters").at("RatioX100").asInt(), 178);
    EXPECT_EQ(defaults->getIntegerForKey("KZ10-request-rankview"), 10);
    EXPECT_EQ(defaults->getStringForKey("KZ10-app-version"), "1.3.0");

    settings->setIntegerForKey("PogolarkHighScore", 0);
    // The next start opens a new map over the same files, so the value has to be written out
    // first.
    settings->synchronize();
    start();
    // The event for the first session is sent by the second start, and the third sends nothing.
    EXPECT_EQ(platform.names(), (std::vector<std::string> {"First Session Ended"}));
    EXPECT_EQ(platform.last("First Session Ended").at("High Score").asString(), "0");
    start();
    EXPECT_TRUE(platform.events.empty());
    EXPECT_EQ(manager->getAppRuns(), 3);
}

TEST_F(AnalyticsManagerTest, AnUpdateFromAnOldBuildMendsTheTooHighLevelScores)
{
    start();
    eng::ValueVector scores;
    // Gives 0, 100 and so on up to 600, then 1200 and 800, so the entry at index 7 breaks the even
    // steps.
    for (int i = 0; i < 9; ++i) {
        scores.emplace_back(i == 7 ? 1200 : 100 * i);
    }
    settings->setValueVectorForKey("levelsScores", scores);
    settings->synchronize();
    // Build code 20 is version 1.2.2, which never sent the screen's ratio.
    defaults->setStringForKey("KZ10-app-version", "20");
    // Flushed because the next start reads the defaults from the file again.
    defaults->flush();
    platform.version = "1.4";
    start();
    EXPECT_EQ(platform.names(), (std::vector<std::string> {"First Session Ended", "ScrParameters"}));
    eng::ValueVector mended = settings->getValueVectorForKey("levelsScores");
    ASSERT_EQ(mended.size(), 9u);
    // Index 5 keeps its 500, while index 6 falls from 600 to 400, index 7 from 1200 to 500 and
    // index 8 from 800 to 500.
    EXPECT_EQ(mended[5].asInt(), 500);
    EXPECT_EQ(mended[6].asInt(), 400);
    EXPECT_EQ(mended[7].asInt(), 500);
    EXPECT_EQ(mended[8].asInt(), 500);
    EXPECT_EQ(defaults->getStringForKey("KZ10-app-version"), "1.4");

    // A platform that does not answer leaves the version alone.
    platform.version.clear();
    start();
    EXPECT_EQ(defaults->getStringForKey("KZ10-app-version"), "1.4");
}

} // namespace
} // namespace kz2
