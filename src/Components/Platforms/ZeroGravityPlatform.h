#pragma once

#include "Core/Component.h"
#include "Math/Geometry.h"

namespace kz2 {

// Makes a space platform float: its weightless body gets one push in a random direction when the
// platform first comes into view, and each bounce of the hero pushes it down, and sideways the way
// the hero moves, while more damping lets the drift die away.
class ZeroGravityPlatformBehaviorComponent
    : public ComponentType<ZeroGravityPlatformBehaviorComponent, "ZeroGravityPlatformBehaviorComponent"> {
public:
    void awake() override;
    void handleMessage(Message& message) override;
    void updateSceneVisibility();
    bool startImpulseGiven() const { return _startImpulseGiven; }

private:
    void pushDown();

    eng::Vec2 _impulseDirection {1, 0}; // unit vector
    float _startImpulseX = 3.0f; // scale of the start push across
    float _startImpulseY = 1.5f; // scale of the start push up and down
    bool _startImpulseGiven = false;
    float _visibleHeight = 0; // points
    float _pushDownImpulseCoeff = 0.5f; // of the hero's jump speed
    float _pushDownLinearDamping = 0.5f;
};

} // namespace kz2
