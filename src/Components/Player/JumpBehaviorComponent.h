#pragma once

#include "Base/Ref.h"
#include "Core/Component.h"
#include "Math/Geometry.h"
#include "Scene/Node.h"

namespace kz2 {

// Eases the jump speed toward a target until the hero reaches a height (the boost-up platform).
struct JumpOffsetBooster {
    float target = 0.0f; // points per frame
    float limit = 0.0f; // node y at which the easing ends
    bool active = false;

    void setBooster(float targetSpeed, float limitY);
    // The speed after this frame's easing for a hero at `position` that would move at `speed`.
    float tickBooster(float speed, eng::Vec2 position);
};

// One frame of the vertical jump: where the node goes and the speed after it.
struct JumpStep {
    float y = 0.0f;
    float speed = 0.0f;
};

// f frames of the discrete jump model in one step: the node rises v per frame less g per frame
// already flown, so f = 2 moves it 2v - g, the same as two frames at the reference rate.
JumpStep integrateJump(float y, float speed, float gravity, float frames);

// Integrates the hero's vertical jump every frame and publishes its speed and falling state.
class JumpBehaviorComponent : public ComponentType<JumpBehaviorComponent, "JumpBehaviorComponent"> {
public:
    JumpBehaviorComponent();

    void awake() override;

    // Starts a jump with speed v (points per frame, upward positive); never faster downward than
    // the fastest fall.
    void setJumpOffset(float v);
    void setJumpOffsetBooster(float target, float limit);
    // The speed drops to 0 at once and the jump starts `delay` seconds later.
    void setJumpOffsetWithDelay(float v, float delay);
    // The per-frame step.
    void tickJump();

    float getCurrentJumpOffset() const { return _currentJumpOffset; }
    float getDefaultJumpOffset() const { return _defaultJumpOffset; }
    const JumpOffsetBooster& getBooster() const { return _booster; }

private:
    void startDelayedJump();

    float _gravityOffset;
    float _defaultJumpOffset;
    float _currentJumpOffset = 0.0f;
    float _delayedJumpOffset = 0.0f;
    eng::RefPtr<eng::Node> _rootNode;
    JumpOffsetBooster _booster;
};

} // namespace kz2
