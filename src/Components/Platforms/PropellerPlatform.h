#pragma once

#include "Core/Component.h"
#include "Math/Geometry.h"

namespace kz2 {

// One frame of a propeller platform's vertical motion: the step it moves by and the bob step it
// keeps. During a dip the step grows by half a point a reference frame until it reaches the
// cruise step; after that the platform bobs by `bobStep` times the sine of its phase.
struct PropellerBob {
    float dy; // points
    float bobStep; // points a reference frame
    bool dipping;
};
PropellerBob propellerBob(float bobStep, float bobPhase, bool dipping, float f);

// Flies a propeller platform: it bobs on a sine while it cruises between two bounds (or, in sway
// mode, sways about its place without bounds), dips with a springy drop under each bounce and
// plays its bounce sound. With a body it steers the body by velocity instead of moving the node.
class PropellerPlatformBehaviorComponent : public ComponentType<PropellerPlatformBehaviorComponent,
                                               "PropellerPlatformBehaviorComponent", BehaviorComponent> {
public:
    static constexpr const char* BounceSound = "audio-ogg/platform/pl_propeller_bounce.ogg";

    void awake() override;
    void handleMessage(Message& message) override;
    void performBehavior();
    // Moves the right bound in from the screen's right edge by twice the offset.
    void setRightSideOffset(float offset);

    // Written directly by the recipes.
    float _speed = 1.5f; // points a reference frame, signed; flips at the bounds
    float _bobStep = 0.5f; // points a reference frame
    float _initialSpeed = 1.5f; // points a reference frame
    float _bobAmplitude = 0.5f; // points either way
    eng::Vec2 _lastPosition; // points: where the platform aimed last frame
    float _bobFrequency = 0.025f; // radians a reference frame
    float _leftBound = 60.0f; // x in points
    float _rightBound = 580.0f; // x in points
    float _bobPhase = 0.0f; // radians
    float _swayPhase = 0.0f; // radians
    bool _dipping = false;
    bool _swayMode = false;
    ComponentId _body; // the physics component whose body it steers; null to move the node

private:
    eng::Vec2 currentPosition() const;
    void steer(eng::Vec2 target);
    void dip();
};

} // namespace kz2
