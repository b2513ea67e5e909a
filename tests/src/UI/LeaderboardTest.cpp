/*
 * Checks two displays of global scores: the leaderboard list, whose rows are built a few at a time
 * as frames run, and the marker labels placed at the height of their scores during play. The
 * Leaderboard fixture works on the one list held by the ScoresManager singleton, so a test fills
 * it, runs frames until the fill ends and hands it back in TearDown. The ScoreMarkers fixture owns
 * its manager, talks to it by messages and answers the broadcasts it sends. Both displays are also
 * fed long lists with broken names and extreme numbers.
 */
#include "ScoreTestSupport.h"

#include "../../engine/TextHeights.h"

#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/GameSceneMode.h"
#include "EngineExt/NodeHelpers.h"
#include "EngineExt/SmoothListView.h"
#include "UI/HighScoresVisualManager.h"
#include "UI/LeaderboardList.h"
#include "Utils/SceneQueries.h"
#include "Widgets/Text.h"

#include <climits>
#include <cmath>

namespace kz2 {
namespace {

using test::ScoreTest;

// 396 / 640 is about 0.619 pixels a point, so letters need to be about 12.9 points high to reach
// the 8 pixels of SmallestLetters.
constexpr float SmallestWindowPixels = 396.0f / 640.0f; // a point, in the narrowest window the host opens
constexpr float SmallestLetters = 8.0f; // pixels that the shortest letters of any text reach there

// Takes the rank first, though the struct keeps it fourth, after the name, the score and a field
// left at 0. A rank of 0 with an empty name serves as the gap between two ranks in the dot row
// test.
GlobalHighScore entry(std::int32_t rank, std::string name, std::int32_t score, bool own = false)
{
    return {std::move(name), score, 0, rank, "1/1/2019", own};
}

// Gives ranks without gaps and falling scores. ranked(3) is rank 1 "p0" with 1000, rank 2 "p1"
// with 999 and rank 3 "p2" with 998.
std::vector<GlobalHighScore> ranked(std::size_t count)
{
    std::vector<GlobalHighScore> scores;
    for (std::size_t i = 0; i < count; ++i) {
        scores.push_back(
            entry(static_cast<std::int32_t>(i + 1), "p" + std::to_string(i), 1000 - static_cast<int>(i)));
    }
    return scores;
}

class Leaderboard : public ScoreTest {
protected:
    void SetUp() override
    {
        ScoreTest::SetUp();
        board = createSceneLeaderboard();
        stage()->addChild(nodeOf(board));
        addToScene(board);
        list().addScoresSliderElement();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use
        // getList() without checking it again.
        ASSERT_NE(list().getList(), nullptr);
    }
    // The list belongs to a singleton that lives on after the test, so the list and the name
    // entity are let go before the base fixture takes the scene down.
    void TearDown() override
    {
        list().releaseList();
        list().removeScoreName();
        ScoreTest::TearDown();
    }
    static LeaderboardList& list() { return ScoresManager::getInstance().getLeaderboard(); }
    // Runs one pass of the engine's main loop, and with it the scheduler that carries the fill
    // forward. Calling stepActions does not replace it for filling.
    static void frame() { eng::Director::getInstance()->mainLoop(testing::ReferenceFrame); }
    // Counts the list's items, which include one opening item ahead of the score rows.
    static std::size_t rows() { return list().getList()->getItems().size(); }
    // Runs frames until the fill ends, at most `limit` of them; the frames it took.
    static int fillFrames(int limit)
    {
        int frames = 0;
        // A result equal to the limit can mean that the fill has just ended or that it is still
        // going, so isFilling() has to be asked to tell them apart.
        while (list().isFilling() && frames < limit) {
            frame();
            ++frames;
        }
        return frames;
    }

