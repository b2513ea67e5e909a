#pragma once

#include "Core/EntityId.h"

#include <functional>
#include <string>

namespace kz2 {

// A balloon that rises against the world's gravity and drifts in the wind.
EntityId createBalloon();
// What a burst balloon drops: a token, taken at the hero's touch.
EntityId createBalloonCollectible();
// A balloon tied by a string to the host platform; answers the string. `wakeNow` for a host that is
// already in the scene.
EntityId createBalloonOnRope(EntityId host, bool wakeNow);
// A new static platform with a balloon tied to it; answers the platform.
EntityId createStaticPlatformWithBalloon();
// Where the letters that balloons drop come from; none until the word collections set one.
void setBalloonLetterSource(std::function<std::string()> source);

} // namespace kz2
