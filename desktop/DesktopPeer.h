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

// Breaks text into lines of at most `columns` characters at spaces, keeping its own line breaks; a
// word longer than a line stands alone. The message box does not wrap, and a long line would run off
// a small window and the screen.
std::string wrapAlertText(std::string_view text, std::size_t columns);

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
    using AlertPresenter = std::function<AlertChoice(const AlertRequest&)>;

    DesktopPeer(Config config, eng::Scheduler& scheduler, AlertPresenter presenter);

    void exchange(PlatformCall& call) override;

    // A message box over the window, or none when there is no display.
    static AlertChoice showAlertBox(const AlertRequest& request);

private:
    void answer(PlatformCall& call);
    void sendNextFrame(std::int32_t id, const PlatformCall* wrapped);
    void showAlert(const PlatformParams& params);

    Config _config;
    eng::Scheduler& _scheduler;
    AlertPresenter _presenter;
    std::vector<std::int32_t> _ownInFlight; // ids that the peer is sending now
    bool _adsInitialised = false;
};

// The version code that goes with a version text: 1.4.2 gives 10402.
std::int32_t versionCodeOf(std::string_view versionName);

} // namespace kz2::desktop
