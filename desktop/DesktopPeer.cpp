#include "DesktopPeer.h"

#include "Core/Vocabulary/MessageIds.h"
#include "Platform/PlatformMessageHandler.h"
#include "Scene/Scheduler.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>

namespace kz2::desktop {
namespace {

constexpr std::int32_t VersionPartWeight = 100; // each part of a version text is below 100
constexpr std::size_t VersionParts = 3;
constexpr std::int32_t NoAds = 0;
constexpr std::int32_t NoNotch = 0;
constexpr std::size_t AlertColumns = 36; // characters of the box's font across the smallest window

} // namespace

std::string wrapAlertText(std::string_view text, std::size_t columns)
{
    std::string wrapped;
    std::size_t lineLength = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        if (text[at] == '\n' || text[at] == ' ') {
            if (text[at] == '\n') {
                wrapped += '\n';
                lineLength = 0;
            }
            ++at;
            continue;
        }
        const std::size_t end = std::min(text.find_first_of(" \n", at), text.size());
        const std::size_t length = end - at;
        if (lineLength > 0 && lineLength + 1 + length > columns) {
            wrapped += '\n';
            lineLength = 0;
        } else if (lineLength > 0) {
            wrapped += ' ';
            ++lineLength;
        }
        wrapped.append(text.substr(at, length));
        lineLength += length;
        at = end;
    }
    return wrapped;
}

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
            at = error == std::errc() && next < end && *next == '.' ? next + 1 : end;
        }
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
    const AlertChoice choice = _presenter ? _presenter(request) : AlertChoice::None;
    PlatformCall result {Msg_Alert_Dialog_Result, {}};
    result.params.set("positive_button_selected", choice == AlertChoice::Positive);
    result.params.set("negative_button_selected", choice == AlertChoice::Negative);
    result.params.set("neutral_button_selected", choice == AlertChoice::Neutral);
    result.params.set("requestId", 0);
    result.params.set("buttonId", static_cast<std::int32_t>(choice));
    result.params.set("alert_dialog_id", params.getInt("alert_dialog_id"));
    sendNextFrame(Msg_Platform_Message, &result);
}

void DesktopPeer::sendNextFrame(std::int32_t id, const PlatformCall* wrapped)
{
    const std::int32_t echoId = wrapped != nullptr ? wrapped->eventId : id;
    std::optional<PlatformCall> call;
    if (wrapped != nullptr) {
        call = *wrapped;
    }
    _scheduler.performFunctionInNextFrame([this, id, echoId, call = std::move(call)] {
        _ownInFlight.push_back(echoId);
        receivePlatformMessage(id, call ? &*call : nullptr);
        _ownInFlight.pop_back();
    });
}

AlertChoice DesktopPeer::showAlertBox(const AlertRequest& request)
{
    std::array<SDL_MessageBoxButtonData, 3> buttons {};
    int count = 0;
    const std::array<std::pair<const std::string*, AlertChoice>, 3> choices {{
        {&request.negative, AlertChoice::Negative},
        {&request.neutral, AlertChoice::Neutral},
        {&request.positive, AlertChoice::Positive},
    }};
    for (const auto& [text, choice] : choices) {
        if (!text->empty()) {
            buttons[count++] = {0, static_cast<int>(choice), text->c_str()};
        }
    }
    const std::string message = wrapAlertText(request.message, AlertColumns);
    const SDL_MessageBoxData box {SDL_MESSAGEBOX_INFORMATION, nullptr, request.title.c_str(), message.c_str(),
        count, buttons.data(), nullptr};
    int chosen = static_cast<int>(AlertChoice::None);
    if (SDL_ShowMessageBox(&box, &chosen) != 0 || chosen < 0) {
        return AlertChoice::None;
    }
    return static_cast<AlertChoice>(chosen);
}

} // namespace kz2::desktop
