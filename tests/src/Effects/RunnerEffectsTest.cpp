#include "Effects/RunnerEffects.h"
#include "Components/Platforms/RaceLines.h"
#include "Core/Entity.h"
#include "Core/Globals.h"
#include "Core/MessageHandler.h"
#include "Core/NotificationCenter.h"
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
        center.registerHandler(&news);
        Globals::NextScene = Globals::NoNextScene;
        theme.awake();
    }
    void TearDown() override
    {
        theme.destruct();
        Globals::NextScene = Globals::NoNextScene;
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
    theme.moveWithOffset(start - 1.0f);
    EXPECT_EQ(theme.race(), Race::CountingToStart);
    theme.moveWithOffset(1.0f);
    ASSERT_EQ(theme.race(), Race::StartScheduled);
    EXPECT_EQ(Globals::NextScene, getSceneIndexByName(RunnerEffects::StartScene));
    EXPECT_FLOAT_EQ(theme.finishDistance(), RunnerEffects::FinishClimb);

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
    for (const char* key : {"original", RunnerEffects::ThemeKey}) {
        news.ids.clear();
        toTheStart();
        lineReached();
        suit(key);
        EXPECT_EQ(theme.race(), Race::Idle) << key;
        EXPECT_EQ(news.ids.back(), Msg_Race_Stop) << key;
        theme.moveWithOffset(10000.0f);
        EXPECT_EQ(theme.race(), Race::Idle) << "no new count without the key";
    }
    news.ids.clear();
    suit("original");
    EXPECT_TRUE(news.ids.empty()) << "an idle race has nothing to stop";
}

TEST_F(RunnerEffectsTest, ACourseJumpedPastMovesTheRaceOnOnceItHasGoneBelowTheScreen)
{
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
        theme.moveWithOffset(5.0f);
        EXPECT_EQ(theme.race(), scheduled) << "the course has not come yet";
        const EntityId left = c.finish ? createFinishCheckeredPlatform() : createStartCheckeredPlatform();
        const EntityId right
            = c.finish ? createCheckeredPlatformWithFinishText() : createStaticPlatformWithRunnerAI();
        theme.moveWithOffset(5.0f);
        Entity::destroy(left);
        theme.moveWithOffset(5.0f);
        EXPECT_EQ(theme.race(), scheduled) << "one checkered platform is still to pass";
        Entity::destroy(right);
        theme.moveWithOffset(5.0f);
        EXPECT_EQ(theme.race(), Race::CountingToStart);
        ASSERT_FALSE(news.ids.empty());
        EXPECT_EQ(news.ids.back(), c.told);
        suit("original");
    }
}

} // namespace
} // namespace kz2
