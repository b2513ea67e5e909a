#pragma once

#include "Core/EntityId.h"
#include "Platform/AudioManager.h"

#include <cstdint>

namespace eng {
class Node;
}

namespace kz2 {

// Boosters that lift the hero compute their flight in half-scale points and double it on the way out.
constexpr float HalfScale = 2.0f; // full-scale points per half-scale point

// A worn booster's own motion once it has let go of the hero: each frame it moves by its speeds
// times a scale, its speeds change by their accelerations, and it shows its angle and turns on.
struct DetachedFlight {
    float speed; // points (or half-scale points) per reference frame, up
    float acceleration;
    float sideSpeed = 0.0f;
    float sideAcceleration = 0.0f;
    float rotation = 0.0f; // degrees
    float spin = 1.0f; // degrees per reference frame

    void step(eng::Node* node, float scale, float f);
};

// A pick-up of a lifting booster: nothing but a shield may be worn, and no spell may be on the hero.
bool canTakeLiftingBooster(std::int32_t hasPowerUp, bool underSpell);
// A shield joins a hero who wears nothing, or only a propeller hat or a jetpack.
bool canTakeShield(std::int32_t hasPowerUp);

// Broadcasts `Msg_Booster_Started` or `Msg_Booster_Ended` with the booster's type.
void announceBooster(std::int32_t messageId, std::int32_t boosterType);
constexpr float BoosterLoopFadeSeconds = 0.25f;
// Fades a booster's loop out on the hero's root node and forgets it; stops it at once when the hero
// has no node to run the fade.
void fadeOutBoosterLoop(EntityId hero, AudioManager::SoundId& loop, float seconds = BoosterLoopFadeSeconds);
// Gives a spent booster a visibility component sized from the frame its sprite shows, so that it
// leaves the scene once it falls below the screen.
void removeBelowScreen(EntityId booster);

} // namespace kz2
