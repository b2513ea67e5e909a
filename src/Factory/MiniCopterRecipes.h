#pragma once

#include "Core/EntityId.h"

#include <cstdint>

namespace kz2 {

// The invisible leader of a copter formation.
EntityId createMiniCopterRoot();
// One flying copter of the kind (1 or 2), ready to be attached to a formation root.
EntityId createMiniCopter(std::int32_t kind);
// A copter that flies a figure-eight on its own.
EntityId createStaticMiniCopter();
// A letter that a copter could drop.
EntityId createMiniCopterCollectible(std::int32_t kind);
// A star coin that a caught copter drops; its moving body slows with the linear damping.
EntityId createSceneCoinCollectible(float linearDamping);
// The spawner markers of designed scenes: a steady formation, and a zigzag one.
EntityId createMiniCoptersSpawn();
EntityId createSmartMiniCopterSpawn();

} // namespace kz2
