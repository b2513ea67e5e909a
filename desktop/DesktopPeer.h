#pragma once

#include "Platform/PlatformParams.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {
class Scheduler;
} // namespace eng

namespace kz2::desktop {

// An alert that the game asks the player; buttons with empty texts are not shown.
struct AlertRequest {
    std::string title;
    std::string message;
    std::string positive;
    std::string negative;
    std::string neutral;
};

enum class AlertChoice { None, Positive, Negative, Neutral };

// Told once, when the player has answered an alert.
using AlertAnswer = std::function<void(AlertChoice)>;

// The desktop's answers in place of a phone's Java part: what the device is, no ads, no notch, and
// a score network only when a server is set. What the peer sends of its own goes out on the next
// frame, never inside the broadcast that caused it, and the echo of its own messages is ignored.
class DesktopPeer : public PlatformPeer {
public:
    struct Config {
        std::string versionName;
        std::int32_t versionCode = 0;
        bool hasScoreServer = false;
        std::int32_t processorCores = 1;
    };
    // Shows an alert and answers it later, from a frame of its own: the game never waits for one.
    using AlertPresenter = std::function<void(const AlertRequest&, AlertAnswer)>;

    DesktopPeer(Config config, eng::Scheduler& scheduler, AlertPresenter presenter);

    void exchange(PlatformCall& call) override;

private:
    void answer(PlatformCall& call);
    void sendNextFrame(std::int32_t id, const PlatformCall* wrapped);
    void showAlert(const PlatformParams& params);
    void sendAlertResult(AlertChoice choice, std::int32_t dialogId);

    Config _config;
    eng::Scheduler& _scheduler;
    AlertPresenter _presenter;
    std::vector<std::int32_t> _ownInFlight; // ids that the peer is sending now
    bool _adsInitialised = false;
};

// The version code that goes with a version text: 1.4.2 gives 10402.
std::int32_t versionCodeOf(std::string_view versionName);

} // namespace kz2::desktop
