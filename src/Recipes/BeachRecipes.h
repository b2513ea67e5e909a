#pragma once

#include "Core/EntityId.h"

namespace kz2 {

// Palms that stand on a host platform and rustle when the hero brushes them; each returns the palm,
// a child entity of the host that enters and leaves the scene with it.
EntityId createCoconutPalmTree(EntityId host);
EntityId createDualPalmTree(EntityId host);

// A new static platform with a palm on it; returns the platform. The coconut palm's platform is
// grass or sand, even odds.
EntityId createStaticPlatformWithCoconutPalmTree();
EntityId createStaticPlatformWithDualPalmTree();

} // namespace kz2
