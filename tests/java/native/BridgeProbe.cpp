// Native side of the bridge test: starts the message centre as the game does and lets the Java test
// broadcast the game's messages and see what the game received.

#include "Core/NotificationCenter.h"
#include "Platform/PlatformMessageHandler.h"
#include "Platform/PlatformMessages.h"

#include <jni.h>

#include <string>

namespace {

// Tries the payload types in turn and stops at the first match, so a message that carries none of
// the three is logged as its bare id.
std::string describe(const kz2::Message& message)
{
    std::string text = std::to_string(message.id);
    if (const auto* value = message.as<kz2::MsgPlatformInt>()) {
        text += " int=" + std::to_string(value->value);
    } else if (const auto* name = message.as<kz2::MsgPlatformText>()) {
        text += " text=" + name->text;
    } else if (const auto* result = message.as<kz2::MsgAlertDialogResult>()) {
        // The three selection values are run together without a separator: 1, 0 and 0 read as
        // buttons=100.
        text += " buttons=" + std::to_string(result->positiveSelected)
            + std::to_string(result->negativeSelected) + std::to_string(result->neutralSelected)
            + " ids=" + std::to_string(result->requestId) + "," + std::to_string(result->buttonId) + ","
            + std::to_string(result->dialogId);
    }
    return text;
}

// Keeps a description of every message that reaches the game.
class Recorder : public kz2::MessageHandler {
public:
    void handleMessage(kz2::Message& message) override { log += describe(message) + ";"; }
    std::string log;
};

// These are registered by address in start, so they live at file scope and outlast every call from
// Java.
kz2::NotificationCenter s_center;
kz2::PlatformMessageHandler s_bridge;
Recorder s_recorder;

jstring toJava(JNIEnv* env, const std::string& text)
{
    return env->NewStringUTF(text.c_str());
}

// The answer comes back inside the message itself: a handler must write into it before sendMessage
// returns, because the fields are read straight afterwards.
std::string sendQuery(int id)
{
    switch (id) {
    case kz2::Msg_Request_Ad_Status: {
        kz2::MsgAdStatus status;
        kz2::sendMessage(status);
        return std::to_string(status.status) + "," + std::to_string(status.adTypesAvailable) + ","
            + std::to_string(status.adTypesLoading) + "," + std::to_string(status.adTypeSelected);
    }
    case kz2::Msg_Show_Ad: {
        kz2::MsgShowAd show(3);
        kz2::sendMessage(show);
        return std::to_string(show.status);
    }
    case kz2::Msg_Get_BuildInfo: {
        kz2::MsgBuildInfo build;
        kz2::sendMessage(build);
        return build.versionName + "/" + build.versionCode;
    }
    default: {
        // Other ids go out as an integer message that starts at -1, so a result of -1 means that
        // no handler wrote a different value.
        kz2::MsgPlatformInt value(id, -1);
        kz2::sendMessage(value);
        return std::to_string(value.value);
    }
    }
}

// Values 0 to 4 are the cases that broadcastMany cycles through; a number without a case of its
// own sends the bare Msg_Game_Finished.
void sendOutgoing(int which)
{
    switch (which) {
    case 0: {
        kz2::MsgSendMail mail;
        mail.recipients = {"crew@example.org", "second@example.org"};
        mail.subject = "Hello";
        mail.body = "Body";
        mail.attachmentFilename = "log.txt";
        kz2::sendMessage(mail);
        break;
    }
    case 1: {
        // Sent with its fields just as the constructor leaves them, the counterpart to the filled
        // mail of case 0.
        kz2::MsgSendMail mail;
        kz2::sendMessage(mail);
        break;
    }
    case 2: {
        kz2::MsgShowAlertDialog alert;
        alert.title = "Title";
        alert.message = "Text";
        alert.positiveButton = "Yes";
        alert.negativeButton = "No";
        alert.neutralButton = "Later";
        alert.dialogId = 12;
        kz2::sendMessage(alert);
        break;
    }
    case 3: {
        kz2::MsgAdsConsentResult consent(true);
        kz2::sendMessage(consent);
        break;
    }
    case 4: {
        // One integer, one float and one string, so that a single event carries three kinds of
        // value across.
        kz2::MsgAnalyticsLogEvent event(
            "Game Ended", {{"a", eng::Value(7)}, {"b", eng::Value(2.5f)}, {"c", eng::Value("x")}});
        kz2::sendMessage(event);
        break;
    }
    case 5: {
        kz2::MsgAnalyticsLogEvent event("Suppressed", {{"flag", eng::Value(true)}});
        kz2::sendMessage(event);
        break;
    }
    default: {
        kz2::Message plain(kz2::Msg_Game_Finished);
        kz2::sendMessage(plain);
        break;
    }
    }
}

// Writes each entry as name=type:value; so that 42 under "i" reads i=int:42; and 1.5 under "f"
// reads f=float:1.500000; since std::to_string prints six decimals.
std::string describeReplies(const kz2::PlatformParams& params)
{
    std::string text;
    for (const auto& [name, value] : params.entries()) {
        text += name + "=";
        if (const auto* i = std::get_if<std::int32_t>(&value)) {
            text += "int:" + std::to_string(*i);
        } else if (const auto* b = std::get_if<bool>(&value)) {
            text += std::string("bool:") + (*b ? "true" : "false");
        } else if (const auto* f = std::get_if<float>(&value)) {
            text += "float:" + std::to_string(*f);
        } else if (const auto* s = std::get_if<std::string>(&value)) {
            text += "string:" + *s;
        } else if (const auto* v = std::get_if<std::vector<std::string>>(&value)) {
            text += "list:";
            // Each item is followed by a bar, so "one" and "two" read list:one|two| while an empty
            // list is just list: with nothing after it.
            for (const auto& item : *v) {
                text += item + "|";
            }
        }
        text += ";";
    }
    return text;
}

} // namespace

