#pragma once

#include "Components/Player/PlayerShootComponent.h"

namespace kz2 {

// Where a lobbed throw goes for a touch at `touchX`: the sideways turn toward the touched side (its
// share `LobSidewaysPerTurn` is the sideways speed) and the angle in degrees (+-38 at the edges).
struct LobbedAim {
    float turn;
    float angle;
};
LobbedAim lobbedAimForTouch(float touchX);
inline constexpr float LobSidewaysPerTurn = 0.25f;
inline constexpr float LobSpawnAbove = 20.0f; // points over the hero's centre

// A lobbed throw: the projectile leaves the hero's head under gravity, sideways toward the touched side
// and upward with the hero's climb, never slower than `minVerticalSpeed`. A held finger throws again
// each time the cooldown runs out. The suits that throw this way pass only their projectile recipe and
// their values; it plays its own throw sounds, not the list the base keeps.
class ParabolaShootComponent
    : public ComponentType<ParabolaShootComponent, "ParabolaShootComponent", PlayerShootComponent> {
public:
    static constexpr float PoseWindow = 30.0f; // reference frames
    static constexpr float DefaultCooldownLimit = 20.0f; // reference frames between two throws
    static constexpr float DefaultMinVerticalSpeed = 8.0f; // the thrown object's own speed unit

    void evaluateTouches();

    // The limit also refills the cooldown, so the first tap after configuring throws at once.
    void setCooldownLimit(float frames);
    void setMinVerticalSpeed(float speed) { _minVerticalSpeed = speed; }

    float getAngle() const { return _angle; }
    float getPoseTimer() const { return _poseTimer; }
    float getCooldown() const { return _cooldown; }
    float getCooldownLimit() const { return _cooldownLimit; }
    float getMinVerticalSpeed() const { return _minVerticalSpeed; }

    // The upward speed of a throw by a hero whose jump has the given offset.
    static float throwSpeedFor(float jumpOffset, float minVerticalSpeed);

private:
    void shoot(float touchX);

    float _cooldown = DefaultCooldownLimit;
    float _cooldownLimit = DefaultCooldownLimit;
    float _angle = 0.0f;
    float _poseTimer = PoseWindow;
    float _minVerticalSpeed = DefaultMinVerticalSpeed;
};

} // namespace kz2
