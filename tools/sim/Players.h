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

} // namespace kz2::sim
