/*
 * Sends platform messages the way game code does and checks what a DesktopPeer answers, either at
 * once inside the message or a frame later through the notification center. The fixture puts a
 * scheduler, a center, a bridge handler and a recorder around the peer, and installs the peer and
 * the center as globals for sendMessage to reach. Deferred answers go out only when the scheduler
 * is updated, so the tests send, advance a frame and then read the recorder. The version code test
 * at the end needs none of this.
 */
#include "DesktopPeer.h"

#include "Core/NotificationCenter.h"
#include "Platform/PlatformMessageHandler.h"
#include "Platform/PlatformMessages.h"
#include "Scene/Scheduler.h"

#include <gtest/gtest.h>

namespace kz2::desktop {
namespace {

constexpr float Frame = 1.0f / 60.0f; // seconds

class Recorder : public MessageHandler {
public:
    void handleMessage(Message& message) override
    {
        // Ids pile up in order of arrival, while the payloads below keep only the latest message
        // of their type.
        ids.push_back(message.id);
        if (const auto* result = message.as<MsgAlertDialogResult>()) {
            alert = *result;
        }
        if (const auto* value = message.as<MsgPlatformInt>()) {
            lastInt = value->value;
        }
    }
    std::vector<std::int32_t> ids;
    MsgAlertDialogResult alert;
    std::int32_t lastInt = -1;
};

class DesktopPeerTest : public ::testing::Test {
protected:
    void SetUp() override { start(false); }
    // Both globals point into this fixture, so they are cleared before its members are destroyed.
    void TearDown() override
    {
        setPlatformPeer(nullptr);
        setGlobalNotificationCenter(nullptr);
    }
    // Builds a new peer on the same scheduler and center. It registers both handlers each time, so
    // a second call comes after they have been unregistered.
    void start(bool server)
    {
        _peer = std::make_unique<DesktopPeer>(
            DesktopPeer::Config {
                .versionName = "1.4.2", .versionCode = 10402, .hasScoreServer = server, .processorCores = 6},
            _scheduler, [this](const AlertRequest& request, AlertAnswer answer) {
                asked.push_back(request.title + "/" + request.negative);
                // The callback is kept, not called, so a test can let frames pass before it
                // chooses for the player.
                answers.push_back(std::move(answer));
            });
        setPlatformPeer(_peer.get());
        setGlobalNotificationCenter(&_center);
        _center.registerHandler(&_bridge);
        _center.registerHandler(&recorder);
    }
    // Clears the ids first, so that afterwards they hold only what this one frame delivered.
    void nextFrame()
    {
        recorder.ids.clear();
        _scheduler.update(Frame);
    }

