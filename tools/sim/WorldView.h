#pragma once

#include "Math/Geometry.h"

#include <cstdint>
#include <vector>

namespace kz2::sim {

// What a player can see of the game before a frame: read from the running game, never written.
struct WorldView {
    struct Thing {
        eng::Vec2 position; // points in the world layer
        eng::Vec2 screen; // the same place in screen points, where a tap lands
        float halfWidth = 0.0f; // points
        std::int32_t type = 0;
    };

    std::int64_t frame = 0;
    std::int32_t sceneMode = -1; // the game scene's mode, -1 without one
    bool interactive = false; // the machine runs a scene that takes input, not a transition
    bool inRun = false; // a run that the hero can still play
    bool hasHero = false;
    eng::Vec2 hero; // points
    eng::Vec2 heroVelocity; // points a frame
    float worldWidth = 640.0f; // points
    std::vector<Thing> platforms;
    std::vector<Thing> monsters;
};

} // namespace kz2::sim
