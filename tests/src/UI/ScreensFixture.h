#pragma once

#include "CardsTestSupport.h"
#include "Components/Boosters/SceneCollectibles.h"
#include "Core/CommonPayloads.h"
#include "Core/Entity.h"
#include "Core/Globals.h"
#include "Core/NotificationCenter.h"
#include "Core/SceneMessages.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "EngineExt/NodeHelpers.h"
#include "Input/EventDispatcher.h"
#include "Managers/CharactersManager.h"
#include "Managers/ScoresManager.h"
#include "Platform/PlatformMessages.h"
#include "Render/TextureCache.h"
#include "Storage/EncryptedValueMap.h"
#include "UI/BottomBand.h"
#include "UI/EndGameCardManager.h"
#include "UI/GameOverMenuController.h"
#include "UI/LiveNotifications.h"
#include "UI/NewsCardProvider.h"
#include "UI/ScorecardController.h"
#include "UI/UserInterfaceManager.h"
#include "Utils/Hash.h"
#include "Widgets/Button.h"
#include "Widgets/Text.h"
#include "support/OwnDataFolder.h"

#include <cmath>
#include <filesystem>
#include <memory>
#include <thread>

namespace kz2::screentests {

// Records the ids of the broadcasts it hears, and answers the ad status and shows as a platform would.
class Listener : public MessageHandler {
public:
    void handleMessage(Message& message) override
    {
        ids.push_back(message.id);
        if (auto* status = message.as<MsgAdStatus>()) {
            status->adTypesAvailable = adTypesAvailable;
        } else if (const auto* alert = message.as<MsgShowAlertDialog>()) {
            alerts.push_back(alert->message);
        } else if (const auto* link = message.as<MsgPlatformText>();
                   link && message.id == Msg_Open_News_Link) {
            links.push_back(link->text);
        }
    }
    int count(std::int32_t id) const { return static_cast<int>(std::count(ids.begin(), ids.end(), id)); }
    std::vector<std::int32_t> ids;
    std::int32_t adTypesAvailable = 0;
    std::vector<std::string> alerts;
    std::vector<std::string> links;
};

// A finger on the middle of a widget that stands on the running scene.
inline void tapWidget(eng::Node* widget)
{
    const eng::Vec2 at = widget->convertToWorldSpace(
        {widget->getContentSize().width / 2.0f, widget->getContentSize().height / 2.0f});
    eng::EventDispatcher* touches = eng::Director::getInstance()->getEventDispatcher();
    touches->dispatchTouches(eng::TouchPhase::Began, {{0, at}});
    touches->dispatchTouches(eng::TouchPhase::Ended, {{0, at}});
}

// A one-button card scene, as the prize and video cards are laid out.
inline std::string buttonCard(const char* button)
{
    return std::string(R"({"format": "kz2-scene", "version": 1, "root": {"type": "node", "name": "card",
        "size": [300, 120], "children": [{"type": "button", "name": ")")
        + button + R"(", "normal": "original/gold-coin.png", "position": [150, 60]}]}})";
}

class Screens : public cardtests::CardsTest {
protected:
    void SetUp() override
    {
        // The screens write settings: each check starts from none in a folder of its own. The folders
        // stay until the process ends: the engine's key-value store keeps the folder it was first
        // opened in, and the later checks of the process write there too.
        static int checks = 0;
        folder = test::ownDataFolder() / ("screens-" + std::to_string(++checks));
        std::filesystem::create_directories(folder);
        savedWritable = eng::FileUtils::getInstance().getWritablePath();
        eng::FileUtils::getInstance().setWritablePath(folder.string() + "/");
        cardtests::CardsTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        for (const char* name : {"scorecard6", "gameoverbuttons_vert_3b2", "livenotification2", "prizecard",
                 "videoadcard", "genericsuitcard"}) {
            SceneFileCache::getInstance().remove(name);
        }
        center = std::make_unique<NotificationCenter>();
        previous = getGlobalNotificationCenter();
        setGlobalNotificationCenter(center.get());
        center->registerHandler(&listener);
    }
    void TearDown() override
    {
        if (center) {
            setGlobalNotificationCenter(previous);
        }
        cardtests::CardsTest::TearDown();
        eng::FileUtils::getInstance().setWritablePath(savedWritable);
    }

    std::unique_ptr<NotificationCenter> center;
    NotificationCenter* previous = nullptr;
    Listener listener;
    std::filesystem::path folder;
    std::string savedWritable;
};

} // namespace kz2::screentests
