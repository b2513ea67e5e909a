#pragma once

#include "Components/Player/PlayerShootComponent.h"

namespace kz2 {

// The beach suit's throw: a spinning beach ball along the touch, thrown the harder the faster the
// hero climbs, under strong gravity.
class SouthBeachShootComponent
    : public ComponentType<SouthBeachShootComponent, "SouthBeachShootComponent", PlayerShootComponent> {
public:
    static constexpr float PoseWindow = 30.0f; // reference frames
    static constexpr float CooldownLimit = 20.0f; // reference frames between two throws
    static constexpr float BallGravityScale = 7.0f;

    void evaluateTouches();

    float getAngle() const { return _angle; }
    float getCooldown() const { return _cooldown; }

    // Metres per second of the throw for a hero climbing at `climb` metres per second.
    static float throwSpeed(float climb);

private:
    void shoot(float touchX);

    float _cooldown = CooldownLimit;
    float _angle = 0.0f;
    float _poseTimer = PoseWindow;
};

} // namespace kz2