    EntityId board;
};

TEST_F(Leaderboard, TwelveEntriesAreBuiltFiveAFrameAndTheOwnRowBecomesTheEditableName)
{
    std::vector<GlobalHighScore> scores = ranked(12);
    // The own entry is seventh, index 6 in the scores. With the opening item before it, its row is
    // item 7, which getOwnRowIndex() reports below.
    scores[6].own = true;
    scores[6].name = "from the server";
    list().fillGlobalScoresToLeaderboard(scores, "Ann");
    const std::size_t opening = 1;
    EXPECT_EQ(rows(), opening);
    // The fill's first step comes with the next frame that the scheduler runs it in.
    for (int i = 0; i < 3 && rows() == opening; ++i) {
        frame();
    }
    // Counted with the opening item, the list grows from 1 to 6, 11 and 13: five rows, five rows,
    // then the two that remain.
    EXPECT_EQ(rows(), opening + 5);
    frame();
    EXPECT_EQ(rows(), opening + 10);
    frame();
    EXPECT_EQ(rows(), opening + 12);
    EXPECT_FALSE(list().isFilling());
    EXPECT_EQ(list().getOwnRowIndex(), 7);
    // Every row's rank, name and score read in the narrowest window, wherever the list has scrolled.
    const eng::Rect anywhere {-1e6f, -1e6f, 2e6f, 2e6f};
    const auto small = eng::test::smallTexts(stage(), anywhere, SmallestWindowPixels, SmallestLetters);
    EXPECT_TRUE(small.empty()) << eng::test::describe(small);
    const EntityId name = list().getScoreNameEntity();
    ASSERT_TRUE(Entity::isValid(name));
    auto* text = dynamic_cast<eng::ui::Text*>(nodeOf(name));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getString(), "Ann") << "the own row shows the player's name";
    EXPECT_NE(Entity::getComponent<SceneScoreNameEditComponent>(name), nullptr);

    // The name is one character of three UTF-8 bytes. Editing has to reach the row's text at once
    // and change its font to one that can draw it.
    ScoresManager::getInstance().updateEditedPlayerName("\xE5\x90\x8D");
    EXPECT_EQ(text->getString(), "\xE5\x90\x8D");
    EXPECT_EQ(text->getFontName(), "sans-serif");

