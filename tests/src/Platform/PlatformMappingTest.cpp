/*
 * Checks both directions of the bridge between game messages and platform calls. platformCallFor
 * turns a message into an id with named parameters, or into nothing; copyReplies writes answers
 * back into the message that asked; messageFromPlatform builds the record for a call that arrives.
 * The last test joins the first two through a center, a PlatformMessageHandler and the peer that
 * is set at that moment.
 */
#include "Platform/PlatformMapping.h"
#include "Core/NotificationCenter.h"
#include "Platform/PlatformMessageHandler.h"
#include "Platform/PlatformMessages.h"

#include <gtest/gtest.h>

namespace kz2 {
namespace {

using Texts = std::vector<std::string>;

TEST(PlatformMappingTest, AnalyticsEventSendsTextsAndDropsUnsupportedTypes)
{
    const MsgAnalyticsLogEvent event(
        "Game Ended", {{"a", eng::Value(7)}, {"b", eng::Value(2.5f)}, {"c", eng::Value("x")}});
    const auto call = platformCallFor(event);
    ASSERT_TRUE(call);
    EXPECT_EQ(call->eventId, Msg_Analytics_Log_Event);
    EXPECT_EQ(call->params.getString("event"), "Game Ended");
    EXPECT_EQ(std::get<Texts>(*call->params.find("keys")), (Texts {"a", "b", "c"}));
    // Values travel as text in the order of the keys, and a float gets two decimals: 2.5 becomes
    // 2.50.
    EXPECT_EQ(std::get<Texts>(*call->params.find("params")), (Texts {"7", "2.50", "x"}));

    // One boolean value drops the whole event, including the integer beside it that could have
    // been sent.
    const MsgAnalyticsLogEvent withFlag("Shot", {{"n", eng::Value(1)}, {"flag", eng::Value(true)}});
    EXPECT_FALSE(platformCallFor(withFlag));
}

TEST(PlatformMappingTest, UnlistedMessageGoesOverWithNoParameters)
{
    const MsgWithEntity added(Msg_Entity_Added_To_Scene, EntityId {});
    const auto call = platformCallFor(added);
    ASSERT_TRUE(call);
    EXPECT_EQ(call->eventId, Msg_Entity_Added_To_Scene);
    EXPECT_TRUE(call->params.empty());
    // A one-integer record under an id that sends nothing stays without parameters too.
    EXPECT_TRUE(platformCallFor(MsgPlatformInt(Msg_Ad_WillAppear, 3))->params.empty());
}

TEST(PlatformMappingTest, MailWithoutRecipientSendsTrue)
{
    MsgSendMail mail;
    // One parameter name carries two types: the boolean true for an empty list, otherwise the
    // first recipient as text. The second recipient is not sent in it.
    EXPECT_TRUE(platformCallFor(mail)->params.getBool("recipient"));
    mail.recipients = {"first@example.org", "second@example.org"};
    EXPECT_EQ(platformCallFor(mail)->params.getString("recipient"), "first@example.org");
}

TEST(PlatformMappingTest, NotchHeightIsDividedByThePositiveViewScale)
{
    struct Case {
        std::int32_t reply;
        float scale;
        std::int32_t stored;
    };
    // 91 / 2 is 45.5 and is stored as 45, so the fraction is cut off. A scale of zero or below
    // leaves the reply undivided, which keeps 90 as 90.
    for (const Case& c :
        {Case {90, 2.0f, 45}, Case {90, 0.0f, 90}, Case {91, 2.0f, 45}, Case {90, -1.0f, 90}}) {
        MsgPlatformInt notch(Msg_Device_Get_TopNotchHeight);
        PlatformParams replies;
        replies.set("notchHeight", c.reply);
        copyReplies(notch, replies, c.scale);
        EXPECT_EQ(notch.value, c.stored) << c.reply << " at scale " << c.scale;
    }
}

TEST(PlatformMappingTest, RepliesOfAnotherTypeReadAsNeutralValues)
{
    PlatformParams replies;
    replies.set("numCpuCores", std::string("8"));
    replies.set("versionName", 3);
    replies.set("versionCode", 41);
    MsgPlatformInt cores(Msg_System_Configuration, 5);
    copyReplies(cores, replies, 1.0f);
    // The text 8 is not parsed. The field becomes 0, so the 5 it started with does not survive a
    // reply of the wrong type.
    EXPECT_EQ(cores.value, 0);
    MsgBuildInfo build;
    copyReplies(build, replies, 1.0f);
    EXPECT_EQ(build.versionName, "");
    // Unlike versionName, versionCode accepts an integer and turns it into text.
    EXPECT_EQ(build.versionCode, "41");
    // A bare query has no room for a reply and is left alone.
    Message bare(Msg_System_Configuration);
    // The id is the same as that of cores above, so the payload type must decide whether something
    // is written, not the id alone.
    copyReplies(bare, replies, 1.0f);
    EXPECT_EQ(bare.payloadTag(), Message::Tag);
}

TEST(PlatformMappingTest, BareIdsArriveOnlyForMessagesWithoutPayload)
{
    for (const std::int32_t id :
        {Msg_Pause, Msg_Resume, Msg_Ads_Initialization_Completed, Msg_Scores_NoNetwork}) {
        const auto message = messageFromPlatform(id, nullptr);
        ASSERT_TRUE(message) << id;
        EXPECT_EQ(message->id, id);
        EXPECT_EQ(message->payloadTag(), Message::Tag);
    }
    // These carry a payload that a receiver would read behind a bare id.
    for (const std::int32_t id : {Msg_Ad_WillAppear, Msg_Alert_Dialog_Result, Msg_Set_PlayerName,
             Msg_Game_Finished, Msg_Show_Alert_Dialog, Msg_Platform_Message}) {
        EXPECT_FALSE(messageFromPlatform(id, nullptr)) << id;
    }
}

TEST(PlatformMappingTest, WrappedCallsBecomeTheirRecords)
{
    PlatformCall alert {Msg_Alert_Dialog_Result, {}};
    alert.params.set("positive_button_selected", true);
    alert.params.set("neutral_button_selected", true);
    alert.params.set("requestId", 4);
    alert.params.set("buttonId", 2);
    alert.params.set("alert_dialog_id", 9);
    // The outer id only says that a call is wrapped. The record is chosen by the event id inside
    // the call.
    const auto message = messageFromPlatform(Msg_Platform_Message, &alert);
    const auto* result = message->as<MsgAlertDialogResult>();
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(result->positiveSelected);
    // No parameter was set for this button, and a missing one reads as false.
    EXPECT_FALSE(result->negativeSelected);
    EXPECT_TRUE(result->neutralSelected);
    EXPECT_EQ(result->requestId, 4);
    EXPECT_EQ(result->buttonId, 2);
    EXPECT_EQ(result->dialogId, 9);

    PlatformCall name {Msg_Set_PlayerName, {}};
    name.params.set("playerName", std::string("Ann"));
    EXPECT_EQ(messageFromPlatform(Msg_Platform_Message, &name)->as<MsgPlatformText>()->text, "Ann");

    // Msg_Pause is accepted as a bare id in the test above but not inside a wrapped call, so the
    // two ways in accept different ids.
    const PlatformCall unknown {Msg_Pause, {}};
    EXPECT_FALSE(messageFromPlatform(Msg_Platform_Message, &unknown));
}

class AnsweringPeer : public PlatformPeer {
public:
    void exchange(PlatformCall& call) override
    {
        // Copied before the answers are added, so calls holds each request as it was sent. The
        // answers go into the same call object, where the handler finds them.
        calls.push_back(call);
        if (call.eventId == Msg_Request_Ad_Status) {
            call.params.set("status", 1);
            call.params.set("adTypesAvailable", 3);
            call.params.set("adTypesLoading", 2);
            call.params.set("adTypeSelected", 1);
        }
    }
    std::vector<PlatformCall> calls;
};

TEST(PlatformMappingTest, HandlerForwardsBroadcastsAndCopiesReplies)
{
    NotificationCenter center;
    PlatformMessageHandler handler;
    AnsweringPeer peer;
    center.registerHandler(&handler);

    MsgAdStatus status;
    center.sendMessage(status);
    EXPECT_EQ(status.adTypesAvailable, 0); // no peer yet

    setPlatformPeer(&peer);
    center.sendMessage(status);
    const MsgAnalyticsLogEvent suppressed("Shot", {{"flag", eng::Value(true)}});
    MsgAnalyticsLogEvent copy = suppressed;
    center.sendMessage(copy);
    // The peer is a local object, so it is taken back before it goes out of scope.
    setPlatformPeer(nullptr);

    EXPECT_EQ(status.status, 1);
    EXPECT_EQ(status.adTypesAvailable, 3);
    EXPECT_EQ(status.adTypesLoading, 2);
    EXPECT_EQ(status.adTypeSelected, 1);
    // One call results from three sends: the first had no peer, and the event with the boolean
    // maps to no call.
    ASSERT_EQ(peer.calls.size(), 1u);
    EXPECT_EQ(peer.calls[0].eventId, Msg_Request_Ad_Status);
}

} // namespace
} // namespace kz2
