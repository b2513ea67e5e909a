#pragma once

#include "Base/Ref.h"
#include "Core/EntityId.h"
#include "Core/Message.h"
#include "EngineExt/ButtonEnh.h"
#include "Math/Geometry.h"
#include "Scene/Node.h"

#include <cstdint>
#include <map>
#include <string>

namespace eng {
class Sprite;
}

namespace kz2 {

// The column of buttons on the right of the menus: the sound switch and the scores button over a hidden
// options slot that anchors the column. It slides in after a run and in the main menu; coming in after
// a run, it tells the end-of-run sequence to go on.
class GameOverMenuController {
public:
    struct uiButtonDef {
        eng::Node* buttonNode = nullptr; // the container that slides
        eng::Node* shadow = nullptr;
        eng::RefPtr<ButtonEnh> button;
    };
    enum ButtonIndex { SoundIndex = 0, ScoresIndex = 2, OptionsIndex = 3 };
    enum class FollowState : std::int32_t { Idle = 0, Following = 3, Arrived = 4 };

    virtual ~GameOverMenuController() = default;

    void loadAssets();
    void prepare(eng::Node* layer, EntityId hero);
    virtual void handleMessage(Message& message);

    void animateIntoView() { animateIntoViewWithDelay(0.0f, false); }
    void animateIntoViewWithDelay(float delay, bool signalEndGame);
    void animateOutOfView();
    // Slides the column back to its waiting place after `delay` seconds.
    void animateOutOfViewWithDelay(float delay);
    // The column rides below the falling hero and tells the end-of-run sequence when he is down.
    void animateIntoViewWithPlayer();
    void update();
    void setVisible(bool visible);
    void updateSoundButton();
    void updateSoundStatus();
    void updateScoresButton();
    void colorifyUIComponentsForTheme(const std::string& theme);
    void setButtonsScale(float scale, float seconds);
    void moveButtonsToPosition(eng::Vec2 base, float spacing, float seconds);
    bool isMovingBottomActionActive() const;
    bool isMovingTopActionActive() const { return false; }
    static void setButtonDefScale(const uiButtonDef& def, float scale);
    static void setButtonDefPosition(const uiButtonDef& def, eng::Vec2 place);
    void onButtonClickEvent(eng::Node* widget);

    eng::Node* getRoot() const { return _root.get(); }
    FollowState getFollowState() const { return _follow; }
    const uiButtonDef* getButton(ButtonIndex index) const;
    // The column's rest height for a screen coefficient.
    static float restingY(float coefficient);
    static float menuHeight(float coefficient);

private:
    void applyLayout(float seconds);
    eng::Node* attachRoot();
    void slideContainer(eng::Node* container, float delay, eng::Vec2 target, float seconds, int tag);

    FollowState _follow = FollowState::Idle;
    eng::RefPtr<eng::Node> _layer;
    EntityId _hero;
    eng::RefPtr<eng::Node> _root;
    std::map<int, uiButtonDef> _buttons;
};

} // namespace kz2