    // Once the board is shown the name can no longer be edited: its entity ends, while its text
    // node remains a child of the row.
    Message shown(Msg_Leaderboard_Shown);
    sendMessage(shown);
    EXPECT_FALSE(Entity::isValid(list().getScoreNameEntity()));
    EXPECT_NE(text->getParent(), nullptr) << "the name stays in its row";
}

TEST_F(Leaderboard, AGapBetweenRanksShowsThreeDotRowsUnderATallerRow)
{
    // The entry with rank 0 is the gap. The items are then the opening one, ranks 9 and 10, three
    // dot rows at 3 to 5, and rank 57 at 6.
    const std::vector<GlobalHighScore> scores {
        entry(9, "a", 900), entry(10, "b", 800), entry(0, "", 0), entry(57, "c", 100)};
    list().fillGlobalScoresToLeaderboard(scores, "Ann");
    fillFrames(10);
    const std::vector<eng::ui::Widget*> items = list().getList()->getItems();
    ASSERT_EQ(items.size(), 1u + 2 + 3 + 1);
    EXPECT_FLOAT_EQ(items[2]->getContentSize().height, 70) << "the row of rank 10";
    for (int dot = 3; dot < 6; ++dot) {
        EXPECT_FLOAT_EQ(items[dot]->getContentSize().height, 47);
    }
    EXPECT_FLOAT_EQ(items[6]->getContentSize().height, 70) << "first row after a gap: 20 + 50";
}

TEST_F(Leaderboard, ALongNameIsCutToItsRowAndAShortOneStaysWhole)
{
    list().fillGlobalScoresToLeaderboard(
        {entry(1, std::string(5000, 'w'), 900), entry(2, "bob", 800)}, "Ann");
    fillFrames(10);
    const std::vector<eng::ui::Widget*> items = list().getList()->getItems();
    ASSERT_EQ(items.size(), 3u);
    const auto text = [&](std::size_t row, const char* name) {
        // Rows use the same node names, so the search starts from one row and not from the whole
        // list.
        auto* found = dynamic_cast<eng::ui::Text*>(findFirstNodeWithName(name, items[row]));
        EXPECT_NE(found, nullptr) << name;
        return found;
    };
    // The content size leaves out the node's own scale, so it is multiplied in. The absolute value
    // keeps a mirrored text from counting as negative width.
    const auto width = [](const eng::ui::Text* shown) {
        return shown->getContentSize().width * std::abs(shown->getScaleX());
    };
    const std::string cut = text(1, "TextName")->getString();
    EXPECT_EQ(cut.rfind("www", 0), 0u);
    EXPECT_TRUE(cut.ends_with("..."));
    // Rank, cut name and score together must leave at least 10 points of the list's width free,
    // however long the name was.
    EXPECT_LE(width(text(1, "TextIndex")) + width(text(1, "TextName")) + width(text(1, "TextScore")),
        list().getList()->getContentSize().width - 10);
    EXPECT_EQ(text(2, "TextName")->getString(), "bob");
}

TEST_F(Leaderboard, ATabSwitchSlidesEveryRowOffTheListsSide)
{
    list().fillGlobalScoresToLeaderboard(ranked(3), "Ann");
    fillFrames(10);
    const float before = list().getList()->getItems().back()->getPositionX();
    list().slideRowsOut();
    stepActions(0.5f);
    // Rows leave towards the side on which the list stands: to the right if the list is in the
    // right half of the window, otherwise to the left, by 640 points.
    const float side
        = list().getList()->getPositionX() > eng::Director::getInstance()->getWinSize().width / 2 ? 1 : -1;
    EXPECT_FLOAT_EQ(list().getList()->getItems().back()->getPositionX(), before + side * 640);
}

TEST_F(Leaderboard, HostileListsAreBuiltInBoundedFramesWithoutTrouble)
{
    std::vector<GlobalHighScore> hostile;
    for (int i = 0; i < 2000; ++i) {
        const int kind = i % 5;
        // The five kinds are a very long name, bytes that are not valid UTF-8 and stop in mid
        // character, valid characters of three and four bytes, an empty name and a plain one.
        std::string name = kind == 0 ? std::string(4000, 'w')
            : kind == 1              ? std::string("\xFF\xFE\xC3(\xE2\x82")
            : kind == 2              ? std::string("\xF0\x9F\x98\x80 \xE2\x80\xAE")
            : kind == 3              ? std::string()
                                     : std::string("ok");
        // Ranks are either INT_MIN or close to INT_MAX, and scores alternate between both ends of
        // the range, so adding to or subtracting from them without care would overflow.
        hostile.push_back(
            entry(kind == 3 ? INT_MIN : INT_MAX - i, std::move(name), i % 2 ? INT_MIN : INT_MAX));
    }
    hostile[1999].own = true;
    list().fillGlobalScoresToLeaderboard(hostile, "Ann");
    // Five rows a frame make 400 frames for 2000 entries, and two more allow for a late first
    // step: 402.
    const int limit = 2000 / 5 + 2;
    EXPECT_LE(fillFrames(limit), limit);
    EXPECT_FALSE(list().isFilling());
    EXPECT_GE(list().getFirstVisibleIndex(), 0);
    // One ordinary scroll and one far beyond the end of the list, followed by a frame so that the
    // list has to settle at the new place.
    list().scrollByController(1);
    list().scrollByController(-1e9f);
    frame();
}

class ScoreMarkers : public ScoreTest {
protected:
    void SetUp() override
    {
        ScoreTest::SetUp();
        previousTutorials = Globals::NumStartTutorials;
        previousCoefficient = Globals::ScoreCoefficient;
        // With 0 here the player does not count as new. The test for new players raises it to
        // 1000.
        Globals::NumStartTutorials = 0;
        Globals::ScoreCoefficient = 1; // a point of height is a point of score
        Globals::MainScreenUpOffset = 0;
        Globals::StartScreenOffset = 0;
        // Stands in for the scene: a question about the game state gets the mode, and a request to
        // add an entity is carried out. The mode is read when the message comes, so a test may
        // change it after SetUp.
        broadcasts.answer = [this](Message& message) {
            if (auto* state = message.as<MsgGameState>()) {
                state->mode = mode;
            } else if (message.id == Msg_Add_Entity_To_Scene) {
                addToScene(message.as<MsgWithEntity>()->entity);
            }
        };
    }
    void TearDown() override
    {
        // The answer holds a pointer to this fixture, so it is removed before the fixture goes
        // away.
        broadcasts.answer = nullptr;
        Globals::NumStartTutorials = previousTutorials;
        Globals::ScoreCoefficient = previousCoefficient;
        ScoreTest::TearDown();
    }
    void receive(std::vector<GlobalHighScore> scores)
    {
        MsgGlobalHighScores markers(Msg_Marker_Scores_Received, std::move(scores));
        markers_.handleMessage(markers);
    }
    void scoreReaches(std::int32_t score)
    {
        MsgWithInt changed(Msg_Score_Changed, score);
        markers_.handleMessage(changed);
    }
    // Gives the heights in the order in which the labels are kept, unsorted, so the comparisons
    // also check that order.
    std::vector<float> heights() const
    {
        std::vector<float> ys;
        for (EntityId label : markers_.getPlacedLabels()) {
            ys.push_back(nodeOf(label)->getPositionY());
        }
        return ys;
    }
    static float screenHeight() { return eng::Director::getInstance()->getVisibleSize().height; }

