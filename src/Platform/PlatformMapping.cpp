/*
 * Translates between the game's typed messages and the named parameters of a `PlatformCall`. On
 * the way out, `platformCallFor` chooses the names by payload type, and `copyReplies` later writes
 * the platform's answers into a message. On the way in, `messageFromPlatform` builds a message
 * from a bare id or from a wrapped call. The names are plain strings that the platform must spell
 * alike, so a change here needs the same change there. No state is kept between calls.
 */
#include "Platform/PlatformMapping.h"

#include "Platform/PlatformMessages.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <iterator>

namespace kz2 {
namespace {

// Enough for any `%d`, which needs at most 12 bytes with sign and terminator. `snprintf` cuts
// longer text at 31 characters, which only a huge `%.2f` value reaches.
constexpr std::size_t NumberTextBytes = 32;

// What the platform may send bare: the messages that carry nothing. Any other id either needs a
// payload that a bare message lacks, or is not the platform's to send.
constexpr std::array BareFromPlatform {
    Msg_Pause,
    Msg_Resume,
    Msg_Ad_DidDisappear,
    Msg_Ad_Failed,
    Msg_Ad_Rewarded,
    Msg_Process_AdsConsent,
    Msg_Ads_Initialization_Completed,
    Msg_Scores_NoNetwork,
    Msg_Request_GameService_Connect,
    Msg_Consent_Result,
    Msg_Show_RankView,
};

// The text of an analytics parameter, or empty for a type that does not go over.
std::optional<std::string> analyticsText(const eng::Value& value)
{
    std::array<char, NumberTextBytes> text {};
    switch (value.getType()) {
    case eng::Value::Type::Integer:
        std::snprintf(text.data(), text.size(), "%d", value.asInt());
        return std::string(text.data());
    case eng::Value::Type::Float:
    case eng::Value::Type::Double:
        // Two decimals, rounded: 1.5 becomes "1.50" and 0.126 becomes "0.13".
        std::snprintf(text.data(), text.size(), "%.2f", value.asDouble());
        return std::string(text.data());
    case eng::Value::Type::String:
        return value.asString();
    default:
        return std::nullopt;
    }
}

// Sends the parameters as two parallel lists, paired by position: level 3 and time 1.5 give the
// keys "level", "time" and the texts "3", "1.50". A value without a text still adds its key, so
// the sizes differ, say three keys to two texts. The whole event is then refused before `params`
// is touched, as later texts would sit under the wrong keys. An event without parameters passes
// with two empty lists.
bool addAnalyticsParams(const MsgAnalyticsLogEvent& event, PlatformParams& params)
{
    std::vector<std::string> keys;
    std::vector<std::string> texts;
    for (const auto& [key, value] : event.params) {
        keys.push_back(key);
        if (auto text = analyticsText(value)) {
            texts.push_back(std::move(*text));
        }
    }
    if (keys.size() != texts.size()) {
        return false;
    }
    params.set("event", event.event);
    params.set("keys", std::move(keys));
    params.set("params", std::move(texts));
    return true;
}

void addMailParams(const MsgSendMail& mail, PlatformParams& params)
{
    // The platform's mail form takes one recipient; true stands for none.
    if (mail.recipients.empty()) {
        // The same name carries a boolean here and a string below, so the receiver has to check
        // the type.
        params.set("recipient", true);
    } else {
        params.set("recipient", mail.recipients.front());
    }
    params.set("subject", mail.subject);
    params.set("body", mail.body);
    params.set("attachmentFilename", mail.attachmentFilename);
}

void addAlertParams(const MsgShowAlertDialog& alert, PlatformParams& params)
{
    params.set("title", alert.title);
    params.set("message", alert.message);
    params.set("positive_button_text", alert.positiveButton);
    params.set("negative_button_text", alert.negativeButton);
    params.set("neutral_button_text", alert.neutralButton);
    // The platform returns this id under the same name, and `unwrap` puts it into the result,
    // which lets an answer be matched to its dialog.
    params.set("alert_dialog_id", alert.dialogId);
}

// The name under which a one-integer message sends its value; null when it sends none.
const char* sentIntName(std::int32_t id)
{
    // The integer messages that are questions, such as the notch heights, aren't listed: their
    // value is filled in by `copyIntReply`.
    switch (id) {
    case Msg_Load_Ad:
        return "adType";
    case Msg_AgeGate_Result:
        return "age";
    case Msg_Process_Ads_Initialization:
        return "adsTestMode";
    case Msg_Scores_RequestNetwork:
        return "scoresType";
    default:
        return nullptr;
    }
}

// Picks the parameters by payload type. A message with none of these payloads adds nothing and
// still succeeds, so its id goes over alone; only an analytics event can make this false.
bool addParams(const Message& message, PlatformParams& params)
{
    if (const auto* value = message.as<MsgPlatformInt>()) {
        if (const char* name = sentIntName(message.id)) {
            params.set(name, value->value);
        }
    } else if (const auto* show = message.as<MsgShowAd>()) {
        params.set("adType", show->adType);
    } else if (const auto* consent = message.as<MsgAdsConsentResult>()) {
        params.set("status", consent->status);
    } else if (const auto* alert = message.as<MsgShowAlertDialog>()) {
        addAlertParams(*alert, params);
    } else if (const auto* mail = message.as<MsgSendMail>()) {
        addMailParams(*mail, params);
    } else if (const auto* event = message.as<MsgAnalyticsLogEvent>()) {
        return addAnalyticsParams(*event, params);
    } else if (const auto* text = message.as<MsgPlatformText>();
               text != nullptr && message.id == Msg_Native_Message) {
        // Other messages with a text payload go over without their text.
        params.set("message", text->text);
    }
    return true;
}

// Divides by the view scale and drops the fraction: 100 pixels at scale 3 give 33. A scale of zero
// or less can't be used as a divisor, so the pixels are returned unchanged.
std::int32_t notchInPoints(std::int32_t pixels, float viewScaleY)
{
    if (viewScaleY > 0.0f) {
        return static_cast<std::int32_t>(static_cast<float>(pixels) / viewScaleY);
    }
    return pixels;
}

void copyIntReply(MsgPlatformInt& message, const PlatformParams& replies, float viewScaleY)
{
    switch (message.id) {
    case Msg_System_Configuration:
        message.value = replies.getInt("numCpuCores");
        break;
    case Msg_Device_Get_TopNotchHeight:
    case Msg_Device_Get_BottomNotchHeight:
        // Both notch messages read the same name, because the event id already told the platform
        // which edge was meant.
        message.value = notchInPoints(replies.getInt("notchHeight"), viewScaleY);
        break;
    default:
        // Other integer messages keep the value they were sent with, such as the ad type of
        // `Msg_Load_Ad`.
        break;
    }
}

// Here the event id inside the call decides, not the outer `Msg_Platform_Message`. An event id of
// `Msg_Ad_WillAppear` with "adTypeSelected" 2 becomes a `MsgPlatformInt` with that id and the
// value 2. An event id not listed gives null.
std::shared_ptr<Message> unwrap(const PlatformCall& call)
{
    const PlatformParams& params = call.params;
    switch (call.eventId) {
    case Msg_Ad_WillAppear:
        return std::make_shared<MsgPlatformInt>(Msg_Ad_WillAppear, params.getInt("adTypeSelected"));
    case Msg_Scores_PrepareToSwitch:
        return std::make_shared<MsgPlatformInt>(Msg_Scores_PrepareToSwitch, params.getInt("scoresType"));
    case Msg_Set_PlayerName:
        return std::make_shared<MsgPlatformText>(Msg_Set_PlayerName, params.getString("playerName"));
    case Msg_Alert_Dialog_Result: {
        auto result = std::make_shared<MsgAlertDialogResult>();
        result->positiveSelected = params.getBool("positive_button_selected");
        result->negativeSelected = params.getBool("negative_button_selected");
        result->neutralSelected = params.getBool("neutral_button_selected");
        result->requestId = params.getInt("requestId");
        result->buttonId = params.getInt("buttonId");
        result->dialogId = params.getInt("alert_dialog_id");
        return result;
    }
    default:
        return nullptr;
    }
}

} // namespace

// An empty result means that the message must not be sent, whereas a call with no parameters is
// valid.
std::optional<PlatformCall> platformCallFor(const Message& message)
{
    PlatformCall call;
    call.eventId = message.id;
    if (!addParams(message, call.params)) {
        return std::nullopt;
    }
    return call;
}

// Overwrites only the fields that the platform answers; payload types not named here stay as they
// were.
void copyReplies(Message& message, const PlatformParams& replies, float viewScaleY)
{
    if (auto* value = message.as<MsgPlatformInt>()) {
        copyIntReply(*value, replies, viewScaleY);
    } else if (auto* status = message.as<MsgAdStatus>()) {
        status->status = replies.getInt("status");
        status->adTypesAvailable = replies.getInt("adTypesAvailable");
        status->adTypesLoading = replies.getInt("adTypesLoading");
        status->adTypeSelected = replies.getInt("adTypeSelected");
    } else if (auto* show = message.as<MsgShowAd>()) {
        // The ad type went out with the call and is left alone; only the status comes back.
        show->status = replies.getInt("status");
    } else if (auto* build = message.as<MsgBuildInfo>()) {
        build->versionName = replies.getString("versionName");
        // The code arrives as an integer but the message holds text, so 42 becomes "42".
        build->versionCode = std::to_string(replies.getInt("versionCode"));
    }
}

std::shared_ptr<Message> messageFromPlatform(std::int32_t id, const PlatformCall* wrapped)
{
    if (id == Msg_Platform_Message) {
        // A wrapper without its call has no event id to go by, so it yields null.
        return wrapped != nullptr ? unwrap(*wrapped) : nullptr;
    }
    // Turns away ids that need a payload: `Msg_Set_PlayerName` sent bare gives null, and only its
    // wrapped form makes a message.
    if (std::find(std::begin(BareFromPlatform), std::end(BareFromPlatform), id)
        == std::end(BareFromPlatform)) {
        return nullptr;
    }
    return std::make_shared<Message>(id);
}

} // namespace kz2
