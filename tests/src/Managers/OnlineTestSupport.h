#pragma once

#include "LoopbackServer.h"

#include "Core/CommonPayloads.h"
#include "Core/NotificationCenter.h"
#include "Managers/CharactersManager.h"
#include "Managers/ConfigurationSettings.h"
#include "Managers/ScoreServerProtocol.h"
#include "Net/HttpClient.h"
#include "Platform/PlatformMessages.h"
#include "Scene/Director.h"
#include "Scene/Scene.h"
#include "Storage/EncryptedValueMap.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

namespace kz2::test {

constexpr float Frame = 1.0f / 60.0f; // seconds
constexpr int ShortTimeoutSeconds = 1; // the checks' connect and read time-outs
constexpr auto ReplyDeadline = std::chrono::seconds(8);
// A frame that waited for the network waits out a whole time-out against a server that never
// answers; a frame that takes most of one means that. Anything shorter is the machine's load, which
// under the sanitizer on a busy machine stretches a frame to several hundred milliseconds.
constexpr auto LongestFrame = std::chrono::milliseconds(ShortTimeoutSeconds * 1000 * 3 / 4);
constexpr const char* BuildVersionCode = "10402";

// What the managers broadcast, and the platform's answer to the build question.
struct Heard : MessageHandler {
    std::vector<std::int32_t> ids;
    std::vector<std::int32_t> ranks;
    std::vector<std::vector<GlobalHighScore>> lists;
    std::vector<std::string> failures;
    std::vector<std::int32_t> adsInitialisations;

    void handleMessage(Message& message) override
    {
        ids.push_back(message.id);
        if (message.id == Msg_Character_Score_Received) {
            ranks.push_back(message.as<MsgWithInt>()->value);
        } else if (const auto* scores = message.as<MsgGlobalHighScores>()) {
            lists.push_back(scores->scores);
        } else if (message.id == Msg_Scores_Load_Failed) {
            failures.push_back(message.as<MsgPlatformText>()->text);
        } else if (auto* build = message.as<MsgBuildInfo>()) {
            build->versionCode = BuildVersionCode;
        } else if (message.id == Msg_Process_Ads_Initialization) {
            adsInitialisations.push_back(message.as<MsgPlatformInt>()->value);
        }
    }
    std::size_t count(std::int32_t id) const { return static_cast<std::size_t>(std::ranges::count(ids, id)); }
};

// A game thread with a scene, the managers' centre, and short time-outs; the settings name no server
// until a check sets one.
class OnlineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        previousCenter = getGlobalNotificationCenter();
        setGlobalNotificationCenter(&center);
        center.registerHandler(&heard);
        stage = eng::Scene::create();
        eng::Director::getInstance()->runWithScene(stage.get());
        step();
        previousSettings = onlineSettings();
        onlineSettings() = OnlineSettings {};
        onlineSettings().signingText = "saltsalt1234";
        onlineSettings().configurationKey = "0123456789abcdef";
        onlineSettings().requestTimeoutSeconds = ShortTimeoutSeconds;
        auto* client = eng::HttpClient::getInstance();
        client->setTimeoutForConnect(ShortTimeoutSeconds);
        client->setTimeoutForRead(ShortTimeoutSeconds);
    }
    void TearDown() override
    {
        waitFor([] { return eng::HttpClient::getInstance()->pendingRequestCount() == 0; });
        step();
        onlineSettings() = previousSettings;
        auto* client = eng::HttpClient::getInstance();
        client->setTimeoutForConnect(eng::HttpClient::DefaultConnectTimeoutSeconds);
        client->setTimeoutForRead(eng::HttpClient::DefaultReadTimeoutSeconds);
        center.unregisterHandler(&heard);
        setGlobalNotificationCenter(previousCenter);
        UserSettings::getInstance().synchronize();
    }
    static void step(int frames = 1)
    {
        for (int i = 0; i < frames; ++i) {
            eng::Director::getInstance()->mainLoop(Frame);
        }
    }
    // Runs frames until the condition holds; no frame may wait on the network meanwhile.
    bool waitFor(const std::function<bool()>& done)
    {
        const auto deadline = std::chrono::steady_clock::now() + ReplyDeadline;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            const auto started = std::chrono::steady_clock::now();
            step();
            EXPECT_LT(std::chrono::steady_clock::now() - started, LongestFrame) << "a frame waited";
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    static bool settled() { return eng::HttpClient::getInstance()->pendingRequestCount() == 0; }

    NotificationCenter center;
    Heard heard;
    eng::RefPtr<eng::Scene> stage;
    NotificationCenter* previousCenter = nullptr;
    OnlineSettings previousSettings;
};

// The ways a request can go wrong, with how the server is set up for each.
enum class Fault { Refused, TimedOut, ErrorStatus, Garbage, Oversized };

inline const char* nameOf(Fault fault)
{
    switch (fault) {
    case Fault::Refused:
        return "refused";
    case Fault::TimedOut:
        return "timed out";
    case Fault::ErrorStatus:
        return "error status";
    case Fault::Garbage:
        return "garbage";
    case Fault::Oversized:
        return "oversized";
    }
    return "";
}

constexpr Fault AllFaults[]
    = {Fault::Refused, Fault::TimedOut, Fault::ErrorStatus, Fault::Garbage, Fault::Oversized};

// Points the settings at a server that fails that way. `wellFormed` is a body that would be taken,
// sent with the error status, and `oversized` one that would be taken but for its size, so that
// only the fault stops them.
inline void arrange(
    Fault fault, LoopbackServer& server, const std::string& wellFormed, const std::string& oversized)
{
    onlineSettings().serverUrl = fault == Fault::Refused ? refusingUrl() : server.url();
    switch (fault) {
    case Fault::Refused:
        break;
    case Fault::TimedOut:
        server.answer(Answer::Stall);
        break;
    case Fault::ErrorStatus:
        server.answer(Answer::Status, wellFormed, 500);
        break;
    case Fault::Garbage:
        server.answer(Answer::Body, std::string("\x01\xff<html>\x00z`,|kz2", 16));
        break;
    case Fault::Oversized:
        server.answer(Answer::Body, oversized);
        break;
    }
}

} // namespace kz2::test
