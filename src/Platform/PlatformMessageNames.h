/*
 * Pairs the text names of the platform's messages with their numeric ids in a constant table known
 * at compile time. Code can walk it to publish the names or to translate one into the other;
 * nothing here searches or changes it. The rows are plain pairs, and each name is spelled exactly
 * like the constant next to it.
 */
#pragma once

#include "Core/Vocabulary/MessageIds.h"

#include <array>

namespace kz2 {

// The names under which the platform knows its messages, in the order in which they are published.
struct PlatformMessageName {
    // Points to a string literal in the table below, so it stays valid for the whole run and needs
    // no owner.
    const char* name;
    MessageId id;
};

// The element type and the length are deduced from the rows, which is why each one spells out its
// type; a new row needs no count to be updated. Inserting or moving a row changes the published
// order. `inline` gives the program one table, however many sources include the header.
inline constexpr std::array PlatformMessageNames {
    PlatformMessageName {"Msg_Platform_Message", Msg_Platform_Message},
    PlatformMessageName {"Msg_Pause", Msg_Pause},
    PlatformMessageName {"Msg_Resume", Msg_Resume},
    PlatformMessageName {"Msg_Request_Ad_Status", Msg_Request_Ad_Status},
    PlatformMessageName {"Msg_Load_Ad", Msg_Load_Ad},
    PlatformMessageName {"Msg_Show_Ad", Msg_Show_Ad},
    PlatformMessageName {"Msg_Ad_WillAppear", Msg_Ad_WillAppear},
    PlatformMessageName {"Msg_Ad_DidDisappear", Msg_Ad_DidDisappear},
    PlatformMessageName {"Msg_Ad_Failed", Msg_Ad_Failed},
    PlatformMessageName {"Msg_Ad_Rewarded", Msg_Ad_Rewarded},
    PlatformMessageName {"Msg_Show_Alert_Dialog", Msg_Show_Alert_Dialog},
    PlatformMessageName {"Msg_Alert_Dialog_Result", Msg_Alert_Dialog_Result},
    PlatformMessageName {"Msg_Send_Mail", Msg_Send_Mail},
    PlatformMessageName {"Msg_System_Configuration", Msg_System_Configuration},
    PlatformMessageName {"Msg_Process_AdsConsent", Msg_Process_AdsConsent},
    PlatformMessageName {"Msg_AdsConsent_Result", Msg_AdsConsent_Result},
    PlatformMessageName {"Msg_Process_Ads_Initialization", Msg_Process_Ads_Initialization},
    PlatformMessageName {"Msg_Ads_Initialization_Completed", Msg_Ads_Initialization_Completed},
    PlatformMessageName {"Msg_AgeGate_Result", Msg_AgeGate_Result},
    PlatformMessageName {"Msg_Scores_RequestNetwork", Msg_Scores_RequestNetwork},
    PlatformMessageName {"Msg_Scores_PrepareToSwitch", Msg_Scores_PrepareToSwitch},
    PlatformMessageName {"Msg_Scores_NoNetwork", Msg_Scores_NoNetwork},
    PlatformMessageName {"Msg_Get_BuildInfo", Msg_Get_BuildInfo},
    PlatformMessageName {"Msg_Native_Message", Msg_Native_Message},
    PlatformMessageName {"Msg_Device_Get_TopNotchHeight", Msg_Device_Get_TopNotchHeight},
    PlatformMessageName {"Msg_Device_Get_BottomNotchHeight", Msg_Device_Get_BottomNotchHeight},
    PlatformMessageName {"Msg_Request_GameService_Connect", Msg_Request_GameService_Connect},
    PlatformMessageName {"Msg_Set_PlayerName", Msg_Set_PlayerName},
    PlatformMessageName {"Msg_Consent_Result", Msg_Consent_Result},
    PlatformMessageName {"Msg_Show_RankView", Msg_Show_RankView},
    PlatformMessageName {"Msg_Analytics_Log_Event", Msg_Analytics_Log_Event},
};

} // namespace kz2
