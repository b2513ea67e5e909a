#pragma once

#include "Base/Ref.h"
#include "Core/Scene.h"
#include "Math/Geometry.h"

#include <cstdint>
#include <memory>

namespace eng {
class EventListenerTouchOneByOne;
class LayerColor;
class Sprite;
namespace ui {
class Button;
}
} // namespace eng

namespace kz2 {

// The once-a-version showcase of a new world: the logo leaves, a picture of the news bounces in over
// a dimmed screen with a monster of that world on it, and the player leaves it by its button or by a
// tap once it has settled. Leaving remembers the version, lets the next games deal the world's
// scenes, and opens the menu.
class WhatsNewScene : public Scene {
public:
    enum class State : std::int32_t { Building = 0, Arriving = 1, Settled = 2, Leaving = 3 };

    static constexpr const char* VersionKey = "KZ10-whatsnew-version";
    static constexpr const char* DemoKey = "KZ10-whatsnew-demo";
    static constexpr int DemoGames = 3; // games that deal the new world's scenes afterwards
    static constexpr const char* SheetName = "whatsnew";
    static constexpr const char* PictureFrame = "whatsnew-basket.png";
    static constexpr const char* ExitFrame = "whatsnew/ui/x.png";
    static constexpr const char* ExitPressedFrame = "whatsnew/ui/x-on.png";

    // No news is shown in this version, so the state machine opens the game scene directly.
    static bool isPendingToShowWhatsNew() { return false; }

    WhatsNewScene();
    ~WhatsNewScene() override;
    WhatsNewScene(const WhatsNewScene&) = delete;
    WhatsNewScene& operator=(const WhatsNewScene&) = delete;

    void update() override;
    void load() override;
    void unload() override;
    bool isLoaded() override { return _loaded; }

    // A tap leaves once the picture has settled.
    bool onTouchBegan(eng::Vec2 location);
    void onExitButtonClicked();

    State getState() const { return _state; }
    eng::Sprite* getPicture() const { return _picture.get(); }
    eng::ui::Button* getExitButton() const { return _exitButton.get(); }

private:
    void liftLogo();
    void buildPicture();
    void addDemoMonster();
    void settled();
    void leave();
    void left();
    std::function<void()> guarded(void (WhatsNewScene::*step)());

    State _state = State::Building;
    bool _loaded = false;
    eng::RefPtr<eng::LayerColor> _blackLayer;
    eng::RefPtr<eng::Sprite> _picture;
    eng::RefPtr<eng::ui::Button> _exitButton;
    eng::RefPtr<eng::EventListenerTouchOneByOne> _touchListener;
    std::shared_ptr<int> _alive = std::make_shared<int>(0); // callbacks check it before they run
};

} // namespace kz2
