/*
 * Drives a race theme through its states by hand, feeding it suit changes, line messages and
 * climbed distances in place of a running game. The state goes from counting to a scheduled start,
 * to racing, to a scheduled finish and back to counting. The tests read it from the theme, the
 * course asked for from Globals::NextScene and the news from a handler on the notification center.
 * The scene table and its name lookup are global, so the fixture fills them before the theme wakes
 * and empties them afterwards.
 */
#include "Effects/RunnerEffects.h"
#include "Components/Platforms/RaceLines.h"
#include "Core/CommonPayloads.h"
#include "Core/Entity.h"
#include "Core/Globals.h"
#include "Core/MessageHandler.h"
#include "Core/NotificationCenter.h"
#include "Generation/ClassicWorldGenerator.h"
#include "Generation/SceneLookup.h"
#include "Recipes/RaceRecipes.h"

#include "../Factory/RecipeFixture.h"
#include "ThemeFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace kz2 {
namespace {

using Race = RunnerEffects::Race;

// Keeps the three race messages in the order they were posted and drops other ids, so a test can
// compare the whole list or just its last entry.
struct RaceNews : MessageHandler {
    std::vector<std::int32_t> ids;
    void handleMessage(Message& message) override
    {
        if (message.id == Msg_Race_Start || message.id == Msg_Race_Finished || message.id == Msg_Race_Stop) {
            ids.push_back(message.id);
        }
    }
};

class RunnerEffectsTest : public test::RecipeTest {
protected:
    void SetUp() override
    {
        RecipeTest::SetUp();
        // Registered before the theme wakes, so that no race message can be missed.
        center.registerHandler(&news);
        Globals::NextScene = Globals::NoNextScene;
        // The courses' scenes by name, behind another, so that no index is 0 or -1.
        Globals::PrebuiltScenes = {{"scenes",
            eng::ValueVector {eng::ValueMap {{"name", "other"}},
                eng::ValueMap {{"name", RunnerEffects::StartScene}},
                eng::ValueMap {{"name", RunnerEffects::FinishScene}}}}};
        // The name lookup is rebuilt only after the table above is in place, and before the theme
        // wakes.
        clearSceneIndexes();
        prepareSceneIndexes("small");
        theme.awake();
    }
    void TearDown() override
    {
        theme.destruct();
        Globals::NextScene = Globals::NoNextScene;
        clearSceneIndexes();
        Globals::PrebuiltScenes.clear();
        // The center was given the address of a fixture member, so it is taken out before that
        // member dies.
        center.unregisterHandler(&news);
        RecipeTest::TearDown();
    }
    void suit(const char* key)
    {
        MsgTranstionSuit change = test::suitChange(key);
        theme.handleMessage(change);
    }
    void lineReached()
    {
        Message reached(Msg_Race_Start_Line_Reached);
        theme.handleMessage(reached);
    }
    // Through the count to a scheduled start.
    void toTheStart()
    {
        suit(RunnerEffects::ThemeKey);
        theme.moveWithOffset(theme.startDistance());
        ASSERT_EQ(theme.race(), Race::StartScheduled);
    }

