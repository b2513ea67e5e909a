#pragma once

#include "Core/MessageHandler.h"
#include "Game/AdDecision.h"

#include <cstdint>

namespace kz2 {

// The numbers that decide how often interstitial ads come, kept in the settings file, and the answer
// whether this build is the ads' test version. This build has no configuration server: the stored
// values, or the built-in set, stand.
class ConfigurationManager : public MessageHandler {
public:
    static ConfigurationManager& getInstance();

    // `Msg_Request_Test_Version`: answered with `Msg_Process_Ads_Initialization` on the main thread.
    void handleMessage(Message& message) override;
    void loadData();
    void acquireRemoteDataIfNeeded() { }
    const AdSchedule& getAdSchedule() const { return _schedule; }

private:
    AdSchedule _schedule;
    std::int32_t _testVersion = 0; // the version code that runs ads in test mode
};

} // namespace kz2
