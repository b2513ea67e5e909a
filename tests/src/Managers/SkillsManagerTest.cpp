/*
 * Checks how SkillsManager turns completed tasks into a player rank and announces the rank text
 * through the notification center. The tests load ranks from records or from the game's file, send
 * task completions and compare all texts heard so far. The tests never register the manager, so it
 * has to be created after SetUp has put the test's center in place.
 */
#include "Managers/SkillsManager.h"

#include "../BuiltContent.h"
#include "Core/GameEvent.h"
#include "Core/NotificationCenter.h"
#include "Platform/PlatformMessages.h"

#include <gtest/gtest.h>

namespace kz2 {
namespace {

using Texts = std::vector<std::string>;

class RankTexts : public MessageHandler {
public:
    void handleMessage(Message& message) override
    {
        // The type alone is not enough, as the same payload also carries other ids, such as
        // Msg_Set_PlayerName.
        if (const auto* rank = message.as<MsgPlatformText>();
            rank != nullptr && message.id == Msg_Set_Rank_Text) {
            texts.push_back(rank->text);
        }
    }
    Texts texts;
};

// Builds one record in the shape loadFromRecords takes. An empty task list makes a rank that is
// reached at once.
eng::ValueMap rank(int level, const char* text, Texts tasks)
{
    eng::ValueVector list(tasks.begin(), tasks.end());
    return {{"level", level}, {"alternateName", text}, {"tasks", list}};
}

class SkillsManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        previous = getGlobalNotificationCenter();
        setGlobalNotificationCenter(&center);
        center.registerHandler(&heard);
    }
    void TearDown() override { setGlobalNotificationCenter(previous); }
    static void complete(const char* id)
    {
        MsgGameEventMessage completed(GameEventCode::TaskCompleted, id);
        sendMessage(completed);
    }

    NotificationCenter center;
    NotificationCenter* previous = nullptr;
    RankTexts heard;
};

TEST_F(SkillsManagerTest, TheRankIsTheHighestLevelWhoseTasksAreAllDoneAndNeverFalls)
{
    SkillsManager skills;
    skills.loadFromRecords({{"first", rank(1, "Rookie", {})}, {"second", rank(2, "Hopper", {"a", "b"})},
        {"third", rank(3, "Skylark", {"c"})}});
    EXPECT_EQ(skills.getPlayerRankLevel(), 1);
    EXPECT_EQ(heard.texts, Texts {"Rookie"});

    complete("nobody.lists.this");
    EXPECT_EQ(heard.texts.size(), 1u);
    // Ranks need not be reached in order: "c" alone completes level 3 while level 2 still lacks
    // "a" and "b".
    complete("c");
    EXPECT_EQ(heard.texts, (Texts {"Rookie", "Skylark"}));
    complete("a");
    complete("b");
    EXPECT_EQ(skills.getPlayerRankLevel(), 3) << "a lower rank reached later changes nothing";
    EXPECT_EQ(heard.texts.size(), 2u);

    // Loading a game scene announces the current rank again, which makes the third text.
    Message loaded(Msg_Game_Scene_Loaded);
    sendMessage(loaded);
    EXPECT_EQ(heard.texts.back(), "Skylark");
    // Another event, or a completion handed in without a text, strikes nothing.
    MsgGameEventMessage spring(GameEventCode::JumpSpring, "c");
    // Carries the id of a listed task but another event code, so it must not count as a
    // completion.
    skills.handleMessage(spring);
    EXPECT_EQ(heard.texts.size(), 3u);
}

TEST_F(SkillsManagerTest, WithoutAReachedRankTheTextIsEmpty)
{
    SkillsManager skills;
    skills.loadFromRecords(
        {{"first", rank(1, "Rookie", {"a"})}, {"nolevel", {{"tasks", eng::ValueVector {"b"}}}}});
    EXPECT_EQ(skills.getPlayerRankLevel(), 0);
    EXPECT_EQ(skills.getPlayerRank(), "");
    ASSERT_TRUE(skills.getRanks().contains(0)) << "a rank without a level counts as level 0";
    // With no alternateName in the record, the rank is named by its key.
    EXPECT_EQ(skills.getRanks().at(0).name, "nolevel");
    // An empty text is still announced when no rank is reached.
    EXPECT_EQ(heard.texts, Texts {""});
}

TEST_F(SkillsManagerTest, TheGameRanksFileLoads)
{
    const test::ContentSearchPath content;
    if (!content.found()) {
        GTEST_SKIP() << "the built content is needed";
    }
    SkillsManager skills;
    skills.loadData();
    EXPECT_EQ(skills.getRanks().size(), 4u);
    EXPECT_EQ(skills.getPlayerRank(), "Rookie");
    complete("mission_breaks");
    complete("achievement_breaker");
    // Two completions add just one text, so a completion that leaves the rank as it was announces
    // nothing.
    EXPECT_EQ(heard.texts, (Texts {"Rookie", "Crumbler"}));
}

} // namespace
} // namespace kz2
