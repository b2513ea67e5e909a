#pragma once

#include "Core/Component.h"
#include "Math/Geometry.h"

#include <array>

namespace kz2 {

// The sounds of a ball that comes off a head: the pass sounds of the court.
inline constexpr std::array<const char*, 4> ballBounceAudio {"monster/basketball/mo_basketball_pass_1",
    "monster/basketball/mo_basketball_pass_2", "monster/basketball/mo_basketball_pass_3",
    "monster/basketball/mo_basketball_pass_4"};

// The velocity (physics units) of a ball that bounces off a head: halfway between the direction from
// the head to the ball and straight up, at 30 to 36 for draws of `speedDraw` in [0, 1).
eng::Vec2 helmetBounceVelocity(eng::Vec2 head, eng::Vec2 ball, float speedDraw);

// The court helmet: a falling ball, the hero's own or a rival's, that lands on the hero's head is
// thrown back up with a spin.
class BasketballHelmetComponent
    : public ComponentType<BasketballHelmetComponent, "BasketballHelmetComponent", BehaviorComponent> {
public:
    void handleMessage(Message& message) override;
};

} // namespace kz2
