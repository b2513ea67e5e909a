#pragma once

#include "Core/Component.h"
#include "Core/ScrollableComponent.h"
#include "Game/FallToMenu.h"

namespace kz2 {

class GameScene;

// The game scene's scroll step: while the hero climbs the world scrolls down under it and the score
// grows with the height reached; once the hero drops below the screen in a run, the scripted fall into
// the menu takes over the hero and the scroll.
class GameSceneScroll {
public:
    explicit GameSceneScroll(GameScene& scene);

    // The offset that the rest of the frame shifts everything scrolled by.
    float step(float cameraOffset);
    // The menu world stays until the hero has climbed a little way into it.
    void waitForMenuClimb() { _menuStartWait = true; }
    // The grid of the backdrop moves with the world; the other layers stay.
    void moveBackground(float offset);

    float score() const { return _score; }
    float scrolled() const { return _scrolled; }

private:
    float normalStep(float offset, float heroY);
    float startFallToMenu(float heroY);
    float fallFrame(float cameraOffset);
    void reportScore(float offset);
    void scheduleImpactSound();

    GameScene& _scene;
    ScrollingSystem _scrollingSystem;
    ClassicFallToMenuBehavior _fallToMenu;
    ComponentId _speedLinesId;
    float _score = 0.0f;
    float _scrolled = 0.0f; // points the world moved down in this scene
    int _fallImpactSound;
    bool _menuStartWait = false;
};

} // namespace kz2
