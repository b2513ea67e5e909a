package com.vantory;

// The ids of the platform messages; the native side writes them when it starts.
public final class Messages {
    public static int Msg_Platform_Message;
    public static int Msg_Pause;
    public static int Msg_Resume;
    public static int Msg_Request_Ad_Status;
    public static int Msg_Load_Ad;
    public static int Msg_Show_Ad;
    public static int Msg_Ad_WillAppear;
    public static int Msg_Ad_DidDisappear;
    public static int Msg_Ad_Failed;
    public static int Msg_Ad_Rewarded;
    public static int Msg_Show_Alert_Dialog;
    public static int Msg_Alert_Dialog_Result;
    public static int Msg_Send_Mail;
    public static int Msg_System_Configuration;
    public static int Msg_Process_AdsConsent;
    public static int Msg_AdsConsent_Result;
    public static int Msg_Process_Ads_Initialization;
    public static int Msg_Ads_Initialization_Completed;
    public static int Msg_AgeGate_Result;
    public static int Msg_Scores_RequestNetwork;
    public static int Msg_Scores_PrepareToSwitch;
    public static int Msg_Scores_NoNetwork;
    public static int Msg_Get_BuildInfo;
    public static int Msg_Native_Message;
    public static int Msg_Device_Get_TopNotchHeight;
    public static int Msg_Device_Get_BottomNotchHeight;
    public static int Msg_Request_GameService_Connect;
    public static int Msg_Set_PlayerName;
    public static int Msg_Consent_Result;
    public static int Msg_Show_RankView;
    public static int Msg_Analytics_Log_Event;

    private Messages() {}
}
