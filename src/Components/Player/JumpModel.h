#pragma once

#include "Core/EntityId.h"
#include "Math/Geometry.h"

namespace kz2 {

// The one discrete jump model that every bounce follows. A jump speed v is points per 1/60-second
// frame, positive upward; gravity g is points per frame squared. In its first frame a body rises v,
// then v - g, v - 2g and so on, so after m frames it has risen m*v - g*m*(m - 1)/2 and its apex lies
// (2v + g)^2 / (8g) above the start. "Signed" functions take the vertical acceleration a with its
// sign (-g for a fall); "magnitude" functions take g as a positive number.

// Jump constants and the global properties derived from them; run once at start-up, after the
// screen coefficients are known.
void configureConstantsForJumpPhysics();
// The slower set of constants the game was first tuned with.
void configureConstantsForJumpPhysicsForReferenceDevice();

// Apex height for speed v under Globals::GravityOffset.
float findMaxDistanceForJumpOffset(float v);
// Apex height for speed v under the signed acceleration a.
float findMaxDistanceForJumpOffset(float v, float a);
// Seconds until the apex under the signed acceleration a.
float findTimeToTopOfJump(float v, float a);
// Where a jump with speed v under the signed acceleration a that left `start` is after t seconds.
eng::Vec2 calcJumpPositionForTime(float t, float v, float a, const eng::Vec2& start);
// Whether a jump with speed v under gravity magnitude g from `from` rises to the height of `to`.
bool isLocationReachable(const eng::Vec2& from, const eng::Vec2& to, float v, float g);
// The smallest speed, with a small margin, whose apex under gravity magnitude g is d points higher.
float FindInitialVelocityForFastestReachToDistance(float d, float g);
// Whole frames until a body at height `current` with speed v passes `target` on its way down under
// Globals::GravityOffset, or -1 when the target lies above the apex.
int framesToReachTarget(float target, float v, float current);
// The point of the line through a and b nearest to p; a itself when a and b coincide.
eng::Vec2 computeClosetPointOnLine(eng::Vec2 a, eng::Vec2 b, eng::Vec2 p);
// The hero's node y minus e's node y.
float getDistanceToPlayer(EntityId e);

// Searches of the active scene's platforms (static, moving and moving-loop, or proxies for them).
// Each writes the entity found into `out` and says whether it found one.
bool findNearestPlatformToLocation(const eng::Vec2& loc, EntityId& out);
// The most recently added platform above loc within maxDx that a jump (v, g magnitude) reaches.
bool findFarthestReachablePlatformAboveLocation(
    const eng::Vec2& loc, float v, float g, EntityId& out, float maxDx);
// The earliest added platform above loc within maxDx that a jump (v, g magnitude) reaches.
bool findNearestReachablePlatformAboveLocation(
    const eng::Vec2& loc, float v, float g, EntityId& out, float maxDx);
// The most recently added reachable platform below loc.
bool findNearestReachablePlatformUnderLocation(const eng::Vec2& loc, float v, float g, EntityId& out);
// The earliest added platform whose node position lies above loc.
bool findNearestPlatformAboveLocation(const eng::Vec2& loc, EntityId& out);

// The x of the n-th object of a row that zig-zags across the band between the screen's side margins,
// starting at x0 and moving step points per object (leftward for a negative step). Always whole.
float findLateralObjectPositionInSceneSpace(unsigned n, float x0, float step);
// The rightward formula alone: a negative step acts as 0.
float findLateralObjectPositionInSceneSpaceInitialPositive(unsigned n, float x0, float step);
// The leftward formula alone: a positive step acts as 0.
float findLateralObjectPositionInSceneSpaceInitialNegative(unsigned n, float x0, float step);

} // namespace kz2