extern "C" {

// Has to run before the other calls that send: until both handlers are registered, a message
// reaches neither the bridge nor the recorder.
JNIEXPORT void JNICALL Java_com_vantory_test_Probe_start(JNIEnv* /*env*/, jclass /*cls*/)
{
    kz2::setGlobalNotificationCenter(&s_center);
    s_center.registerHandler(&s_bridge);
    s_center.registerHandler(&s_recorder);
}

JNIEXPORT jstring JNICALL Java_com_vantory_test_Probe_query(JNIEnv* env, jclass /*cls*/, jint id)
{
    return toJava(env, sendQuery(id));
}

JNIEXPORT void JNICALL Java_com_vantory_test_Probe_send(JNIEnv* /*env*/, jclass /*cls*/, jint which)
{
    sendOutgoing(which);
}

// Goes to the platform peer directly and not through the message centre, so the recorder sees
// nothing of the call itself. The text describes the parameters as they stand after the exchange;
// without a peer they are simply the ones set here.
JNIEXPORT jstring JNICALL Java_com_vantory_test_Probe_exchangeAllTypes(JNIEnv* env, jclass /*cls*/)
{
    kz2::PlatformCall call {kz2::Msg_Native_Message, {}};
    call.params.set("i", 42);
    call.params.set("b", true);
    call.params.set("f", 1.5f);
    call.params.set("s", std::string("text"));
    call.params.set("l", std::vector<std::string> {"one", "two"});
    call.params.set("e", std::vector<std::string> {});
    if (kz2::getPlatformPeer() != nullptr) {
        kz2::getPlatformPeer()->exchange(call);
    }
    return toJava(env, describeReplies(call.params));
}

JNIEXPORT jstring JNICALL Java_com_vantory_test_Probe_takeLog(JNIEnv* env, jclass /*cls*/)
{
    std::string log;
    // The swap leaves the recorder's log empty, so each call returns only what arrived since the
    // last one.
    log.swap(s_recorder.log);
    return toJava(env, log);
}

JNIEXPORT void JNICALL Java_com_vantory_test_Probe_broadcastMany(JNIEnv* /*env*/, jclass /*cls*/, jint count)
{
    for (jint i = 0; i < count; ++i) {
        // A count of 7 sends cases 0, 1, 2, 3, 4, 0, 1; zero or less sends nothing.
        sendOutgoing(i % 5);
    }
    // Drops what the recorder gathered, including anything not yet taken, so the next takeLog
    // starts from empty.
    s_recorder.log.clear();
}

} // extern "C"
