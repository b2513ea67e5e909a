#pragma once

#include "Math/Geometry.h"

namespace kz2 {

class CourtDraws;

// The hero's basketball throw before any aiming help: its velocity (metres per second), its length
// and its direction in radians.
struct BasketballThrow {
    eng::Vec2 velocity;
    float length = 0.0f;
    float direction = 0.0f;
};

// The throw for a hero rising at `heroSpeed` (metres per second), a touch `touchOffset` points beside
// the hero and the touch's shot angle in degrees (positive to the right).
BasketballThrow basketballThrow(float heroSpeed, float touchOffset, float shotDegrees);

// How far up the world the aiming help has faded, from 0 at 10000 points to 1 at 20000.
float throwHeightFactor(float scrolledUp);

// A rim to aim at: where it is and how fast its platform carries it (points per reference frame).
struct RimTarget {
    eng::Vec2 position;
    float movingSpeed = 0.0f;
};

// The aiming help toward a rim for a ball thrown from `spawn`: a close rim softens the throw; then the
// high arc of the throw's speed to the rim replaces the throw when it leans the same way and close
// enough to it, less close the higher the world. Returns the velocity to throw with.
eng::Vec2 aimThrowAtRim(BasketballThrow& thrown, eng::Vec2 spawn, const RimTarget& rim, float gravity,
    float heightFactor, CourtDraws& draws);

// The hero's pose for a throw in `direction`: 1.9 times its lean in degrees, within 40 either way.
float throwPoseAngle(float direction);

} // namespace kz2
