#pragma once

#include "Components/Player/PlayerShootComponent.h"
#include "Core/Component.h"

namespace kz2 {

// The fireman's water jet: a shot from the hero's nozzle in every frame that has a touch, so a held
// finger sprays a stream.
class FiremanShootComponent
    : public ComponentType<FiremanShootComponent, "FiremanShootComponent", PlayerShootComponent> {
public:
    static constexpr float PoseWindow = 40.0f; // reference frames
    static constexpr float ShotSpeed = 28.0f; // points a reference frame
    static constexpr float NozzleClearance = 15.0f; // points ahead of the nozzle that the water starts
    static constexpr const char* NozzleNodeName = "nose";
    // Inside the pose window, so the pose shows for the first few frames after the suit comes.
    static constexpr float StartingPoseTimer = 30.0f; // reference frames

    // The per-frame step.
    void evaluateTouches();

    float getAngle() const { return _angle; }
    float getPoseTimer() const { return _poseTimer; }

private:
    void shoot(float touchX);
    eng::Vec2 nozzle() const;

    float _angle = 0.0f;
    float _poseTimer = StartingPoseTimer;
};

// The water shot's splash where it meets a monster or the kitty's fire, or where a burning platform
// asks for one. One splash a shot; the shot itself flies on.
class FiremanProjectileContactBehaviorComponent
    : public ComponentType<FiremanProjectileContactBehaviorComponent,
          "FiremanProjectileContactBehaviorComponent"> {
public:
    void handleMessage(Message& message) override;
    // The splash at the shot's place, once.
    void createSplash();

    bool hasSplashed() const { return _splashed; }

private:
    bool _splashed = false;
};

} // namespace kz2