    // Members are destroyed in reverse order, so the peer goes before the scheduler it was built
    // with.
    eng::Scheduler _scheduler;
    NotificationCenter _center;
    PlatformMessageHandler _bridge;
    Recorder recorder;
    std::unique_ptr<DesktopPeer> _peer;
    std::vector<std::string> asked;
    std::vector<AlertAnswer> answers;
};

TEST_F(DesktopPeerTest, AnswersWhatTheDeviceIs)
{
    MsgPlatformInt cores(Msg_System_Configuration);
    // The notch heights start at 7 and the ad fields at 5, so a zero afterwards was written by the
    // peer.
    MsgPlatformInt top(Msg_Device_Get_TopNotchHeight, 7);
    MsgPlatformInt bottom(Msg_Device_Get_BottomNotchHeight, 7);
    MsgBuildInfo build;
    MsgAdStatus ads;
    ads.status = ads.adTypesAvailable = 5;
    // Replies are written into the messages themselves, hence pointers to the originals.
    for (Message* message : std::initializer_list<Message*> {&cores, &top, &bottom, &build, &ads}) {
        sendMessage(*message);
    }
    EXPECT_EQ(cores.value, 6);
    EXPECT_EQ(top.value, 0);
    EXPECT_EQ(bottom.value, 0);
    EXPECT_EQ(build.versionName, "1.4.2");
    EXPECT_EQ(build.versionCode, "10402");
    EXPECT_EQ(ads.status, 0);
    EXPECT_EQ(ads.adTypesAvailable, 0);
}

TEST_F(DesktopPeerTest, CompletesAdsInitialisationOnceOnTheNextFrame)
{
    MsgPlatformInt initialise(Msg_Process_Ads_Initialization, 0);
    sendMessage(initialise);
    // Counts one id instead of expecting an empty list, which may also hold the request itself.
    EXPECT_EQ(std::count(recorder.ids.begin(), recorder.ids.end(), Msg_Ads_Initialization_Completed), 0);
    nextFrame();
    EXPECT_EQ(recorder.ids, std::vector<std::int32_t> {Msg_Ads_Initialization_Completed});
    sendMessage(initialise);
    nextFrame();
    nextFrame();
    EXPECT_TRUE(recorder.ids.empty());
}

TEST_F(DesktopPeerTest, ScoresNetworkFollowsTheServerSetting)
{
    MsgPlatformInt request(Msg_Scores_RequestNetwork, 2);
    sendMessage(request);
    nextFrame();
    EXPECT_EQ(recorder.ids, std::vector<std::int32_t> {Msg_Scores_NoNetwork});

    // The configuration is given when a peer is built, so the server case needs a new one. The
    // globals are cleared first, while the old peer still exists.
    TearDown();
    _center.unregisterHandler(&_bridge);
    _center.unregisterHandler(&recorder);
    start(true);
    sendMessage(request);
    nextFrame();
    EXPECT_EQ(recorder.ids, std::vector<std::int32_t> {Msg_Scores_PrepareToSwitch});
    EXPECT_EQ(recorder.lastInt, 2);
}

// The alert is answered when the player has chosen, frames later: the broadcast that asked for it
// returns at once, and the result goes out on the frame after the choice.
TEST_F(DesktopPeerTest, AlertAnswersWithTheChosenButtonOnTheFrameAfterTheChoice)
{
    MsgShowAlertDialog alert;
    alert.title = "Reset";
    alert.negativeButton = "Keep";
    alert.dialogId = 31;
    sendMessage(alert);
    EXPECT_EQ(asked, std::vector<std::string> {"Reset/Keep"});
    // Stops the test here if nothing was asked, since front() on an empty vector is undefined.
    ASSERT_EQ(answers.size(), 1u);
    nextFrame();
    nextFrame();
    EXPECT_TRUE(recorder.ids.empty()) << "no result before the player has chosen";

    answers.front()(AlertChoice::Negative);
    EXPECT_TRUE(recorder.ids.empty());
    nextFrame();
    EXPECT_EQ(recorder.ids, std::vector<std::int32_t> {Msg_Alert_Dialog_Result});
    EXPECT_TRUE(recorder.alert.negativeSelected);
    EXPECT_FALSE(recorder.alert.positiveSelected);
    EXPECT_EQ(recorder.alert.dialogId, 31);
    // The result's echo reaches the peer and shows nothing more.
    EXPECT_EQ(asked.size(), 1u);
}

TEST(DesktopVersionTest, CodeWeighsEachPart)
{
    struct Case {
        const char* name;
        std::int32_t code;
    };
    // The parts weigh 10000, 100 and 1: "1.4.2" gives 10000 + 400 + 2 = 10402. A part left out
    // counts as zero, so "2" gives 20000, and nothing after an unreadable part counts: "1.x.3"
    // gives 10000 without the 3.
    for (const Case& c : {Case {"1.4.2", 10402}, Case {"0.1.0", 100}, Case {"2", 20000}, Case {"", 0},
             Case {"1.x.3", 10000}}) {
        EXPECT_EQ(versionCodeOf(c.name), c.code) << c.name;
    }
}

} // namespace
} // namespace kz2::desktop
