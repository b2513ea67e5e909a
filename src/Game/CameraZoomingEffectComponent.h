#pragma once

#include "Base/Ref.h"
#include "Core/Component.h"

namespace eng {
class Node;
}

namespace kz2 {

// A camera pulse and a camera shake on the node that the scene gives for shaking.
class CameraZoomingEffectComponent
    : public ComponentType<CameraZoomingEffectComponent, "CameraZoomingEffectComponent"> {
public:
    static constexpr int zoomingTag = 100021;
    static constexpr int shakingTag = 100022;

    void awake() override;
    void setSpeedFactor(float factor) { speedFactor = factor; }
    // A slow breath of the view: in a little and out again.
    void startCameraPulse();
    // The view drops and comes back, settling elastically.
    void startCameraShake(float seconds);

    eng::Node* getTargetNode() const { return target.get(); }

private:
    float speedFactor = 1.0f; // kept for callers that pace the effects; the effects run at their own pace
    eng::RefPtr<eng::Node> target;
};

} // namespace kz2
