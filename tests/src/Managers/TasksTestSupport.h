/*
 * Shared support for the tests of the task manager: it records what that manager broadcasts and
 * gives each test a clean world to run in. The fixture puts its own notification centre in place
 * of the global one and registers the recorder on it, so completions and banners end up in plain
 * vectors that a test can compare. The manager is a singleton, so its tasks and counts are emptied
 * both before and after each test. Tests build entries with the map helper, load them into the
 * manager and then feed it events.
 */
#pragma once

#include "../BuiltContent.h"
#include "../Core/Physics/PhysicsTestShapes.h"
#include "Core/Globals.h"
#include "Core/NotificationCenter.h"
#include "EngineExt/NodeHelpers.h"
#include "Managers/GameEventsManager.h"
#include "Resources/ResourceHelper.h"
#include "Storage/SerializedData.h"
#include "UI/LiveNotifications.h"
#include "Widgets/Text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace kz2::tasktests {

struct Banner {
    // True for a banner posted with a duration of zero or less.
    bool lasting = false;
    std::string text;
    std::uint64_t id = 0;
};

// What the tasks tell the rest of the game: completions and banners.
class Heard : public MessageHandler {
public:
    void handleMessage(Message& message) override
    {
        // A game event other than a completion fails this condition and falls through to the
        // banner branches.
        if (const auto* event = message.as<MsgGameEventMessage>();
            event != nullptr && event->is(GameEventCode::TaskCompleted)) {
            completed.push_back(event->first.asString());
        } else if (const auto* post = message.as<MsgPostLiveNotification>()) {
            banners.push_back({post->duration <= 0.0f, textOf(post->banner.get()), post->id});
        } else if (const auto* update = message.as<MsgUpdateLiveNotification>()) {
            // An update has no duration that is read here, so it is recorded as lasting.
            updates.push_back({true, update->text, update->id});
        } else if (const auto* dismiss = message.as<MsgDismissLiveNotification>()) {
            dismissed.push_back(dismiss->id);
        }
    }
    static std::string textOf(eng::Node* banner)
    {
        // The fallback text covers a null banner, a missing node and a node that is not a text, so
        // a comparison fails readably rather than crashing.
        auto* label = banner ? dynamic_cast<eng::ui::Text*>(findFirstNodeWithName("NotificationText", banner))
                             : nullptr;
        return label ? label->getString() : "(no banner)";
    }
    void clear()
    {
        completed.clear();
        banners.clear();
        updates.clear();
        dismissed.clear();
    }

    std::vector<std::string> completed;
    std::vector<Banner> banners;
    std::vector<Banner> updates;
    std::vector<std::uint64_t> dismissed;
};

// A centre of its own with the listener on it, the default world's pictures for the banners' icons,
// the original character worn, and no task or count left behind.
class TasksTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        content.emplace();
        if (!content->found()) {
            GTEST_SKIP() << "the built content is needed for the banners";
        }
        resourceHelper::clearThemeFolders();
        test::loadBuiltSheet();
        previousCenter = getGlobalNotificationCenter();
        setGlobalNotificationCenter(&center);
        center.registerHandler(&heard);
        Globals::ActiveCharacter = "original";
        manager().loadFromData({}, {}, {}, {});
        counts().clear();
    }
    void TearDown() override
    {
        // A skip in SetUp still leads here. The global centre had not been replaced by then, so
        // there is nothing to put back.
        if (!content->found()) {
            return;
        }
        manager().loadFromData({}, {}, {}, {});
        counts().clear();
        Globals::ActiveCharacter.clear();
        // The fixture's centre dies with the fixture, so the global pointer must leave it first.
        setGlobalNotificationCenter(previousCenter);
        // The streamed part is evaluated only when the check fails, so front() is not called on an
        // empty list.
        EXPECT_TRUE(reports.lines.empty()) << reports.lines.front();
    }

    static GameEventsManager& manager() { return *GameEventsManager::getInstance(); }
    static std::map<std::string, int>& counts() { return manager().getMissionsData()->values; }
    // Goes straight to the manager, so the recorder hears only what the manager sends in answer,
    // not the event itself.
    static void hand(GameEventCode code, eng::Value first = {}, eng::Value second = {})
    {
        MsgGameEventMessage event(code, std::move(first), std::move(second));
        manager().handleMessage(event);
    }
    // Goes out through sendMessage, so an event reaches the manager only if it is registered to
    // hear it.
    static void broadcast(GameEventCode code, eng::Value first = {})
    {
        MsgGameEventMessage event(code, std::move(first));
        sendMessage(event);
    }

    // A counting entry: "data" with the events, the count and the extra keys given.
    static eng::ValueMap countingEntry(const char* type, const char* events, int required,
        eng::ValueMap extra = {}, const char* descriptions = "DESC")
    {
        eng::ValueMap data {{"allowed-events", events}, {"required-actions", required}};
        data.merge(extra);
        return {{"type", type}, {"icon", "bonus/spring.png"}, {"descriptions", descriptions}, {"data", data}};
    }

    std::optional<test::ContentSearchPath> content;
    testing::ReportLog reports;
    NotificationCenter center;
    NotificationCenter* previousCenter = nullptr;
    Heard heard;
};

} // namespace kz2::tasktests
