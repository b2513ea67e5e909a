#pragma once

#include "SimInput.h"
#include "SimOptions.h"
#include "WorldView.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace kz2::sim {

// Someone at the controls: looks at the world before each frame and uses the input.
class Player {
public:
    virtual ~Player() = default;
    virtual void act(const WorldView& world, SimInput& input) = 0;
    // True while the player keeps the game in the background this frame (no frame is stepped).
    virtual bool wantsBackground() const { return false; }
};

// Frames that a player leaves a shown menu alone before it asks for a run.
inline constexpr std::int64_t MenuLookFrames = 90;

// The seed drives the players' own choices with a source of their own, so that they never draw
// from the game's. The climber and the idle player keep to `keptWorld` (a category name) when one
// is given, so that a long game stays in the world that it was asked for; the monkey goes anywhere.
std::unique_ptr<Player> makePlayer(PlayerKind kind, std::uint32_t seed, const std::string& keptWorld = {});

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

// Pure jump arithmetic: how high above its start a hero rising `vy` points a frame gets under
// `gravity` points a frame squared, moving each frame by its speed after that frame's gravity; 0
// when it falls.
float riseLeft(float vy, float gravity);

} // namespace kz2::sim
