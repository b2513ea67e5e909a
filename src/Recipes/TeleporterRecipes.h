#pragma once

#include "Core/EntityId.h"

namespace kz2 {

// Turns the host into a teleporter: a pad on its top that takes the hero up at the first landing.
// Returns the host.
EntityId createTeleporterPlatform(EntityId host);
// A new static platform with a teleporter pad; returns it.
EntityId createTeleporterFromPlatform();
// Turns the host into the arrival end of a teleport: a plain platform wearing the pad's switched-off
// picture, standing still. Returns the host.
EntityId createTelePortalPlatform(EntityId host);

} // namespace kz2
