#pragma once

#include "Base/Ref.h"
#include "Core/Component.h"
#include "Math/Geometry.h"
#include "Render/Sprite.h"

namespace kz2 {

// The sideways jump of a warp platform standing at x: reflected once when it would end within the
// screen's side margins.
float warpJumpDistance(float x, float jump, float screenWidth);

// Sways gently from side to side; a landing on any warp platform makes every one of them jump
// sideways together, each its own random way.
class WarpPlatformBehaviorComponent : public ComponentType<WarpPlatformBehaviorComponent,
                                          "WarpPlatformBehaviorComponent", BehaviorComponent> {
public:
    static constexpr const char* WarpSound = "audio-ogg/platform/pl_movement.ogg";

    void awake() override;
    void destruct() override;
    void handleMessage(Message& message) override;
    void performBehavior();
    void oscillate();
    void setPlatformColor(eng::Color3B color);
    bool isWarping() const { return _warping; }

    float _swayAmplitude = 1.5f; // points a frame at the sway's peak

private:
    void startWarp();
    void endWarp() { _warping = false; }

    bool _warping = false;
    eng::RefPtr<eng::Sprite> _sprite;
    float _screenWidth = 0; // points
    float _phase = 0; // radians
};

} // namespace kz2
