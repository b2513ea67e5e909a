#pragma once

#include "Core/EntityId.h"

namespace kz2::gameOverEntities {

// Look-alikes of a few classic objects whose bodies are dynamic, so that they tumble down the
// game-over screen and knock into each other. Each returns a new entity that is not yet in a scene;
// the caller places it, sets it falling and adds it.
EntityId createStaticPlatform();
EntityId createBrokenPlatform();
EntityId createClassicGreenJumperMonster();
EntityId createClassicFlyingCyclopMonster();
EntityId createClassicWiggleMonster();

} // namespace kz2::gameOverEntities
