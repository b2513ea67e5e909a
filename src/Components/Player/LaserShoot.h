#pragma once

#include "Components/Player/PlayerShootComponent.h"

namespace kz2 {

// A fast straight shot along the touch, as the base fires it but at a speed of the suit's choosing.
// Its users pass the projectile recipe, the sounds, the speed and the muzzle's offsets; without a
// recipe it fires nothing, since no standard laser exists.
class LaserShootComponent
    : public ComponentType<LaserShootComponent, "LaserShootComponent", PlayerShootComponent> {
public:
    static constexpr float PoseWindow = 30.0f; // reference frames
    static constexpr float DefaultSpeed = 40.0f; // points per reference frame

    void evaluateTouches();

    void setSpeed(float speed) { _speed = speed; }
    float getSpeed() const { return _speed; }
    float getPoseTimer() const { return _poseTimer; }

private:
    void shoot(float touchX);

    float _poseTimer = PoseWindow;
    float _speed = DefaultSpeed;
};

} // namespace kz2
