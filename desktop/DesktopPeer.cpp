/*
 * Answers the game's platform messages on a desktop. exchange passes a call to answer, which
 * writes the reply into the call's own parameters or has sendNextFrame queue a separate message.
 * During delivery the message's id stands in _ownInFlight, by which exchange recognises the echo.
 * Queued functions and alert answers keep a bare pointer to the peer, so it must outlive them.
 */
#include "DesktopPeer.h"

#include "Core/Vocabulary/MessageIds.h"
#include "Platform/PlatformMessageHandler.h"
#include "Scene/Scheduler.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace kz2::desktop {
namespace {

constexpr std::int32_t VersionPartWeight = 100; // each part of a version text is below 100
constexpr std::size_t VersionParts = 3;
constexpr std::int32_t NoAds = 0;
constexpr std::int32_t NoNotch = 0;

} // namespace

std::int32_t versionCodeOf(std::string_view versionName)
{
    std::int32_t code = 0;
    std::size_t parts = 0;
    const char* at = versionName.data();
    const char* end = at + versionName.size();
    while (parts < VersionParts) {
        std::int32_t part = 0;
        if (at < end) {
            const auto [next, error] = std::from_chars(at, end, part);
            // Anything but a dot after the number ends the reading, and the remaining parts count
            // as 0: 1.4-beta.2 gives 10400.
            at = error == std::errc() && next < end && *next == '.' ? next + 1 : end;
        }
        // The clamp keeps a large part from spilling into the one before it: 1.250.3 gives 19903.
        code = code * VersionPartWeight + std::clamp(part, 0, VersionPartWeight - 1);
        ++parts;
    }
    return code;
}

DesktopPeer::DesktopPeer(Config config, eng::Scheduler& scheduler, AlertPresenter presenter)
    : _config(std::move(config))
    , _scheduler(scheduler)
    , _presenter(std::move(presenter))
{
}

void DesktopPeer::exchange(PlatformCall& call)
{
    if (std::find(_ownInFlight.begin(), _ownInFlight.end(), call.eventId) != _ownInFlight.end()) {
        return;
    }
    answer(call);
}

void DesktopPeer::answer(PlatformCall& call)
{
    PlatformParams& params = call.params;
    switch (call.eventId) {
    case Msg_System_Configuration:
        params.set("numCpuCores", _config.processorCores);
        break;
    case Msg_Get_BuildInfo:
        params.set("versionName", _config.versionName);
        params.set("versionCode", _config.versionCode);
        break;
    case Msg_Device_Get_TopNotchHeight:
    case Msg_Device_Get_BottomNotchHeight:
        params.set("notchHeight", NoNotch);
        break;
    case Msg_Request_Ad_Status:
        for (const char* name : {"status", "adTypesAvailable", "adTypesLoading", "adTypeSelected"}) {
            params.set(name, NoAds);
        }
        break;
    case Msg_Show_Ad:
        params.set("status", NoAds);
        break;
    case Msg_Process_Ads_Initialization:
        // The completion is sent once, however often initialization is asked for.
        if (!_adsInitialised) {
            _adsInitialised = true;
            sendNextFrame(Msg_Ads_Initialization_Completed, nullptr);
        }
        break;
    case Msg_Scores_RequestNetwork:
        if (_config.hasScoreServer) {
            PlatformCall prepare {Msg_Scores_PrepareToSwitch, {}};
            prepare.params.set("scoresType", params.getInt("scoresType"));
            sendNextFrame(Msg_Platform_Message, &prepare);
        } else {
            sendNextFrame(Msg_Scores_NoNetwork, nullptr);
        }
        break;
    case Msg_Show_Alert_Dialog:
        showAlert(params);
        break;
    default:
        break;
    }
}

void DesktopPeer::showAlert(const PlatformParams& params)
{
    const AlertRequest request {params.getString("title"), params.getString("message"),
        params.getString("positive_button_text"), params.getString("negative_button_text"),
        params.getString("neutral_button_text")};
    // Read out now, because the answer may come long after the call's parameters are gone.
    const std::int32_t dialogId = params.getInt("alert_dialog_id");
    if (!_presenter) {
        // With no presenter the game still gets a result, with no button selected.
        sendAlertResult(AlertChoice::None, dialogId);
        return;
    }
    _presenter(request, [this, dialogId](AlertChoice choice) { sendAlertResult(choice, dialogId); });
}

void DesktopPeer::sendAlertResult(AlertChoice choice, std::int32_t dialogId)
{
    PlatformCall result {Msg_Alert_Dialog_Result, {}};
    result.params.set("positive_button_selected", choice == AlertChoice::Positive);
    result.params.set("negative_button_selected", choice == AlertChoice::Negative);
    result.params.set("neutral_button_selected", choice == AlertChoice::Neutral);
    result.params.set("requestId", 0);
    // The enum's order is part of the message: None is 0, Positive 1, Negative 2 and Neutral 3.
    result.params.set("buttonId", static_cast<std::int32_t>(choice));
    result.params.set("alert_dialog_id", dialogId);
    sendNextFrame(Msg_Platform_Message, &result);
}

void DesktopPeer::sendNextFrame(std::int32_t id, const PlatformCall* wrapped)
{
    // A wrapped message is recognised by its own id, not by that of the message carrying it.
    const std::int32_t echoId = wrapped != nullptr ? wrapped->eventId : id;
    std::optional<PlatformCall> call;
    if (wrapped != nullptr) {
        // Copied because the callers pass a local that is gone by the next frame.
        call = *wrapped;
    }
    _scheduler.performFunctionInNextFrame([this, id, echoId, call = std::move(call)] {
        // Listed only while the message is being delivered, so the same id coming from the game at
        // another time is still answered.
        _ownInFlight.push_back(echoId);
        receivePlatformMessage(id, call ? &*call : nullptr);
        _ownInFlight.pop_back();
    });
}

} // namespace kz2::desktop
