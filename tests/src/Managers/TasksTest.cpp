/*
 * Follows tasks from their config text to completion. The TaskModel tests parse events and look
 * into the name tables with bare tasks, the factory tests turn entries into typed tasks with their
 * texts, and TaskKindsTest feeds scene events to each kind and checks counts, progress, banners
 * and completion messages. A task from the factory starts Pending, so a test has to set it Active
 * before events can complete it.
 */
#include "TasksTestSupport.h"

#include "Core/Entity.h"
#include "Managers/CompleteTaskMission.h"
#include "Managers/CustomActionTask.h"
#include "Managers/ObjectArrivalMission.h"
#include "Managers/TaskFactory.h"
#include "Scene/Node.h"
#include "Utils/Hash.h"

namespace kz2::tasktests {
namespace {

using Texts = std::vector<std::string>;
using Codes = std::vector<std::int32_t>;

TEST(TaskModel, AllowedEventsGiveTheSuitsAndTheEventCodes)
{
    struct Case {
        eng::Value text;
        Texts suits;
        Codes events;
    };
    // The text is split at commas, then each item at the dot into suit and event. Suits come out
    // in lower case, empty items are skipped, and a value that is not text yields nothing. So
    // "Any.BouncePlatform,Ninja.JumpSpring" gives two suits and two codes in the order written.
    const Case cases[] = {
        {"Original.JumpSpring", {"original"}, {1028}},
        {"JumpSpring", {}, {1028}},
        {"Any.Fly", {"any"}, {0}}, // an unknown event never counts
        {"Any.BouncePlatform,Ninja.JumpSpring", {"any", "ninja"}, {1037, 1028}},
        {",BreakPlatform,,", {}, {1036}},
        {"Any.Jump.Spring", {}, {-1001}}, // three parts: the first names the event, and no suit
        {12, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.asString());
        GameTask task;
        task.parseEventsString(c.text);
        EXPECT_EQ(task.getAllowedSuits(), c.suits);
        EXPECT_EQ(task.getRegisteredTaskEvents(), c.events);
    }
}

TEST(TaskModel, ATaskIsUsableForTheSuitsItNamesOrForAllWithAny)
{
    struct Case {
        const char* events;
        bool basketball;
        bool original;
    };
    const Case cases[] = {
        {"Basketball.JumpSpring", true, false}, {"Any.JumpSpring", true, true},
        {"Any.JumpSpring,Ninja.BreakPlatform", true, true},
        {"JumpSpring", false, false}, // no suit at all: usable for none
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.events);
        GameTask task;
        task.parseEventsString(c.events);
        EXPECT_EQ(task.isUsableForSuit("basketball"), c.basketball);
        EXPECT_EQ(task.isUsableForSuit("original"), c.original);
    }
}

TEST(TaskModel, DebugInfoNamesTheStateAndTheProgressOfAnActiveTask)
{
    GameTask task;
    // A bare task that was never given a state prints nothing.
    EXPECT_EQ(task.getDebugInfo(), "");
    task.setTaskState(GameTaskState::Showed);
    // Each field ends with two spaces, which belong to the expected text. Progress is added only
    // while the task is Active, so it is gone once the task is Completed.
    EXPECT_EQ(task.getDebugInfo(), "Status=Showed  ");
    task.setTaskState(GameTaskState::Active);
    EXPECT_EQ(task.getDebugInfo(), "Status=Active  Progress=0%");
    task.setProgress(1.0f);
    EXPECT_EQ(task.getDebugInfo(), "Status=Completed  ");
    CompleteTaskMission mission;
    mission.setTaskState(GameTaskState::Archived);
    EXPECT_EQ(mission.getDebugInfo(), "Type=CompleteTask  Status=Archived  ");
}

TEST(TaskModel, TheNameTablesHoldEveryPlatformThemeAndMonster)
{
    // The sizes are fixed on purpose of the check: adding or dropping a table entry has to be
    // matched here.
    EXPECT_EQ(GameTask::availablePlatformIds().size(), 11u);
    EXPECT_EQ(GameTask::availablePlatformIds().at("PlatformSlowDragging"), 10);
    EXPECT_EQ(GameTask::availableThemeIcons().at(-1002), "hero-left");
    const auto& monsters = GameTask::availableMonsterIds();
    EXPECT_EQ(monsters.size(), 58u);
    EXPECT_EQ(monsters.at("Pirate.Any"), -1001);
    EXPECT_EQ(monsters.at("Soccer.Japan"), 42);
    EXPECT_EQ(monsters.at("Winter.Reindeer"), 46);
}

using TaskFactoryTest = TasksTest;

TEST_F(TaskFactoryTest, EachTypeMakesItsKindUnlessThePlatformIsExcluded)
{
    TaskFactory factory;
    // Returns an owning pointer. In the casts below the temporary lives until the end of the full
    // expression, so get is still valid inside the check.
    const auto make = [&factory](const eng::ValueMap& entry) { return factory.createTaskOfType("t", entry); };
    EXPECT_TRUE(dynamic_cast<ObjectArrivalMission*>(make({{"type", "object-arrival"}}).get()));
    EXPECT_TRUE(dynamic_cast<CompleteTaskMission*>(make({{"type", "complete-task"}}).get()));
    EXPECT_TRUE(dynamic_cast<CustomActionMission*>(make({{"type", "custom-action"}}).get()));
    EXPECT_TRUE(dynamic_cast<AchievementTask*>(make({{"type", "achievement"}}).get()));
    EXPECT_TRUE(dynamic_cast<ConditionTask*>(make({{"type", "condition"}}).get()));
    // Type names are case-sensitive, and an unknown or absent type yields a null pointer instead
    // of a default kind.
    EXPECT_FALSE(make({{"type", "Achievement"}}));
    EXPECT_FALSE(make({}));
    // Despite the key's name, a listed sku can shut the task out: adding STORE_SKU to the list
    // prevents creation, while PHONE alone, stray commas or an empty list do not.
    EXPECT_FALSE(make({{"type", "condition"}, {"available-skus", "PHONE,STORE_SKU"}}));
    EXPECT_TRUE(make({{"type", "condition"}, {"available-skus", ",PHONE,"}}));
    EXPECT_TRUE(make({{"type", "condition"}, {"available-skus", ""}}));

    const auto task = factory.createTaskOfType("springs", countingEntry("condition", "Any.JumpSpring", 2));
    EXPECT_EQ(task->getTaskId(), "springs");
    // The notification id is a hash of the task id, so it can be computed again from the id, as
    // the banner checks further down do.
    EXPECT_EQ(task->getNotificationId(), sdbm("springs"));
    EXPECT_TRUE(task->isState(GameTaskState::Pending));
}

TEST_F(TaskFactoryTest, TextsComeFromTheStringsFileByTheDescriptionKey)
{
    TaskFactory factory;
    // The first text is the description and the second the earned text. A single text serves as
    // both, while an empty list or an unknown key gives empty strings.
    factory.loadStrings({{"TWO", eng::ValueVector {"Jump %d times", "Jumper!"}},
        {"ONE", eng::ValueVector {"Just this"}}, {"NONE", eng::ValueVector {}}});
    struct Case {
        const char* key;
        const char* description;
        const char* earned;
    };
    for (const Case& c : {Case {"TWO", "Jump %d times", "Jumper!"}, Case {"ONE", "Just this", "Just this"},
             Case {"NONE", "", ""}, Case {"ABSENT", "", ""}}) {
        SCOPED_TRACE(c.key);
        const auto task = factory.createTaskOfType("t", countingEntry("condition", "", 1, {}, c.key));
        EXPECT_EQ(task->getDescriptionText(), c.description);
        EXPECT_EQ(task->getEarnedText(), c.earned);
    }
}

TEST_F(TaskFactoryTest, TheStringsFileIsReadFromTheTasksFolder)
{
    TaskFactory factory;
    factory.loadStringsFromFile(GameEventsManager::StringsName);
    ASSERT_TRUE(factory.getTaskStrings().contains("MISSION_SPRINGS"));
    // The earned text is found under the description key with _EARNED added.
    EXPECT_EQ(factory.getTaskStrings().at("MISSION_SPRINGS_EARNED").asString(), "Spring rider!");
}

class TaskKindsTest : public TasksTest {
protected:
    // Loads the current description under DESC and then builds the task, so a test must change
    // description before calling this. Ownership moves from the base pointer to the typed one
    // through release.
    template<class T> std::unique_ptr<T> make(const std::string& id, const eng::ValueMap& entry)
    {
        factory.loadStrings({{"DESC", eng::ValueVector {description}}});
        std::unique_ptr<GameTask> task = factory.createTaskOfType(id, entry);
        EXPECT_TRUE(dynamic_cast<T*>(task.get()));
        return std::unique_ptr<T>(dynamic_cast<T*>(task.release()));
    }
    static void feed(GameTask& task, GameEventCode code, eng::Value first = {})
    {
        // The event goes straight to the one task rather than through the center, so other tasks
        // in the test don't see it.
        task.onSceneEvent(MsgGameEventMessage(code, std::move(first)));
    }

