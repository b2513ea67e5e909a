#pragma once

#include "Core/EntityId.h"

namespace kz2 {

// The platform whose sparks crackle along it and whose every bounce shocks the hero, for show.
EntityId createElectricPlatform();
// Turns the host into a platform whose lamps chase along it and whose every bounce lights the hero's
// helmet; returns the host.
EntityId createLightingPlatform(EntityId host);
// A new static platform made a lighting platform; returns it.
EntityId createSceneLightingPlatform();

} // namespace kz2
