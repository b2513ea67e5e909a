#pragma once

#include "Core/Scene.h"

namespace kz2 {

// The black scene that the state machine fades to and from while it swaps one scene for the next.
// It is active from the moment the fade into it has finished until it leaves the screen.
class TransitionScene : public Scene {
public:
    TransitionScene();
    ~TransitionScene() override;
    TransitionScene(const TransitionScene&) = delete;
    TransitionScene& operator=(const TransitionScene&) = delete;

    void update() override { }
    void load() override { }
    // Clears the node's callbacks and lets it go.
    void unload() override;
    bool isLoaded() override { return true; }

    bool isThisSceneTheActiveScene() const { return _active; }
    void onEnterTransitionDidFinish() { _active = true; }
    void onExitTransitionDidFinish() { _active = false; }

private:
    bool _active = false;
};

} // namespace kz2
