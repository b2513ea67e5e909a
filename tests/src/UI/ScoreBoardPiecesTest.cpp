/*
 * Checks the word and number rules behind the score board: invented player names, the odds of
 * labels by the number of runs, and the countdown text of an ad. Most tests go through a table of
 * inputs and expected results, while the generator test draws names from a seeded generator.
 */
#include "Components/Player/AINameGenerator.h"
#include "Core/Globals.h"
#include "UI/HighScoresVisualManager.h"
#include "UI/LoadingAdsTextComponent.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kz2 {
namespace {

TEST(NameGenerator, GoesThroughEveryFirstWordBeforeRepeatingAndJoinsWordsOnce)
{
    // A fixed seed makes the draws the same in each run, so a failure can be repeated.
    Globals::Randomizer.reset(std::uint64_t {2024});
    AINameGenerator generator;
    std::vector<std::string> firsts;
    for (std::size_t i = 0; i < AINameGenerator::firstWords().size(); ++i) {
        const std::string name = generator.generateName();
        firsts.push_back(generator.getFirstWord());
        EXPECT_EQ(name,
            joinNameWords(generator.getFirstWord(), {generator.getMiddleWord()}, generator.getLastWord()));
    }
    std::vector<std::string> all = AINameGenerator::firstWords();
    // The order of the draws is random. Sorting both lists leaves it out, and equality then shows
    // that no entry was missed or drawn twice.
    std::ranges::sort(all);
    std::ranges::sort(firsts);
    EXPECT_EQ(firsts, all) << "each entry of the first list once";
    generator.generateName(); // the 70th may repeat any entry
}

TEST(NameGenerator, JoinsTheWordsSkippingOnesAlreadyThere)
{
    struct Case {
        const char *first, *middle, *last, *name;
    };
    // A word equal to one already used is left out: "tro", "tro", "we" gives "trowe". An empty
    // word adds nothing.
    const Case cases[] = {
        {"abu", "ne", "2k", "abune2k"},
        {"tro", "tro", "we", "trowe"},
        {"", "ne", "", "ne"},
        {"ge", "ne", "ge", "gene"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(joinNameWords(c.first, {c.middle}, c.last), c.name);
    }
}

TEST(ScoreLabelOdds, FollowTheNumberOfRuns)
{
    struct Case {
        std::int32_t runs, most, chance, online;
    };
    // As runs grow, the first two results fall or stay while the online one rises, and all three
    // are level from 600 on.
    const Case cases[] = {
        {0, 7, 4, 20},
        {50, 6, 4, 22},
        {100, 4, 3, 24},
        {350, 3, 2, 34},
        {600, 2, 1, 40},
        {100000, 2, 1, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.runs);
        EXPECT_EQ(getMaxAvailableLabels(c.runs), c.most);
        EXPECT_EQ(getLabelProbability(c.runs), c.chance);
        EXPECT_EQ(getOnlineLabelProbability(c.runs), c.online);
    }
}

TEST(AdCountdownText, PutsInTheNumberAndNeverReadsTheTextAsAFormat)
{
    struct Case {
        const char* text;
        std::int32_t seconds;
        const char* shown;
    };
    // The first %d or %i takes the number and a later one stays as text. "%%" before it becomes
    // "%", and other signs such as %s or %n pass through unread.
    const Case cases[] = {
        {"ad in %d s", 5, "ad in 5 s"},
        {"%i", -2, "-2"},
        {"100%% in %d, then %d", 3, "100% in 3, then %d"},
        {"%s%n%x %d", 1, "%s%n%x 1"},
        {"no number", 9, "no number"},
        {"ends in %", 1, "ends in %"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(substituteOneNumber(c.text, c.seconds), c.shown);
    }
}

} // namespace
} // namespace kz2
