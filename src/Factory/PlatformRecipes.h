#pragma once

#include "Core/EntityId.h"
#include "Math/Geometry.h"

#include <functional>
#include <vector>

namespace kz2 {

// The classic platforms. Each returns a new entity that is not yet in a scene; the caller positions
// it and adds it.
EntityId createStaticPlatform();
EntityId createMovingPlatform(float speed); // points a frame; the sign is the direction
EntityId createMovingPlatformWithDefaultSpeed();
EntityId createMovingLoopPlatformWithDefaultSpeed();
EntityId createBrokenPlatform();
EntityId createWarpPlatform();
EntityId createDisappearingPlatform();
EntityId createGoldPlatform();
EntityId createInvisiblePlatform(bool revealOnAwake, float vanishTime);
EntityId createRevealedInvisiblePlatform();
EntityId createHiddenInvisiblePlatform();
EntityId createStaticAnimatedPlatform();
EntityId createStaticPushUpPlatform();
EntityId createStaticBoostUpPlatform();
EntityId createStaticAirDuctPlatform();
EntityId createStaticSpikesPlatform();
EntityId createStaticJawsTrapPlatform();
EntityId createVerticalPlatform(float speed, float range); // points a frame, points
// The four vertical platforms of designed scenes: up first or down first, over a long or short range.
EntityId createVerticalPlaltformConfig1();
EntityId createVerticalPlaltformConfig2();
EntityId createVerticalPlaltformConfig3();
EntityId createVerticalPlaltformConfig4();
EntityId createConcreteBlockPlatform();
EntityId createTondrelPlatform();
EntityId createExplodingPlatform();
EntityId createTimerExplodingPlatform();
// A platform whose weightless body drifts once seen and sinks under a bounce; it floats only in play.
EntityId createSpaceStaticPlatform();
// The moving platform's look on two kinematic bodies that stay where they are put, for something
// else to move.
EntityId createBlueStaticPlatform();
// Two static platforms in one container, at `first` and `second` in its node, that scroll only with
// it and sway no more than once; returns the container.
EntityId createStaticPlatformPair(eng::Vec2 first, eng::Vec2 second);

// The two halves of a broken platform, side by side in its 120 x 36 sprite, as its child entities.
void addBrokenPlatformHalves(EntityId platform);

// A new static platform with something put on it by `attach`; returns the platform.
EntityId onNewStaticPlatform(EntityId (*attach)(EntityId host));

// Changes the platform in place and returns it.
EntityId transformIntoGoldPlatform(EntityId platform);
EntityId transformMovingIntoStaticPlatform(EntityId platform);

// The air duct's propeller: runs of spinning frames (1, 2, 3, 1, ...) broken by short rests on
// frame 0, until at least `minimumFrames`. `drawInclusive(low, high)` gives the run lengths.
std::vector<int> airDuctPropellerFrames(const std::function<int(int, int)>& drawInclusive);

} // namespace kz2
