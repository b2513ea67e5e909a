#pragma once

#include "WorldView.h"

#include <cstdint>
#include <map>
#include <optional>
#include <set>

namespace kz2::sim {

inline constexpr float PlatformHalfWidth = 60.0f; // points
inline constexpr float EdgeMargin = 30.0f; // points inside the world's sides that the hero lands at
inline constexpr float BoosterAbovePlatform = 27.0f; // points from its platform's middle up to a booster's

// Pure steering: the stick value that brings a hero at `heroX`, moving `velocityX` points a frame,
// to `targetX` across a world of `worldWidth` points that wraps at its sides. The hero answers the
// stick late, so the steering aims from where the hero will be a few frames on.
float steerToward(float heroX, float velocityX, float targetX, float worldWidth);

// What the climber has learnt of the jump by watching the hero.
struct JumpSense {
    float gravity = 0.6f; // points a frame squared
    float contactOffset = 90.0f; // points from a platform's middle up to the hero that touches it
};

// A place to come down on: what is there, where the hero is when its feet touch, and how high
// landing there takes the hero.
struct Landing {
    std::uint64_t thing = 0; // a platform or a booster of the view
    eng::Vec2 aim; // screen points
    float worth = 0.0f; // points
};

// Pure choice of where the jump under way should come down: the landing worth most among those
// that it can still reach and whose way keeps clear of monsters (any reachable one when none is
// clear). Springs, trampolines, flying pick-ups and teleporter pads not yet `spent` are worth their
// lift; a `spent` platform (a used boost-up one or pad, one that gave way) is no landing. The `current` aim
// stays unless a landing clearly better comes into reach, or it goes out of reach; with nothing reachable the
// current aim stays too. A `bold` climber, one that has bounced on the same platform for a while, counts
// every way as clear: a player takes the risk of passing a monster rather than bounce below it for minutes.
std::optional<Landing> chooseLanding(const WorldView& world, const JumpSense& sense,
    const std::set<std::uint64_t>& spent, const std::optional<Landing>& current, bool bold = false);

// Pure lead on moving platforms: the view with each platform that `moved` names (points a frame, by
// id, the scroll taken out) where it will be when the jump under way comes down to its height, as a
// player aims ahead of a step that slides. Without it the climber trailed a moving step by the
// distance that it slid while the hero fell, came down beside it and lost the run.
WorldView ledView(
    const WorldView& world, const JumpSense& sense, const std::map<std::uint64_t, eng::Vec2>& moved);

// Pure jump arithmetic: how high above its start a hero rising `vy` points a frame gets under
// `gravity` points a frame squared, moving each frame by its speed after that frame's gravity; 0
// when it falls.
float riseLeft(float vy, float gravity);

// Points between `a` and `b` across a world of `width` points that wraps at its sides.
float wrappedDistance(float a, float b, float width);

// Where the hero is when its feet touch a platform, or a booster standing `raised` points up from
// its platform's middle. Platforms reach past the sides of the world, where the hero cannot follow:
// it lands on their part on the screen.
eng::Vec2 standOn(
    const WorldView& world, const WorldView::Thing& thing, const JumpSense& sense, float raised);

// Platforms that take one landing and are no landing after it: a pad fires once and a platform that
// gives way lets the hero through while it still shows. A climber that aimed at one again fell
// through it.
bool spentByALanding(std::int32_t type);

} // namespace kz2::sim