    HighScoresVisualManager markers_;
    std::int32_t mode = static_cast<std::int32_t>(GameSceneMode::MenuStart);
    std::int32_t previousTutorials = 0;
    float previousCoefficient = 0;
};

TEST_F(ScoreMarkers, EqualScoresStackThirtyApartAndACloseScoreStandsClearOfTheLast)
{
    // The 500 of "c" lies well above 339 and keeps its own height. The next two equal scores go 30
    // higher each time, to 530 and 560.
    receive(
        {entry(0, "a", 300), entry(0, "b", 310), entry(0, "c", 500), entry(0, "d", 500), entry(0, "e", 500)});
    scoreReaches(0);
    // The second label stands on the first's carry: 310 plus 30 less a point of score.
    EXPECT_EQ(heights(), (std::vector<float> {300, 339, 500, 530, 560}));
    for (EntityId label : markers_.getPlacedLabels()) {
        EXPECT_FLOAT_EQ(
            nodeOf(label)->getPositionX(), eng::Director::getInstance()->getVisibleSize().width - 136);
    }
}

TEST_F(ScoreMarkers, ANewPlayerSeesNoMarkersAndTheFirstScreensScoresAreDropped)
{
    Globals::NumStartTutorials = 1000;
    const float top = screenHeight();
    // One score lies on the first screen, one 10 above its top and one 400 above. The first two
    // are dropped on loading, so the limit lies somewhat above the visible top.
    receive({entry(0, "a", 100), entry(0, "b", static_cast<int>(top) + 10),
        entry(0, "c", static_cast<int>(top) + 400)});
    Message loaded(Msg_Game_Scene_Loaded);
    markers_.handleMessage(loaded);
    EXPECT_TRUE(markers_.getPlacedLabels().empty());
    ASSERT_EQ(markers_.getPendingScores().size(), 1u);
    EXPECT_EQ(markers_.getPendingScores().front().name, "c");
}

TEST_F(ScoreMarkers, AListReceivedInARunDropsTheScoresPassedAndLabelsLeaveBelowTheScreen)
{
    mode = static_cast<std::int32_t>(GameSceneMode::Gameplay);
    scoreReaches(2000);
    // The run has already reached 2000, so 1500 is behind the player and gets no label, while 2100
    // is near enough to be placed.
    receive({entry(0, "gone", 1500), entry(0, "next", 2100)});
    ASSERT_EQ(markers_.getPlacedLabels().size(), 1u);
    const EntityId label = markers_.getPlacedLabels().front();
    // Nothing scrolls the label in this test, so it is put below the screen by hand. The next
    // change of score is what clears it away.
    nodeOf(label)->setPositionY(-1);
    scoreReaches(2600);
    EXPECT_TRUE(markers_.getPlacedLabels().empty());
}

TEST_F(ScoreMarkers, HostileMarkerListsNeitherCrashNorFloodTheScreen)
{
    std::vector<GlobalHighScore> hostile;
    for (int i = 0; i < 5000; ++i) {
        const int kind = i % 4;
        // Two of four names can be drawn, and one kind of those has scores near INT_MIN. That
        // makes 2500 names, and "far" is one more, so 2501 labels are the most allowed below.
        hostile.push_back(entry(0,
            kind == 0       ? std::string("\xF0\x9F\x98\x80")
                : kind == 1 ? std::string("\xFF\xFE")
                            : "x" + std::to_string(i),
            kind == 2 ? INT_MIN + i : i));
    }
    hostile.push_back(entry(0, "far", INT_MAX));
    receive(std::move(hostile));
    scoreReaches(0);
    scoreReaches(INT_MAX);
    const std::size_t placed = markers_.getPlacedLabels().size();
    EXPECT_GT(placed, 0u);
    EXPECT_LE(placed, 5001u / 2 + 1) << "undrawable names leave gaps, not labels";
    float last = -1e30f;
    for (float y : heights()) {
        // Labels keep 30 points between neighbours even where the scores are a point apart, with
        // 0.01 allowed for rounding. The very low start lets the first label pass.
        EXPECT_GE(y, last + 30 - 0.01f);
        last = y;
    }
}

} // namespace
} // namespace kz2
