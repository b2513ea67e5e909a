#pragma once

#include "SimInput.h"
#include "SimOptions.h"
#include "WorldView.h"

#include <cstdint>
#include <memory>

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
// from the game's.
std::unique_ptr<Player> makePlayer(PlayerKind kind, std::uint32_t seed);

// Pure steering: the stick value that brings a hero at `heroX`, moving `velocityX` points a frame,
// to `targetX` across a world of `worldWidth` points that wraps at its sides. The hero answers the
// stick late, so the steering aims from where the hero will be a few frames on.
float steerToward(float heroX, float velocityX, float targetX, float worldWidth);

// Pure jump arithmetic: how high above its start a hero rising `vy` points a frame gets under
// `gravity` points a frame squared; 0 when it falls.
float riseLeft(float vy, float gravity);

} // namespace kz2::sim
