#pragma once

#include "Components/Player/PlayerShootComponent.h"

namespace kz2 {

class CourtDraws;

// The court suit's throw: a basketball along the touch, as strong as the hero's climb, bent onto the
// high arc to a hoop's rim when that arc leans close enough to the touch.
class BasketballShootComponent
    : public ComponentType<BasketballShootComponent, "BasketballShootComponent", PlayerShootComponent> {
public:
    static constexpr float PoseWindow = 30.0f; // reference frames
    static constexpr float CooldownLimit = 20.0f; // reference frames between two throws

    void evaluateTouches();

    float getAngle() const { return _angle; }
    float getPoseTimer() const { return _poseTimer; }
    float getCooldown() const { return _cooldown; }

    // Where the aiming help's draws come from; tests script them.
    CourtDraws* draws = nullptr;

private:
    void shoot(float touchX);

    float _cooldown = CooldownLimit;
    float _angle = 0.0f;
    float _poseTimer = PoseWindow;
};

} // namespace kz2
