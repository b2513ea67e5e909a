#pragma once

#include <vector>

namespace kz2 {

// How far a lifting booster carries the hero, for keeping the generator's obstacles away from where
// the flight ends. Speeds are points a reference frame: element i is the speed of frame i, and the
// last element the speed at the end of the lift.
struct LiftReach {
    float releaseClimb; // climb after which the rest of the flight fits into `span`
    float lateClimb; // the climb from `lateFrom` to the end of the lift, plus the coast
};

LiftReach findLiftReach(const std::vector<float>& speeds, int lateFrom, float gravity, float span);

// The jetpack's lift: `acceleration` a frame up to `maxSpeed`.
std::vector<float> jetpackLiftSpeeds(int frames, float speed, float acceleration, float maxSpeed);
// The propeller hat's lift: `acceleration` for 120 frames, then steady, then -0.14 for the last 25.
std::vector<float> propellerLiftSpeeds(int frames, float speed, float acceleration);

} // namespace kz2