    RunnerEffects theme;
    RaceNews news;
};

TEST_F(RunnerEffectsTest, ARaceCountsToItsStartWaitsForTheLineAndFinishesAClimbLater)
{
    suit(RunnerEffects::ThemeKey);
    ASSERT_EQ(theme.race(), Race::CountingToStart);
    EXPECT_GE(theme.startDistance(), 1000.0f);
    EXPECT_LT(theme.startDistance(), 5000.0f);
    lineReached();
    EXPECT_EQ(theme.race(), Race::CountingToStart) << "a line before the start course is no start";

    const float start = theme.startDistance();
    // The climb adds up over several moves: with a start at 3000, a move of 2999 leaves the count
    // running and 1 more schedules the start.
    theme.moveWithOffset(start - 1.0f);
    EXPECT_EQ(theme.race(), Race::CountingToStart);
    theme.moveWithOffset(1.0f);
    ASSERT_EQ(theme.race(), Race::StartScheduled);
    EXPECT_EQ(Globals::NextScene, getSceneIndexByName(RunnerEffects::StartScene));
    EXPECT_FLOAT_EQ(theme.finishDistance(), RunnerEffects::FinishClimb);

    // The same line message, ignored while counting, now starts the race; sent again at the
    // scheduled finish it ends it.
    lineReached();
    ASSERT_EQ(theme.race(), Race::Racing);
    theme.moveWithOffset(RunnerEffects::FinishClimb);
    ASSERT_EQ(theme.race(), Race::FinishScheduled);
    EXPECT_EQ(Globals::NextScene, getSceneIndexByName(RunnerEffects::FinishScene));
    lineReached();
    EXPECT_EQ(theme.race(), Race::CountingToStart) << "the next race is counted at once";
    EXPECT_EQ(news.ids, (std::vector<std::int32_t> {Msg_Race_Start, Msg_Race_Finished}));
}

TEST_F(RunnerEffectsTest, AnotherSuitOrItsOwnAgainEndsTheRaceUntilTheNextKey)
{
    // The theme's own key works as a switch: on an idle race it starts a count, on a running one
    // it ends it, just as another suit does.
    for (const char* key : {"original", RunnerEffects::ThemeKey}) {
        news.ids.clear();
        toTheStart();
        lineReached();
        suit(key);
        EXPECT_EQ(theme.race(), Race::Idle) << key;
        EXPECT_EQ(news.ids.back(), Msg_Race_Stop) << key;
        // Start distances stay under 5000, so a count still running would have scheduled a start
        // within this one move.
        theme.moveWithOffset(10000.0f);
        EXPECT_EQ(theme.race(), Race::Idle) << "no new count without the key";
    }
    news.ids.clear();
    suit("original");
    EXPECT_TRUE(news.ids.empty()) << "an idle race has nothing to stop";
}

TEST_F(RunnerEffectsTest, ACourseJumpedPastMovesTheRaceOnOnceItHasGoneBelowTheScreen)
{
    // A start course passed without touching its line stops the race, while a finish course passed
    // the same way still counts as finished.
    struct Case {
        bool finish;
        std::int32_t told;
    };
    for (const Case c : {Case {false, Msg_Race_Stop}, Case {true, Msg_Race_Finished}}) {
        news.ids.clear();
        toTheStart();
        if (c.finish) {
            lineReached();
            theme.moveWithOffset(RunnerEffects::FinishClimb);
        }
        const Race scheduled = theme.race();
        // No checkered platform exists yet, and that must not be taken for a course already
        // passed.
        theme.moveWithOffset(5.0f);
        EXPECT_EQ(theme.race(), scheduled) << "the course has not come yet";
        const EntityId left = c.finish ? createFinishCheckeredPlatform() : createStartCheckeredPlatform();
        const EntityId right
            = c.finish ? createCheckeredPlatformWithFinishText() : createStaticPlatformWithRunnerAI();
        // Gives the theme a step with both platforms present before the first is destroyed.
        theme.moveWithOffset(5.0f);
        Entity::destroy(left);
        theme.moveWithOffset(5.0f);
        EXPECT_EQ(theme.race(), scheduled) << "one checkered platform is still to pass";
        Entity::destroy(right);
        theme.moveWithOffset(5.0f);
        EXPECT_EQ(theme.race(), Race::CountingToStart);
        ASSERT_FALSE(news.ids.empty());
        EXPECT_EQ(news.ids.back(), c.told);
        // The race is counting again here, so without this the key in the next pass would end it
        // instead of starting one.
        suit("original");
    }
}

TEST_F(RunnerEffectsTest, ACourseThatTheGeneratorDropsIsAskedForUntilItIsLaidOut)
{
    for (const bool finish : {false, true}) {
        toTheStart();
        if (finish) {
            lineReached();
            theme.moveWithOffset(RunnerEffects::FinishClimb);
        }
        const std::int32_t course
            = getSceneIndexByName(finish ? RunnerEffects::FinishScene : RunnerEffects::StartScene);
        ASSERT_EQ(Globals::NextScene, course);
        MsgWithInt layingOut(Msg_Generation_State, ClassicWorldGenerator::SceneEmission);
        // Another scene laid out while the course is still asked for is not the course.
        theme.handleMessage(layingOut);
        // The generator takes the course and refuses it: a stretch of the world is held.
        Globals::NextScene = Globals::NoNextScene;
        // The request was cleared with no scene laid out since, so this step has to put the same
        // course back.
        theme.moveWithOffset(5.0f);
        EXPECT_EQ(Globals::NextScene, course) << "a dropped course is asked for again; finish " << finish;
        // Taken again and laid out this time.
        Globals::NextScene = Globals::NoNextScene;
        // This time the layout message comes after the request was taken, which marks the course
        // as laid out and ends the asking.
        theme.handleMessage(layingOut);
        theme.moveWithOffset(5.0f);
        EXPECT_EQ(Globals::NextScene, Globals::NoNextScene) << "a course laid out is asked for once";
        suit("original");
    }
}

} // namespace
} // namespace kz2
