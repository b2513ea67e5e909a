#pragma once

#include "Core/EntityId.h"
#include "Core/Message.h"
#include "Math/Geometry.h"

#include <functional>

namespace kz2 {

// The two halves of a teleport that the pad and the arrival share: the hero leaves play under a
// column of light on the pad, and comes back under it on the portal.

// `Msg_Teleport`: the pad has shot the hero up. A theme that will bring the hero down on a portal
// says so in `taken`; when none does, the pad gives the hero back its collisions and control, so
// that a pad in a world without arrivals never strands the hero in the air.
struct MsgTeleport : Payload<MsgTeleport, "MsgTeleport"> {
    EntityId hero;
    bool taken = false;

    explicit MsgTeleport(EntityId heroId)
        : Payload(Msg_Teleport)
        , hero(heroId)
    {
    }
};

namespace teleport {

inline constexpr const char* PadNode = "teleSprite";
inline constexpr float LaunchJump = 100.0f; // points a frame as the hero leaves the pad
inline constexpr float ArrivalJump = 18.0f; // points a frame as the hero is let go on the portal

// Which half: leaving the pad turns the hero edge-on and fades it out, arriving turns it back.
enum class Turn { Away, Back };

// The hero hangs still, passes through everything and can neither shoot nor steer.
void takeHeroOutOfPlay(EntityId hero);
// Collisions, shooting and steering back, at `jump` points a frame, and the body seen face-on.
void giveHeroBackPlay(EntityId hero, float jump);

// A short flash on the pad's picture (its "teleSprite" child) at `at` in that picture's space;
// nothing when the pad or the flash's frame is missing.
void flashPad(EntityId pad, eng::Vec2 at);

// The light column over the hero and the body's turn. `done` runs once when the light has played,
// also when its frames or the hero's body are missing: the hero must never stay out of play.
void playLight(EntityId hero, Turn turn, const std::function<void()>& done);

} // namespace teleport
} // namespace kz2
