#pragma once

#include "Scene/Scene.h"

namespace eng {

// Fades the running scene out to a colour and the incoming scene in from it. The incoming scene
// enters when the fade starts and finishes entering when it ends; the outgoing scene exits at the
// end. Touches are swallowed meanwhile, and only the default cameras draw.
class TransitionFade : public Scene {
public:
    static TransitionFade* create(float seconds, Scene* incoming, Color3B color = Color3B::Black);
    bool initWithDuration(float seconds, Scene* incoming, Color3B color);

    bool isTransition() const override { return true; }
    // The colour drawn over the scenes; its opacity follows the fade.
    Node* getOverlay() const { return _overlay.get(); }

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    void render(Renderer& renderer, bool defaultCameraOnly = false) override;

private:
    void finish();
    void endInputBlock();
    float progress() const;

    RefPtr<Scene> _inScene;
    RefPtr<Scene> _outScene;
    RefPtr<Node> _overlay;
    float _duration = 0; // seconds
    float _elapsed = 0; // seconds
    bool _finished = false;
};

} // namespace eng
