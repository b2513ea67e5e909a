#pragma once

#include "Core/Component.h"

namespace kz2 {

// Holds the camera still at the start of the tutorial world: raises the global `threshold` when it
// wakes, and hands back to the normal threshold when the hero climbs to the trigger height or bounces
// on this entity, whichever comes first.
class SceneCameraThresholdComponent
    : public ComponentType<SceneCameraThresholdComponent, "SceneCameraThresholdComponent"> {
public:
    static constexpr float HeightRampSeconds = 1.0f;
    static constexpr float StiffnessRampSeconds = 0.5f;
    static constexpr float SoftStiffness = 4.386491f; // (2 pi / 3 s)^2, per second squared

    // Set right after attaching: the hero's screen y (points) that ends the hold.
    float triggerHeight = 0.0f;

    void awake() override;
    // Once a frame in the play pass, until one trigger has fired.
    void performDistanceCheck();
    void handleMessage(Message& message) override;

    float raisedThreshold() const { return _raisedThreshold; }
    bool isDone() const { return _done; }

private:
    float _raisedThreshold = 0.0f; // points
    bool _done = false;
};

} // namespace kz2
