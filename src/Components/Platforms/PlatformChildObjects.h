#pragma once

#include "Core/Component.h"
#include "Math/Geometry.h"

namespace kz2 {

// An object standing on a platform rides with it as a child node; when the platform is removed or
// hands its children to the world, the object falls and spins on its own.
class PlatformChildObjectBehaviorComponent : public ComponentType<PlatformChildObjectBehaviorComponent,
                                                 "PlatformChildObjectBehaviorComponent", BehaviorComponent> {
public:
    void handleMessage(Message& message) override;
    void performBehavior();
    bool isReleased() const { return _released; }

    // Written directly by the recipes that need other values.
    bool _released = false;
    float _verticalAcceleration = -0.5f; // points per reference frame squared
    float _speedY = 0.0f; // points per reference frame, positive up
    float _rotation = 0.0f; // degrees
    float _spin = 1.0f; // degrees per reference frame
    ComponentId _nodeComponent;
};

// Drifts an entity by a fixed vector every frame, whatever the frame rate, and follows the scrolling.
class ContinuousMovementComponent
    : public ComponentType<ContinuousMovementComponent, "ContinuousMovementComponent"> {
public:
    void setSpeedVector(eng::Vec2 speed) { _speedVector = speed; }
    void performMove();
    void moveWithOffset(float offset);

private:
    eng::Vec2 _speedVector; // points per frame
};

} // namespace kz2