    TaskFactory factory;
    std::string description = "Jump on %d springs";
};

TEST_F(TaskKindsTest, AMissionCountsWhilePendingButCompletesOnlyWhileActive)
{
    // Loaded text is never read as a format: only the one count goes in.
    description = "Jump on %d springs %s%n 100%%";
    auto mission = make<CustomActionMission>("springs", countingEntry("custom-action", "Any.JumpSpring", 3));
    feed(*mission, GameEventCode::JumpSpring);
    feed(*mission, GameEventCode::BreakPlatform); // not counted
    // The pending mission has already counted 1 of 3, and this carries over: after activation two
    // more springs are enough.
    EXPECT_EQ(counts()["springs"], 1);
    EXPECT_TRUE(mission->isState(GameTaskState::Pending));

    mission->setTaskState(GameTaskState::Active);
    mission->onTaskActivated();
    feed(*mission, GameEventCode::JumpSpring);
    EXPECT_TRUE(heard.completed.empty());
    feed(*mission, GameEventCode::JumpSpring);
    EXPECT_TRUE(mission->isState(GameTaskState::Completed));
    EXPECT_EQ(heard.completed, Texts {"springs"});
    ASSERT_EQ(heard.banners.size(), 2u);
    // Activation shows the first banner with 3 - 1 = 2 left. The next spring shows none, and
    // completion shows the second with 0. Only %d is filled in and %% becomes a single percent
    // sign, while %s and %n stay as plain text.
    EXPECT_EQ(heard.banners[0].text, "Jump on 2 springs %s%n 100%");
    EXPECT_EQ(heard.banners[1].text, "Jump on 0 springs %s%n 100%");
    EXPECT_FALSE(heard.banners[1].lasting);
    EXPECT_EQ(heard.banners[1].id, sdbm("springs"));
    EXPECT_FLOAT_EQ(mission->progress(), 1.0f);

    // Completing again announces it again.
    mission->markTaskCompleted();
    EXPECT_EQ(heard.completed, (Texts {"springs", "springs"}));
}

TEST_F(TaskKindsTest, AStreakBreaksOnABounceItDoesNotCount)
{
    auto streak = make<AchievementTask>(
        "streak", countingEntry("achievement", "Any.JumpSpring", 3, {{"consecutive", true}}));
    auto plain = make<AchievementTask>("plain", countingEntry("achievement", "Any.JumpSpring", 3));
    // Both pointers are cast to the base type because the braced list needs a single element type.
    for (GameTask* task : {static_cast<GameTask*>(streak.get()), static_cast<GameTask*>(plain.get())}) {
        task->setTaskState(GameTaskState::Active);
        feed(*task, GameEventCode::JumpSpring);
        feed(*task, GameEventCode::JumpSpring);
        feed(*task, GameEventCode::BouncePlatform);
    }
    // Two springs make 2, then the platform bounce, which neither task lists, sets the consecutive
    // one back to 0 and leaves the other at 2.
    EXPECT_EQ(streak->storedCount(), 0);
    EXPECT_EQ(plain->storedCount(), 2);

    // An achievement's banner shows its description as written.
    feed(*plain, GameEventCode::JumpSpring);
    ASSERT_EQ(heard.banners.size(), 1u);
    EXPECT_EQ(heard.banners[0].text, "Jump on %d springs");
}

TEST_F(TaskKindsTest, ANewGameRestartsTheCountButNotTheProgressShown)
{
    // The entry says nothing about resetting, so this task shows the default, which is to restart
    // the count with a new game.
    auto resetting
        = make<CustomActionMission>("resetting", countingEntry("custom-action", "Any.BreakPlatform", 4));
    auto keeping = make<CustomActionMission>(
        "keeping", countingEntry("custom-action", "Any.BreakPlatform", 4, {{"reset-between-games", false}}));
    for (CustomActionMission* task : {resetting.get(), keeping.get()}) {
        task->setTaskState(GameTaskState::Active);
        feed(*task, GameEventCode::BreakPlatform);
        feed(*task, GameEventCode::BreakPlatform);
        feed(*task, GameEventCode::GameReset);
    }
    // Count and progress part here: the count falls from 2 to 0 and all 4 breaks are needed again,
    // yet the progress shown stays at 2 / 4 = 0.5.
    EXPECT_EQ(resetting->storedCount(), 0);
    EXPECT_FLOAT_EQ(resetting->progress(), 0.5f);
    EXPECT_EQ(resetting->getNumUntilCompletion(), 4);
    // Three breaks in the new game make 3 / 4 = 0.75, which is above the 0.5 kept from the game
    // before, so the shown progress moves on.
    for (int n = 0; n < 3; ++n) {
        feed(*resetting, GameEventCode::BreakPlatform);
    }
    EXPECT_FLOAT_EQ(resetting->progress(), 0.75f);
    EXPECT_EQ(keeping->storedCount(), 2);
}

TEST_F(TaskKindsTest, SetProgressRoundsTheCountAndCompletesAtOne)
{
    auto task = make<ConditionTask>("five", countingEntry("condition", "Any.JumpSpring", 5));
    // Half of 5 is 2.5, and the stored count must be whole, so it becomes 3 without completing the
    // task.
    task->setProgress(0.5f);
    EXPECT_EQ(task->storedCount(), 3) << "2.5 rounds away from zero";
    EXPECT_TRUE(heard.completed.empty());
    // Reaching 1 completes the task although it was never set Active; that condition applies to
    // counting events, not to setting the progress directly.
    task->setProgress(1.0f);
    EXPECT_TRUE(task->isState(GameTaskState::Completed));
    EXPECT_EQ(heard.completed, Texts {"five"});
    EXPECT_TRUE(heard.banners.empty()) << "a condition has no banner";
}

TEST_F(TaskKindsTest, ACompletionMissionCountsBasketsScoredByItsSuit)
{
    description = "Score %d more baskets";
    eng::ValueMap entry {{"type", "complete-task"}, {"icon", "star/star.png"}, {"descriptions", "DESC"},
        {"data", eng::ValueMap {{"task-id", "basketball.hitHoop"}, {"required-actions", 2}}}};
    auto mission = make<CompleteTaskMission>("baskets", entry);
    // The task id in the data is not the name waited for: "basketball.hitHoop" is translated to
    // "basketballScored", and the part before the dot becomes the allowed suit.
    EXPECT_EQ(mission->getTargetTaskName(), "basketballScored");
    EXPECT_EQ(mission->getAllowedSuits(), Texts {"basketball"});

    feed(*mission, GameEventCode::TaskCompleted, "basketballScored"); // the original suit: not counted
    // Completions count only while the active character matches the mission's suit, so the same
    // event is ignored before this line and counted after it.
    Globals::ActiveCharacter = "basketball";
    feed(*mission, GameEventCode::TaskCompleted, "basketballScored"); // pending: counted only
    EXPECT_EQ(mission->getCompletions(), 1);
    mission->setTaskState(GameTaskState::Active);
    mission->onTaskActivated();
    feed(*mission, GameEventCode::TaskCompleted, "springs");
    // Another task's completion leaves the mission's text alone, so no change is reported.
    EXPECT_FALSE(mission->takeDescriptionChanged());
    feed(*mission, GameEventCode::TaskCompleted, "basketballScored");
    EXPECT_TRUE(mission->isState(GameTaskState::Completed));
    EXPECT_EQ(heard.completed, Texts {"baskets"});
    // The single banner is the lasting one from activation, with 2 - 1 = 1 basket left. Completing
    // adds no second banner but dismisses this one by the mission's id.
    ASSERT_EQ(heard.banners.size(), 1u);
    EXPECT_TRUE(heard.banners[0].lasting);
    EXPECT_EQ(heard.banners[0].text, "Score 1 more baskets");
    EXPECT_EQ(heard.dismissed, std::vector<std::uint64_t> {sdbm("baskets")});

    // A task id without a known counterpart gives an empty target name, and the mission is still
    // created.
    EXPECT_TRUE(make<CompleteTaskMission>(
        "other", {{"type", "complete-task"}, {"data", eng::ValueMap {{"task-id", "original.jump"}}}})
                    ->getTargetTaskName()
                    .empty());
}

TEST_F(TaskKindsTest, AnArrivalMissionShowsHalfTheDistanceLeftAndCompletesOnArrival)
{
    const EntityId hero = Entity::create();
    // The hero needs a position and must be set as the player before the mission receives events,
    // since it looks at the player entity.
    Entity::getTransform(hero)->getNode()->setPositionY(300.0f);
    Globals::setPlayerEntityId(hero);
    description = "Climb %d higher";
    auto arrival = make<ObjectArrivalMission>(
        "arrive", {{"type", "object-arrival"}, {"distance", 1000.0f}, {"descriptions", "DESC"}});
    arrival->setTaskState(GameTaskState::Active);
    feed(*arrival, GameEventCode::ScoreChanged, 600.0f);
    // The getter gives the full 100 that is left, while the text shows half of it, 50.
    EXPECT_EQ(arrival->getNumUntilCompletion(), 100);
    EXPECT_EQ(arrival->getDescriptionString(), "Climb 50 higher");
    EXPECT_TRUE(arrival->takeDescriptionChanged());
    feed(*arrival, GameEventCode::ScoreChanged, 500.0f); // the height reached never falls
    EXPECT_EQ(arrival->getNumUntilCompletion(), 100);
    // A score beyond the goal completes the mission too; it need not be hit exactly.
    feed(*arrival, GameEventCode::ScoreChanged, 800.0f);
    EXPECT_TRUE(arrival->isState(GameTaskState::Completed));
    EXPECT_EQ(heard.completed, Texts {"arrive"});
    // The player id is cleared before the entities go, so the global never names an entity that is
    // gone.
    Globals::setPlayerEntityId({});
    Entity::clear();
}

} // namespace
} // namespace kz2::tasktests
