#pragma once

#include "Game/AdDecision.h"

namespace kz2 {

// The numbers that decide how often interstitial ads come, kept in the settings file. This build
// has no configuration server: the stored values, or the built-in set, stand.
class ConfigurationManager {
public:
    static ConfigurationManager& getInstance();

    void loadData();
    void acquireRemoteDataIfNeeded() { }
    const AdSchedule& getAdSchedule() const { return _schedule; }

private:
    AdSchedule _schedule;
};

} // namespace kz2
