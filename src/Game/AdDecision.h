#pragma once

#include <cstdint>
#include <string>

namespace kz2 {

// How often interstitial ads may come, as the remote advertising configuration sets it.
struct AdSchedule {
    std::int32_t firstDelay = 1; // seconds of total play before the first ad ever
    std::int32_t firstSkip = 3; // runs in total that must be exceeded before the first ad ever
    std::int32_t startDelay = 1; // seconds since the seance began
    std::int32_t startSkip = 1; // runs in the seance that must be exceeded
    std::int32_t delay = 1; // seconds since the last ad
    std::int32_t skip = 0; // runs since the last ad that must be exceeded
    std::int32_t maxPerSession = 1000; // ads a seance

    bool operator==(const AdSchedule&) const = default;
};

// Where the player stands: the ad bookkeeping and the play counters.
struct AdCounters {
    bool adsEnabled = false;
    bool adEverPresented = false;
    bool adShownThisSeance = false;
    std::int32_t adsThisSeance = 0;
    std::int32_t runsSinceLastAd = 0;
    std::int32_t runsThisSeance = 0;
    std::int32_t runsInTotal = 0;
    double secondsThisSeance = 0.0;
    double secondsSinceLastAd = 0.0;
    double totalPlaySeconds = 0.0;
};

// Whether an ad is due after this run; `why` names the counter that said no, or the rule that said yes.
bool isAdDue(const AdSchedule& schedule, const AdCounters& counters, std::string* why = nullptr);

} // namespace kz2
