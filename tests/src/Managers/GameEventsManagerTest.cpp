/*
 * Feeds game events, scene loads and lost runs to a GameEventsManager and checks which tasks are
 * active, counted, completed and announced. loadFromData builds the tasks from maps of texts,
 * missions, achievements and conditions. A loaded scene then activates up to three of the loaded
 * missions, events move their counts, and a lost run takes the unfinished ones off the active
 * list. The tests read progress through counts() and find the banners, updates, completions and
 * dismissals in heard.
 */
#include "TasksTestSupport.h"

#include "Base/Random.h"
#include "Files/UserDefaults.h"
#include "Managers/GameTask.h"
#include "Managers/TaskFactory.h"

namespace kz2::tasktests {
namespace {

using Texts = std::vector<std::string>;

class GameEventsManagerTest : public TasksTest {
protected:
    static eng::ValueMap missionsFile(const eng::ValueMap& missions)
    {
        return {{"missionsVersion", 3}, {"missions", missions}};
    }
    // Needs five events unless told otherwise, so one or two can be sent without completing the
    // mission.
    static eng::ValueMap mission(const char* events, int required = 5)
    {
        return countingEntry("custom-action", events, required);
    }
    static Texts idsOf(const std::vector<GameTask*>& tasks)
    {
        Texts ids;
        for (const GameTask* task : tasks) {
            ids.push_back(task->getTaskId());
        }
        return ids;
    }
    static Texts activeIds() { return idsOf(manager().getActiveTasks()); }
    static void sceneLoaded()
    {
        Message loaded(Msg_Game_Scene_Loaded);
        sendMessage(loaded);
    }
    static void runEnded()
    {
        Message lost(Msg_Player_Lost);
        sendMessage(lost);
    }
    // Looks through the achievements first and then asks the manager, which also finds missions.
    // An id without a task gives nullptr, as "silent" does below, so the result may be used
    // unchecked only for ids that were loaded.
    static GameTask* task(const std::string& id)
    {
        for (GameTask* each : manager().getAllAchievementTasks()) {
            if (each->getTaskId() == id) {
                return each;
            }
        }
        return manager().getTaskById(id);
    }
};

TEST_F(GameEventsManagerTest, BeforeLoadingEventsOnlyKeepTheRunScore)
{
    // A separate manager that has loaded nothing and so has no factory. Events go straight to its
    // handleMessage, which keeps the result independent of the manager that the other tests share.
    GameEventsManager fresh;
    ASSERT_EQ(fresh.getFactory(), nullptr);
    const auto give = [&fresh](GameEventCode code, eng::Value first = {}, eng::Value second = {}) {
        MsgGameEventMessage event(code, std::move(first), std::move(second));
        fresh.handleMessage(event);
    };
    give(GameEventCode::ScoreChanged, 120.5f);
    give(GameEventCode::JumpSpring);
    give(GameEventCode::AddArrivalMission, "star/star.png", 500.0f); // no factory: no mission
    Message loaded(Msg_Game_Scene_Loaded);
    fresh.handleMessage(loaded);
    EXPECT_FLOAT_EQ(fresh.getRunScore(), 120.5f);
    EXPECT_EQ(fresh.getCurrentCharacter(), "original");
    EXPECT_TRUE(fresh.getActiveTasks().empty());
    EXPECT_TRUE(heard.banners.empty());
    give(GameEventCode::GameReset);
    EXPECT_FLOAT_EQ(fresh.getRunScore(), 0.0f);
}

// A scene load fills three places in order of preference: missions shown before and not finished,
// then pending ones that suit the character, then archived ones. At first a, b and d get the
// places, as c needs the basketball suit. Once b is finished, a and d return and e fills the gap.
TEST_F(GameEventsManagerTest, ShownMissionsComeBackBeforeNewOnesAndUnusableOnesWait)
{
    manager().loadFromData({},
        missionsFile({{"a", mission("Any.JumpSpring")}, {"b", mission("Any.JumpSpring")},
            {"c", mission("Basketball.JumpSpring")}, {"d", mission("Any.JumpSpring")},
            {"e", mission("Any.JumpSpring")}}),
        {}, {});
    EXPECT_EQ(manager().getMissionsVersion(), 3);
    EXPECT_EQ(manager().getMissions().back()->getOrderNumber(), 5);
    sceneLoaded();
    EXPECT_EQ(activeIds(), (Texts {"a", "b", "d"})) << "c is not for the original suit";
    EXPECT_EQ(heard.banners.size(), 3u);
    runEnded();
    EXPECT_TRUE(activeIds().empty());
    EXPECT_TRUE(task("a")->isState(GameTaskState::Showed));
    EXPECT_TRUE(task("c")->isState(GameTaskState::Pending));

    manager().setProgress(1.0f, "b"); // finished meanwhile
    sceneLoaded();
    EXPECT_EQ(activeIds(), (Texts {"a", "d", "e"}));
    EXPECT_EQ(manager().getNumberOfFinishedMissions(), 1);

    // From here on c is usable, but a, d and e hold the three places, so it waits until d is
    // archived.
    Globals::ActiveCharacter = "basketball";
    sceneLoaded();
    EXPECT_EQ(activeIds(), (Texts {"a", "d", "e"})) << "shown ones first";
    runEnded();
    sceneLoaded();
    EXPECT_EQ(activeIds(), (Texts {"a", "d", "e"}));
    task("d")->setTaskState(GameTaskState::Archived);
    sceneLoaded();
    EXPECT_EQ(activeIds(), (Texts {"a", "e", "c"})) << "new ones before finished ones";
}

TEST_F(GameEventsManagerTest, ArchivedMissionsComeBackAtRandomFromTheStart)
{
    manager().loadFromData(
        {}, missionsFile({{"a", mission("Any.JumpSpring")}, {"b", mission("Any.JumpSpring")}}), {}, {});
    // Progress left from the earlier round. It must fall to 0 when the mission is taken up again,
    // or a would start with four of its five events done.
    counts()["a"] = 4;
    for (GameTask* mission : manager().getMissions()) {
        mission->setTaskState(GameTaskState::Archived);
    }
    eng::seedRandomEngine(3);
    sceneLoaded();
    Texts active = activeIds();
    // The missions return in random order, so the ids are sorted before they are compared.
    std::sort(active.begin(), active.end());
    EXPECT_EQ(active, (Texts {"a", "b"}));
    EXPECT_EQ(counts()["a"], 0);
}

// One spring jump completes a and c, which need 1, and leaves b at 1 of 2. As a leaves the active
// list while the event is still being handed round, the pass must not lose its place and skip b or
// c.
TEST_F(GameEventsManagerTest, AMissionThatCompletesLeavesTheListWhileTheOthersStillHearTheEvent)
{
    manager().loadFromData({{"DESC", eng::ValueVector {"%d to go"}}},
        missionsFile({{"a", mission("Any.JumpSpring", 1)}, {"b", mission("Any.JumpSpring", 2)},
            {"c", mission("Any.JumpSpring", 1)}}),
        {}, {});
    sceneLoaded();
    heard.clear();
    hand(GameEventCode::JumpSpring);
    EXPECT_EQ(heard.completed, (Texts {"a", "c"}));
    EXPECT_EQ(activeIds(), Texts {"b"});
    EXPECT_EQ(counts()["b"], 1);
    EXPECT_EQ(manager().getNumberOfCompletedMissions(), 0) << "completed ones are gone from the list";

    // A completion of a task that is not active removes nothing.
    broadcast(GameEventCode::TaskCompleted, "a");
    EXPECT_EQ(activeIds(), Texts {"b"});
}

// The target is fixed when the mission is made: run score 120.5 plus distance 500 gives 620.5,
// which also goes into the id. The score therefore has to be sent first. The numbers in the texts
// are halves brought to whole numbers: 310 from 620.5, and 110 from the 220.5 left at 400.
TEST_F(GameEventsManagerTest, AnArrivalMissionIsMadeAtTheRunScoreAndDestroyedWhenItArrives)
{
    manager().loadFromData({{"STRING_ID_IN", eng::ValueVector {"Climb %d higher"}}}, {}, {}, {});
    hand(GameEventCode::ScoreChanged, 120.5f);
    hand(GameEventCode::AddArrivalMission, "star/star.png", 500.0f);
    ASSERT_EQ(activeIds(), Texts {"object_arrival_in_620.5"});
    ASSERT_EQ(heard.banners.size(), 1u);
    EXPECT_TRUE(heard.banners[0].lasting);
    EXPECT_EQ(heard.banners[0].text, "Climb 310 higher");

    hand(GameEventCode::ScoreChanged, 400.0f);
    ASSERT_EQ(heard.updates.size(), 1u);
    EXPECT_EQ(heard.updates[0].text, "Climb 110 higher");
    // The mission completes inside the pass over the list, and the pass touches it no more; the
    // address sanitizer checks that it is not used after it has gone.
    hand(GameEventCode::ScoreChanged, 700.0f);
    EXPECT_EQ(heard.completed, Texts {"object_arrival_in_620.5"});
    EXPECT_TRUE(activeIds().empty());
    EXPECT_EQ(heard.updates.size(), 1u);
    EXPECT_EQ(heard.dismissed.size(), 1u);

    // One that has not arrived goes with the end of the run.
    hand(GameEventCode::AddArrivalMission, "star/star.png", 500.0f);
    runEnded();
    EXPECT_TRUE(activeIds().empty());
    EXPECT_EQ(heard.dismissed.size(), 2u);
}

// Achievements are numbered before conditions, so the three of them take 1 to 3 and "first" gets
// 4. A consecutive task is filed under the event that breaks its row as well, here BouncePlatform.
// The achievements are also filed under GameReset, while the condition is not.
TEST_F(GameEventsManagerTest, AchievementsAreRegisteredByTheirEventsAndActiveForTheirSuitsDuringARun)
{
    manager().loadFromData({}, {},
        {{"achievements",
            eng::ValueMap {
                {"streak", countingEntry("achievement", "Any.JumpSpring", 3, {{"consecutive", true}})},
                {"breaks", countingEntry("achievement", "Basketball.BreakPlatform,Any.BreakPlatform", 2)},
                {"ninja", countingEntry("achievement", "Ninja.JumpSpring", 1)}}}},
        {{"conditions",
            eng::ValueMap {{"first", countingEntry("condition", "Any.JumpSpring", 1)},
                {"silent", countingEntry("condition", "", 1)}}}});
    using Code = GameEventCode;
    EXPECT_EQ(idsOf(manager().getTasksForEvent(Code::JumpSpring)), (Texts {"ninja", "streak", "first"}));
    EXPECT_EQ(idsOf(manager().getTasksForEvent(Code::BouncePlatform)), Texts {"streak"});
    EXPECT_EQ(idsOf(manager().getTasksForEvent(Code::BreakPlatform)), Texts {"breaks"}) << "listed once";
    EXPECT_EQ(idsOf(manager().getTasksForEvent(Code::GameReset)), (Texts {"breaks", "ninja", "streak"}));
    EXPECT_EQ(task("first")->getOrderNumber(), 4) << "conditions number on after the achievements";
    EXPECT_EQ(task("silent"), nullptr) << "a condition without events cannot be reached";

    sceneLoaded();
    EXPECT_TRUE(task("streak")->isState(GameTaskState::Active));
    EXPECT_TRUE(task("ninja")->isState(GameTaskState::Pending));
    // Two jumps bring streak to 2 of 3 and the bounce sets it back to 0, so three more jumps in a
    // row are needed. The condition "first" needs a single jump and therefore completes ahead of
    // streak.
    hand(Code::JumpSpring);
    hand(Code::JumpSpring);
    hand(Code::BouncePlatform);
    EXPECT_EQ(counts()["streak"], 0);
    EXPECT_EQ(counts()["ninja"], 0) << "not counted for the original suit";
    for (int n = 0; n < 3; ++n) {
        hand(Code::JumpSpring);
    }
    EXPECT_EQ(heard.completed, (Texts {"first", "streak"}));
    runEnded();
    EXPECT_TRUE(task("breaks")->isState(GameTaskState::Pending));
    EXPECT_TRUE(task("streak")->isState(GameTaskState::Completed));
}

// The active list points at tasks that the second load replaces, among them an arrival mission
// that came from an event and not from the data, so the list must be emptied too. The same goes
// for the lists by event: if the old entry for springs stayed, one jump could be counted twice.
TEST_F(GameEventsManagerTest, LoadingAgainReplacesEveryTask)
{
    const eng::ValueMap achievements {
        {"achievements", eng::ValueMap {{"springs", mission("Any.JumpSpring")}}}};
    manager().loadFromData({}, missionsFile({{"a", mission("Any.JumpSpring")}}), achievements, {});
    sceneLoaded();
    hand(GameEventCode::AddArrivalMission, "star/star.png", 500.0f);
    manager().loadFromData({}, missionsFile({{"a", mission("Any.JumpSpring")}}), achievements, {});
    EXPECT_TRUE(activeIds().empty()) << "the list held tasks that are gone";
    EXPECT_EQ(manager().getAllAchievementTasks().size(), 1u);
    sceneLoaded();
    hand(GameEventCode::JumpSpring);
    EXPECT_EQ(counts()["springs"], 1) << "counted once";
    EXPECT_EQ(counts()["a"], 1);
}

// Reads the game's own task files, so a change to their ids, texts or counts has to be carried
// over here. Banners follow the order of the active missions, which makes the third one the text
// of mission_springs.
TEST_F(GameEventsManagerTest, TheGameTaskFilesLoadWithTheirTexts)
{
    manager().loadData();
    EXPECT_EQ(idsOf(manager().getMissions()),
        (Texts {"mission_baskets", "mission_bounces", "mission_breaks", "mission_springs"}));
    EXPECT_EQ(manager().getAllAchievementTasks().size(), 4u);
    for (GameTask* each : manager().getAllAchievementTasks()) {
        EXPECT_FALSE(each->getDescriptionText().empty()) << each->getTaskId();
    }
    sceneLoaded();
    EXPECT_EQ(activeIds(), (Texts {"mission_bounces", "mission_breaks", "mission_springs"}))
        << "the baskets are for the basketball suit";
    ASSERT_EQ(heard.banners.size(), 3u);
    EXPECT_EQ(heard.banners[2].text, "Jump on 5 more springs");
    hand(GameEventCode::JumpSpring);
    EXPECT_EQ(heard.completed, Texts {"condition_first_spring"});
}

// Flushing writes the counts as one string under ProgressKey. A fresh SerializedData gets the 2
// back from that string alone, so the text is enough to restore progress.
TEST_F(GameEventsManagerTest, SavedProgressIsWrittenOnFlushAsText)
{
    counts()["springs"] = 2;
    manager().flushMissionsData();
    EXPECT_EQ(eng::UserDefaults::getInstance().getStringForKey(GameEventsManager::ProgressKey),
        manager().getMissionsData()->getSerializationData());
    SerializedData reread;
    reread.setSerializedData(
        eng::UserDefaults::getInstance().getStringForKey(GameEventsManager::ProgressKey));
    EXPECT_EQ(reread.values.at("springs"), 2);
}

} // namespace
} // namespace kz2::tasktests
