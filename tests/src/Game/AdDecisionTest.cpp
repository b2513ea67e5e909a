/*
 * Drives isAdDue through a table of cases that each start from one returning player and change a
 * few counters. Both the answer and the log text are compared, because several rules answer no and
 * just the text tells which one spoke.
 */
#include "Game/AdDecision.h"

#include <gtest/gtest.h>

namespace kz2 {
namespace {

// The baseline is itself refused: 2 runs since the last ad do not exceed the skip of 2. A case
// that should get past that rule has to raise the counter.
AdCounters returningPlayer()
{
    AdCounters counters;
    counters.adsEnabled = true;
    counters.adEverPresented = true;
    counters.adShownThisSeance = true;
    counters.runsThisSeance = 5;
    counters.secondsThisSeance = 600.0;
    counters.runsSinceLastAd = 2;
    counters.secondsSinceLastAd = 120.0;
    return counters;
}

TEST(AdDecisionTest, EachRuleSaysNoOnItsOwnCounter)
{
    // Just these two limits are set; the other targets in the expected logs come from the
    // schedule's defaults.
    AdSchedule schedule;
    schedule.skip = 2;
    schedule.delay = 60;
    struct Case {
        const char* what;
        void (*change)(AdCounters&);
        bool due;
        const char* log;
    };
    const Case cases[] = {
        {"a returning player after enough runs and time", [](AdCounters&) {}, false,
            "[AD] Skipping: counter: 2 skip target: 2"},
        {"one more run", [](AdCounters& c) { c.runsSinceLastAd = 3; }, true, "[AD] Should be shown"},
        {"too soon after the last ad",
            [](AdCounters& c) {
                // Three runs pass the run rule, which leaves the timer, 59 against 60, to refuse.
                c.runsSinceLastAd = 3;
                c.secondsSinceLastAd = 59.0;
            },
            false, "[AD] Skipping: timer: 59 timer target: 60"},
        {"the first ad of a seance", [](AdCounters& c) { c.adShownThisSeance = false; }, true,
            "[AD] Start mode should be shown"},
        {"too few runs this seance", [](AdCounters& c) { c.runsThisSeance = 1; }, false,
            "[AD] Start mode Skipping: counter: 1 skip target: 1"},
        {"the seance just began", [](AdCounters& c) { c.secondsThisSeance = 0.0; }, false,
            "[AD] Start mode Skipping: timer: 0 timer target: 1"},
        {"the session's maximum", [](AdCounters& c) { c.adsThisSeance = 1000; }, false,
            "[AD] Maximum per session achieved: counter: 1000 target 1000"},
        {"ads off", [](AdCounters& c) { c.adsEnabled = false; }, false, "[AD] Ads disabled"},
        {"never an ad, three runs",
            [](AdCounters& c) {
                // With no ad ever presented the total of runs decides: 3 is refused against a
                // target of 3, and 4 passes.
                c.adEverPresented = false;
                c.runsInTotal = 3;
            },
            false, "[AD] First session mode Skipping: counter: 3 skip target: 3"},
        {"never an ad, four runs",
            [](AdCounters& c) {
                c.adEverPresented = false;
                c.runsInTotal = 4;
                c.totalPlaySeconds = 1.0;
            },
            true, "[AD] Should be shown"},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case keeps one change from leaking into the next.
        AdCounters counters = returningPlayer();
        c.change(counters);
        std::string why;
        EXPECT_EQ(isAdDue(schedule, counters, &why), c.due) << c.what;
        EXPECT_EQ(why, c.log) << c.what;
    }
}

} // namespace
} // namespace kz2
