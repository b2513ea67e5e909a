#pragma once

#include "Core/Component.h"

namespace kz2 {

// What one frame of tilt does to the hero, in half-scale points (half of the design points).
struct TiltStep {
    double filteredTilt = 0.0;
    float dx = 0.0f; // this frame's horizontal step
};

// Low-pass filters the tilt (time constant about 43 ms) and turns it into this frame's step, which
// grows in proportion to the frame's length so that the hero crosses the screen at one speed at
// any frame rate.
TiltStep filterTilt(double filteredTilt, double tilt, float averageDeltaTime);

// Where the hero's half-scale x lands after a step, wrapped around the visible half-width, and the
// side switch that the wrap makes (-halfWidth past the right edge, +halfWidth past the left, else 0).
struct WrapResult {
    float x = 0.0f;
    int sideSwitch = 0;
};
WrapResult wrapAcrossScreen(float x, float halfWidth);

// Moves the hero sideways by the tilt input, wraps it around the screen edges and keeps its
// `movingDirection`.
class PlayerAccelerometerInputComponent
    : public ComponentType<PlayerAccelerometerInputComponent, "PlayerAccelerometerInputComponent"> {
public:
    void modifyPositionFromInput();

    double getFilteredTilt() const { return _filteredTilt; }

private:
    void moveBodiesAfterWrap();

    float _directionReferenceX = 0.0f; // half-scale x at which the direction last changed
    double _filteredTilt = 0.0;
};

// An extra sideways push from the hero's `horzForce` property (points per frame), written by a
// windy world.
class HorizontalForceComponent : public ComponentType<HorizontalForceComponent, "HorizontalForceComponent"> {
public:
    void applyAdditionalHorizontalForce();
};

} // namespace kz2
