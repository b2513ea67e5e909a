/*
 * Fires one shot for a newly begun touch and holds the shooting pose for a while after it.
 */
#include "Components/Player/LaserShoot.h"

#include "Core/Entity.h"
#include "Core/Globals.h"
#include "Core/Vocabulary/PropertyKeys.h"

#include <algorithm>

namespace kz2 {

void LaserShootComponent::evaluateTouches()
{
    const bool allowed = Entity::hasFlagIntegerProperty(_owner, Key::PlayerCanShoot, 1);
    const auto& touches = CoreTouch::touches;
    if (allowed && !touches.empty() && touches.back().phase == CoreTouchEvent::Began) {
        shoot(touches.back().location.x);
    }
    Entity::setBoolProperty(_owner, Key::IsShooting, allowed && _poseTimer < PoseWindow);
    // Capped at PoseWindow, where it also starts, so no pose shows before the first shot. A shot
    // sets it to 0, and at one reference frame per call the flag then holds for 30 calls.
    _poseTimer = std::min(_poseTimer + CoreTime::fpsFactor, PoseWindow);
}

void LaserShootComponent::shoot(float touchX)
{
    if (!hasProjectileFactory()) {
        return;
    }
    _poseTimer = 0.0f;
    const float angle = shotAngleForTouch(touchX);
    // The hero turns toward the shot before the beam exists.
    Entity::setFloatProperty(_owner, Key::ShootingAngle, angle);
    launch(makeProjectile(), angle, _speed);
}

} // namespace kz2
