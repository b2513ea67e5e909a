/*
 * Answers whether an ad is due by going down a ladder of rules, where the first one that applies
 * decides. The off switch and the seance's limit come first, then the rules for the first ad ever,
 * then those for the start of a seance, and last the spacing between ads. Run counters must exceed
 * their targets, while times need only reach them.
 */
#include "Game/AdDecision.h"

#include <fmt/format.h>

namespace kz2 {
namespace {

// Lets a rule give its verdict and its reason in one return; a caller that passes no `why` gets
// the verdict alone.
bool answer(bool due, std::string* why, std::string text)
{
    if (why) {
        *why = std::move(text);
    }
    return due;
}

} // namespace

bool isAdDue(const AdSchedule& schedule, const AdCounters& counters, std::string* why)
{
    if (!counters.adsEnabled) {
        return answer(false, why, "[AD] Ads disabled");
    }
    // A limit of 1 refuses the second ad of the seance, and a limit of 0 refuses them all.
    if (counters.adsThisSeance >= schedule.maxPerSession) {
        return answer(false, why,
            fmt::format("[AD] Maximum per session achieved: counter: {} target {}", counters.adsThisSeance,
                schedule.maxPerSession));
    }
    // This branch returns in every case, so the seance rules below wait until a first ad has been
    // presented. With a skip of 3, the third run is refused and the fourth goes on to the time
    // check.
    if (!counters.adEverPresented) {
        if (counters.runsInTotal <= schedule.firstSkip) {
            return answer(false, why,
                fmt::format("[AD] First session mode Skipping: counter: {} skip target: {}",
                    counters.runsInTotal, schedule.firstSkip));
        }
        if (counters.totalPlaySeconds < schedule.firstDelay) {
            return answer(false, why,
                fmt::format("[AD] First session mode Skipping: timer: {} timer target: {}",
                    static_cast<int>(counters.totalPlaySeconds), schedule.firstDelay));
        }
        return answer(true, why, "[AD] Should be shown");
    }
    if (counters.runsThisSeance <= schedule.startSkip) {
        return answer(false, why,
            fmt::format("[AD] Start mode Skipping: counter: {} skip target: {}", counters.runsThisSeance,
                schedule.startSkip));
    }
    if (counters.secondsThisSeance < schedule.startDelay) {
        return answer(false, why,
            fmt::format("[AD] Start mode Skipping: timer: {} timer target: {}",
                static_cast<int>(counters.secondsThisSeance), schedule.startDelay));
    }
    // The seance's first ad is not measured against the previous one, which may have come moments
    // before in an earlier seance.
    if (!counters.adShownThisSeance) {
        return answer(true, why, "[AD] Start mode should be shown");
    }
    // A skip of 0 still asks for one finished run since the last ad; a skip of 2 asks for three.
    if (counters.runsSinceLastAd <= schedule.skip) {
        return answer(false, why,
            fmt::format(
                "[AD] Skipping: counter: {} skip target: {}", counters.runsSinceLastAd, schedule.skip));
    }
    if (counters.secondsSinceLastAd < schedule.delay) {
        return answer(false, why,
            fmt::format("[AD] Skipping: timer: {} timer target: {}",
                static_cast<int>(counters.secondsSinceLastAd), schedule.delay));
    }
    return answer(true, why, "[AD] Should be shown");
}

} // namespace kz2
