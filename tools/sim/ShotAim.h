#pragma once

#include "WorldView.h"

#include <cstdint>
#include <optional>
#include <set>

namespace kz2::sim {

// Pure aim: where on the screen a touch sends the hero's shot from `hero` through `target` (screen
// points); none when the target is below the hero or wider than a shot can turn.
std::optional<float> touchToShoot(eng::Vec2 hero, eng::Vec2 target);

// Pure aim of the court's basketball, which leaves the hero's hands at least as fast as the hero climbs
// and falls steeply: the touch whose throw from `hero`, rising `heroVelocityY` points a frame, comes
// through `target` on its lower arc; none when no throw within the shot's turn reaches it.
std::optional<float> touchToThrow(eng::Vec2 hero, float heroVelocityY, eng::Vec2 target);

// Pure aim of a thrown shot that leaves from just above the hero rising `rise` (the shot's own speed
// unit) and falls under the game's throw gravity, its sideways speed set by the touch alone: the
// touch whose throw first passes through `target`: on its way up for a target above where it leaves,
// on its way down for one below; none when the throw never gets that high, takes too long, or the
// touch would lie off the screen.
std::optional<float> touchToLob(eng::Vec2 hero, float rise, eng::Vec2 target, float worldWidth);

// Pure flight of the court's basketball thrown by a touch at `touchX` from `hero`, rising
// `heroVelocityY` points a frame: where it leaves the hands and its velocity, in the time of the
// throw's own gravity, which pulls it down 2.5 points per unit squared.
struct BallArc {
    eng::Vec2 spawn; // screen points
    eng::Vec2 velocity; // points per unit of the throw's time
};
BallArc ballArc(eng::Vec2 hero, float heroVelocityY, float touchX);

// Pure check of a throw's way: the ball bounces off any platform that it meets, so a throw whose arc
// crosses one before it reaches `target` is no throw at it.
bool throwIsClear(const WorldView& world, float touchX, eng::Vec2 target);

// Pure choice of a throw at a hoop, as a player takes a shot at a basket within reach: the touch that
// leans the throw toward the nearest rim above the hero that is not yet in `thrownAt`, and that rim.
struct HoopThrow {
    std::uint64_t hoop = 0;
    float touchX = 0.0f; // screen points
};
std::optional<HoopThrow> throwAtHoop(const WorldView& world, const std::set<std::uint64_t>& thrownAt);

} // namespace kz2::sim
