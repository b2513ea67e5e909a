#pragma once

#include "Core/Message.h"
#include "Files/Value.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kz2 {

// One integer: the ad type of 169, the age of 176, the test mode of 183, the scores type of 231 and
// 232, the ad type chosen of 170; and the replies of 165 (processor cores) and 268, 269 (notch height).
struct MsgPlatformInt : Payload<MsgPlatformInt, "MsgPlatformInt"> {
    std::int32_t value = 0;

    explicit MsgPlatformInt(std::int32_t messageId, std::int32_t initial = 0)
        : Payload(messageId)
        , value(initial)
    {
    }
};

// One text: the player's name of 276, the line of 278.
struct MsgPlatformText : Payload<MsgPlatformText, "MsgPlatformText"> {
    std::string text;

    MsgPlatformText(std::int32_t messageId, std::string initial)
        : Payload(messageId)
        , text(std::move(initial))
    {
    }
};

// The answer to `Msg_Request_Ad_Status`.
struct MsgAdStatus : Payload<MsgAdStatus, "MsgAdStatus"> {
    std::int32_t status = 0;
    std::int32_t adTypesAvailable = 0;
    std::int32_t adTypesLoading = 0;
    std::int32_t adTypeSelected = 0;

    MsgAdStatus()
        : Payload(Msg_Request_Ad_Status)
    {
    }
};

// `Msg_Show_Ad`: the ad type to show, and the platform's answer.
struct MsgShowAd : Payload<MsgShowAd, "MsgShowAd"> {
    std::int32_t adType = 0;
    std::int32_t status = 0;

    explicit MsgShowAd(std::int32_t type)
        : Payload(Msg_Show_Ad)
        , adType(type)
    {
    }
};

struct MsgAdsConsentResult : Payload<MsgAdsConsentResult, "MsgAdsConsentResult"> {
    bool status = false;

    explicit MsgAdsConsentResult(bool given)
        : Payload(Msg_AdsConsent_Result)
        , status(given)
    {
    }
};

struct MsgShowAlertDialog : Payload<MsgShowAlertDialog, "MsgShowAlertDialog"> {
    std::string title;
    std::string message;
    std::string positiveButton;
    std::string negativeButton;
    std::string neutralButton;
    std::int32_t dialogId = 0;

    MsgShowAlertDialog()
        : Payload(Msg_Show_Alert_Dialog)
    {
    }
};

// Which button of an alert the player chose.
struct MsgAlertDialogResult : Payload<MsgAlertDialogResult, "MsgAlertDialogResult"> {
    bool positiveSelected = false;
    bool negativeSelected = false;
    bool neutralSelected = false;
    std::int32_t requestId = 0;
    std::int32_t buttonId = 0;
    std::int32_t dialogId = 0;

    MsgAlertDialogResult()
        : Payload(Msg_Alert_Dialog_Result)
    {
    }
};

struct MsgSendMail : Payload<MsgSendMail, "MsgSendMail"> {
    std::vector<std::string> recipients;
    std::string subject;
    std::string body;
    std::string attachmentFilename;

    MsgSendMail()
        : Payload(Msg_Send_Mail)
    {
    }
};

// An analytics event. Parameters are integers, reals or texts; any other type keeps the event from
// being sent.
struct MsgAnalyticsLogEvent : Payload<MsgAnalyticsLogEvent, "MsgAnalyticsLogEvent"> {
    std::string event;
    eng::ValueMap params;

    explicit MsgAnalyticsLogEvent(std::string name, eng::ValueMap parameters = {})
        : Payload(Msg_Analytics_Log_Event)
        , event(std::move(name))
        , params(std::move(parameters))
    {
    }
};

// The platform's answer to `Msg_Get_BuildInfo`; the version code is its decimal text.
struct MsgBuildInfo : Payload<MsgBuildInfo, "MsgBuildInfo"> {
    std::string versionName;
    std::string versionCode;

    MsgBuildInfo()
        : Payload(Msg_Get_BuildInfo)
    {
    }
};

} // namespace kz2
