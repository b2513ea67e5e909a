#pragma once

#include "Base/Ref.h"
#include "Core/Scene.h"
#include "Math/Geometry.h"
#include "Resources/ResourcePackage.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {
class EventListenerController;
class EventListenerTouchOneByOne;
class Node;
namespace ui {
class Text;
}
} // namespace eng

namespace kz2 {

class ConsentCardController;

// `Msg_Consent_Result`: the player's answer to the consent card.
struct MsgConsentResult : Payload<MsgConsentResult, "MsgConsentResult"> {
    bool agreed = false;

    explicit MsgConsentResult(bool answer)
        : Payload(Msg_Consent_Result)
        , agreed(answer)
    {
    }
};

// What the boot screen shows and links to.
struct LoadingSettings {
    std::string noticeLine = "KZ2 - a game by its makers"; // the maker's notice at the bottom
    std::string privacyPageUrl; // opened by a tap in the bottom-left corner; empty for none
};

// How far the notice, starting level with the privacy link, must rise for its lower edge to clear the
// link's upper edge; both boxes are in the same parent's points.
float noticeClearance(const eng::Rect& notice, const eng::Rect& link);
// The part of the notice's eased rise, 0 to 1, at which it has covered `part` of its distance.
float easedRiseFractionAt(float part);

// The first scene: shows the boot screen, loads the start-up resources in the background, then
// drives the boot chain (the consent card when consent was never given, the device-performance
// probe when no measured value is stored) up to `Msg_Device_Performance_Known`.
class LoadingScene : public Scene {
public:
    // Every sheet that the start-up loads, the default world's and every world's below.
    static const std::vector<std::string>& startupSheets();
    // Sheets of objects that stand in every world in their default look, and the editor scenes that
    // any world's prebuilt scenes may hold: the start-up loads them after the default world's sheet.
    static const std::vector<std::string>& everyWorldSheets();
    static const std::vector<std::string>& everyWorldScenes();
    // The worlds' scenes built as free instances at boot, whose bytes are not kept: a node asked for
    // beyond the free ones is built from the file, whose bytes are kept from then on.
    static std::vector<std::string> worldPooledScenes();

    enum class ResourceState : std::int32_t { NotStarted = 0, Loading = 1, Leaving = 3 };

    static constexpr const char* ConsentKey = "KZ10_consent";
    static constexpr const char* PerformanceKey = "KZ2-device-performance";
    static constexpr float PrivacyCorner = 200.0f; // points from the bottom-left corner
    static constexpr float ProbeSeconds = 2.0f;
    static constexpr float SlowFpsFactor = 1.05f; // frame time x 60 above this is a slow device

    explicit LoadingScene(LoadingSettings settings = {});
    ~LoadingScene() override;
    LoadingScene(const LoadingScene&) = delete;
    LoadingScene& operator=(const LoadingScene&) = delete;

    void handleMessage(Message& message) override;
    void update() override;
    void load() override;
    void unload() override;
    bool isLoaded() override { return _loaded; }

    void bindControllerSupport(eng::Node* sceneNode);
    void loadResources();
    void onControllerKeyDown(int keyCode);
    bool onTouchBegan(eng::Vec2 location);
    void onTouchEnded(eng::Vec2 location);

    ResourceState getResourceState() const { return _resourceState; }
    bool isPrivacyPageOpened() const { return _privacyPageOpened; }
    eng::ui::Text* getNoticeLabel() const { return _noticeLabel.get(); }
    eng::ui::Text* getPrivacyText() const { return _privacyText.get(); }
    ConsentCardController* getConsentCard() const { return _consentCard.get(); }
    bool hasTouchListener() const { return _touchListener != nullptr; }
    eng::Node* getLogoNode() const { return _logo.get(); }

private:
    void buildScreen();
    void startAnimation();
    void exitAnimation();
    void keepLogoUnderCards();
    void exitDone();
    void showConsentCard();
    void consentAnswered(bool agreed);
    void checkDevicePerformance();
    void startProbe();
    void probeVerdict();
    void removeTouchListener();
    // Runs `step` later unless the scene is gone by then.
    std::function<void()> guarded(void (LoadingScene::*step)());

    LoadingSettings _settings;
    ResourceState _resourceState = ResourceState::NotStarted;
    bool _loaded = false;
    bool _privacyPageOpened = false;
    bool _touchDown = false;
    eng::Vec2 _touchStart;
    eng::Vec2 _lastTouch;
    eng::RefPtr<eng::ui::Text> _noticeLabel;
    eng::RefPtr<eng::ui::Text> _privacyText;
    eng::RefPtr<eng::EventListenerTouchOneByOne> _touchListener;
    eng::RefPtr<eng::EventListenerController> _controllerListener;
    eng::RefPtr<ConsentCardController> _consentCard;
    eng::RefPtr<eng::Node> _logo;
    bool _logoCovered = false;
    ResourcePackage _package;
    std::shared_ptr<int> _alive = std::make_shared<int>(0); // callbacks check it before they run
};

} // namespace kz2
