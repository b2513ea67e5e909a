/*
 * Adds up a lift frame by frame to predict its climb; the two speed builders supply the list that
 * findLiftReach() sums, one element longer than the lift has frames.
 */
#include "Components/Boosters/LiftReach.h"

#include "Components/Player/JumpModel.h"

#include <algorithm>
#include <numeric>

namespace kz2 {
namespace {

constexpr int PropellerAcceleratingFrames = 120;
constexpr int PropellerSlowingFrames = 25;
constexpr float PropellerSlowing = -0.14f; // half-scale points per reference frame squared

} // namespace

// The last speed only sets the coast. For speeds {10, 10, 10, 10}, a coast of 20 and a span of 25,
// the reach is 30 + 20 = 50; after 30 points the remaining 20 fit, so releaseClimb is 30. If the
// coast alone exceeds the span, the whole reach is returned.
LiftReach findLiftReach(const std::vector<float>& speeds, int lateFrom, float gravity, float span)
{
    if (speeds.empty()) {
        return {0, 0};
    }
    const auto liftEnd = speeds.end() - 1;
    const float lift = std::accumulate(speeds.begin(), liftEnd, 0.0f);
    const auto lateStart = speeds.begin() + std::clamp(lateFrom, 0, static_cast<int>(speeds.size()) - 1);
    const float late = std::accumulate(lateStart, liftEnd, 0.0f);
    const float coast = findMaxDistanceForJumpOffset(speeds.back(), -gravity);
    const float reach = lift + coast;
    float climbed = 0;
    for (auto speed = speeds.begin(); speed != liftEnd; ++speed) {
        climbed += *speed;
        if (reach - climbed <= span) {
            return {climbed, late + coast};
        }
    }
    return {reach, late + coast};
}

std::vector<float> jetpackLiftSpeeds(int frames, float speed, float acceleration, float maxSpeed)
{
    std::vector<float> speeds {speed};
    for (int frame = 0; frame < frames; ++frame) {
        speeds.push_back(std::min(speeds.back() + acceleration, maxSpeed));
    }
    return speeds;
}

std::vector<float> propellerLiftSpeeds(int frames, float speed, float acceleration)
{
    std::vector<float> speeds {speed};
    for (int frame = 0; frame < frames; ++frame) {
        float change = frame < PropellerAcceleratingFrames ? acceleration : 0.0f;
        // Slowing wins where it overlaps the acceleration: with 130 frames, the speed stops
        // growing at frame 105 instead of 120.
        if (frame >= frames - PropellerSlowingFrames) {
            change = PropellerSlowing;
        }
        speeds.push_back(speeds.back() + change);
    }
    return speeds;
}

} // namespace kz2
