#pragma once

#include "Math/Geometry.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace eng {
class Node;
}

namespace kz2::sim {

// What a player can see of the game before a frame: read from the running game, never written.
// Everything is placed as it shows on the screen, where the world wraps at its sides.
struct WorldView {
    struct Thing {
        eng::Vec2 position; // screen points, where a tap lands
        std::int32_t type = 0;
        std::uint64_t id = 0; // the same thing keeps its id from frame to frame
    };

    std::int64_t frame = 0;
    std::int32_t sceneMode = -1; // the game scene's mode, -1 without one
    bool interactive = false; // the machine runs a scene that takes input, not a transition
    bool inRun = false; // a run that the hero can still play
    bool hasHero = false;
    eng::Vec2 hero; // screen points
    eng::Vec2 heroVelocity; // points a frame, against the world (the scroll taken out)
    bool throwsBalls = false; // the hero's shot is a basketball that falls as it flies
    float lobRise = 0.0f; // the upward speed of the hero's next thrown shot; 0 when it shoots straight
    float worldWidth = 640.0f; // points
    std::vector<Thing> platforms;
    std::vector<Thing> monsters;
    std::vector<Thing> boosters; // springs, trampolines and the pick-ups that carry the hero up
    std::vector<Thing> placed; // what the caller keeps placing in the hero's way, whatever its class
    std::vector<Thing> hoops; // rims that a thrown ball scores through
    // A first-start card (consent, age) on the screen: the middle of the button that answers it next.
    std::optional<eng::Vec2> cardButton;
    // The world (category name) of the character that the carousel shows, or that the run wears.
    std::string shownWorld;
};

// Where a node shows on the screen: the point that its anchor marks, the middle of a sprite. A node's
// own origin is the lower left corner of what it draws, more than half a platform off its middle.
eng::Vec2 screenPlace(const eng::Node& node);

} // namespace kz2::sim
