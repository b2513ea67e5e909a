#pragma once

#include "Core/MessageHandler.h"
#include "Managers/RemoteConfiguration.h"

#include <cstdint>
#include <limits>
#include <string>

namespace eng {
class HttpClient;
class HttpResponse;
} // namespace eng

namespace kz2 {

// The numbers that decide how often interstitial ads come: kept in the settings file, refreshed from
// the game's server at start-up and after long spells in the background, and the answer whether
// this build is the ads' test version. With no server set the stored values, or the built-in set,
// stand and nothing is sent.
class ConfigurationManager : public MessageHandler {
public:
    enum class RequestState : std::int32_t { None = 0, Sent = 2, Applied = 4, Failed = 6 };

    static constexpr const char* Page = "config.php";
    static constexpr const char* Query = "?d=a";
    static constexpr double RefreshSeconds = 1800.0; // after the last applied document

    static ConfigurationManager& getInstance();

    // `Msg_Request_Test_Version`: answered with `Msg_Process_Ads_Initialization` from the main-thread
    // queue, after the reply when a request is in flight.
    void handleMessage(Message& message) override;
    // Reads the stored values, falling back to the built-in set when any is missing or negative,
    // and sends the first request.
    void loadData();
    void acquireRemoteData();
    void acquireRemoteDataIfNeeded();
    void onHttpGetConfigRequestCompleted(eng::HttpClient* client, eng::HttpResponse* response);
    // Applies a document's text and stores the values; a text that is no document changes nothing.
    void processConfigData(const std::string& text);
    void synchronizeConfig();
    // Queues the step that follows every request: the client's time-outs back, and the answer to a
    // waiting test-version question.
    void processPostRequestResult();
    void resetDownloadInterval();

    const AdSchedule& getAdSchedule() const { return _values.schedule; }
    std::int32_t getTestVersion() const { return _values.testVersion; }
    RequestState getRequestState() const { return _requestState; }
    double getLastDownloadTime() const { return _lastDownloadTime; }

private:
    ConfigurationManager() = default;
    void postRequestStep();
    void fail();

    double _lastDownloadTime = 0.0; // seconds of the game's clock
    RequestState _requestState = RequestState::None;
    bool _testVersionPending = false;
    int _savedConnectTimeout = DefaultConnectTimeoutSeconds;
    int _savedReadTimeout = DefaultReadTimeoutSeconds;
    AdConfiguration _values {{0, 0, 0, 0, 0, 0, std::numeric_limits<std::int32_t>::max()}, 0};

    static constexpr int DefaultConnectTimeoutSeconds = 30;
    static constexpr int DefaultReadTimeoutSeconds = 60;
};

} // namespace kz2
