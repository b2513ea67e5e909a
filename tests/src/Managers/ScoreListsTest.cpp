/*
 * Checks the functions that keep the local score lists, working on plain values in memory. Best
 * lists are ordered by score and recent lists by age, both holding ten entries, and toStored and
 * readStored carry a map of level to list into stored values and back. The helpers build lists
 * from bare scores and reduce them to scores again, so an expected order can be written as
 * numbers.
 */
#include "Managers/ScoreLists.h"

#include <gtest/gtest.h>

namespace kz2 {
namespace {

using namespace scorelists;

// Keeps the scores in the order given, so a caller wanting a best list must pass them from high to
// low. All entries share one name, which lets a test pick out an entry called "new".
std::vector<Local10HighScore> listOf(std::initializer_list<std::int32_t> scores)
{
    std::vector<Local10HighScore> list;
    for (std::int32_t score : scores) {
        list.push_back({"p", score, "2024/01/01"});
    }
    return list;
}

// Names and dates are lost here, so lists that differ only in which equal score came first compare
// the same.
std::vector<std::int32_t> scoresOf(const std::vector<Local10HighScore>& list)
{
    std::vector<std::int32_t> scores;
    for (const auto& entry : list) {
        scores.push_back(entry.score);
    }
    return scores;
}

TEST(ScoreLists, LevelsFiveAndTenTradePlaces)
{
    // The swap goes both ways, 5 to 10 and 10 to 5; other levels, 0 among them, pass through.
    const std::pair<std::int32_t, std::int32_t> cases[]
        = {{1, 1}, {4, 4}, {5, 10}, {10, 5}, {11, 11}, {0, 0}};
    for (const auto& [player, scores] : cases) {
        EXPECT_EQ(scoreLevelOf(player), scores) << player;
    }
}

TEST(ScoreLists, ANewScoreRanksAboveEqualOnesAndAFullListKeepsTen)
{
    struct Case {
        std::vector<Local10HighScore> before;
        std::int32_t score;
        bool placed;
        std::vector<std::int32_t> after;
    };
    // On a full list, 10 ties with the last entry and is placed although the scores look
    // unchanged, 5 is below the last and is turned away, and 95 goes in second and pushes the 10
    // out.
    const Case cases[] = {
        {{}, 7, true, {7}},
        {listOf({50, 40}), 30, true, {50, 40, 30}},
        {listOf({50, 40, 40}), 40, true, {50, 40, 40, 40}},
        {listOf({100, 90, 80, 70, 60, 50, 40, 30, 20, 10}), 10, true,
            {100, 90, 80, 70, 60, 50, 40, 30, 20, 10}},
        {listOf({100, 90, 80, 70, 60, 50, 40, 30, 20, 10}), 5, false,
            {100, 90, 80, 70, 60, 50, 40, 30, 20, 10}},
        {listOf({100, 90, 80, 70, 60, 50, 40, 30, 20, 10}), 95, true,
            {100, 95, 90, 80, 70, 60, 50, 40, 30, 20}},
    };
    for (const Case& c : cases) {
        // placeInBest changes the list it is given, so each case works on a copy.
        auto list = c.before;
        const Local10HighScore entry {"new", c.score, "2024/03/07"};
        EXPECT_EQ(placeInBest(list, entry), c.placed) << c.score;
        EXPECT_EQ(scoresOf(list), c.after) << c.score;
    }
    // The new equal score is the second of 50, 40, 40; the new 10 replaces the old one at the end.
    auto equal = listOf({50, 40, 40});
    placeInBest(equal, {"new", 40, "d"});
    EXPECT_EQ(equal[1].name, "new");
    auto full = listOf({100, 90, 80, 70, 60, 50, 40, 30, 20, 10});
    placeInBest(full, {"new", 10, "d"});
    EXPECT_EQ(full.back().name, "new");
}

TEST(ScoreLists, RecentListsKeepTheNewestTen)
{
    // The newest entry is at the front: 10 goes in there and the 0 at the end drops out.
    auto recent = listOf({9, 8, 7, 6, 5, 4, 3, 2, 1, 0});
    pushRecent(recent, {"new", 10, "d"});
    EXPECT_EQ(scoresOf(recent), (std::vector<std::int32_t> {10, 9, 8, 7, 6, 5, 4, 3, 2, 1}));
}

TEST(ScoreLists, StoredListsRoundTripAndIncompleteEntriesAreLeftOut)
{
    const ScoreLists lists {{1, listOf({30, 20})}, {12, listOf({5})}};
    EXPECT_EQ(readStored(eng::Value(toStored(lists))), lists);

    // Only the first entry has a name, an integer score and a date. The others lack a score, lack
    // a name, hold the score as text, or are no record at all.
    eng::ValueVector entries {eng::ValueMap {{"name", "ok"}, {"score", 40}, {"date", "2024/03/07"}},
        eng::ValueMap {{"name", "no score"}, {"date", "2024/03/07"}},
        eng::ValueMap {{"score", 10}, {"date", "d"}},
        eng::ValueMap {{"name", "text score"}, {"score", "12"}, {"date", "d"}}, eng::Value("not a record")};
    // Levels are stored as text keys. A negative key, a key that is no number and a value that is
    // no list are each skipped, so level 3 alone comes back.
    const eng::ValueMap stored {{"3", entries}, {"-1", entries}, {"x", entries}, {"4", eng::Value(7)}};
    const ScoreLists read = readStored(eng::Value(stored));
    ASSERT_EQ(read.size(), 1u);
    ASSERT_EQ(read.at(3).size(), 1u);
    EXPECT_EQ(read.at(3).front(), (Local10HighScore {"ok", 40, "2024/03/07"}));
    EXPECT_TRUE(readStored(eng::Value("not a map")).empty());
}

TEST(ScoreLists, DatesAreTheLocalCalendarDay)
{
    // Years count from 1900 and months from 0, so 2 is March. With -1 mktime works out daylight
    // saving itself, and noon keeps the time well away from either midnight. Both conversions use
    // the local zone, so the result holds in any zone.
    std::tm day {};
    day.tm_year = 2024 - 1900;
    day.tm_mon = 2;
    day.tm_mday = 7;
    day.tm_hour = 12;
    day.tm_isdst = -1;
    EXPECT_EQ(dateText(std::mktime(&day)), "2024/03/07");
}

} // namespace
} // namespace kz2
