#pragma once

#include "Core/EntityId.h"

namespace kz2 {

// A loose rock lying on a platform, drawn by the named frame; it waits for its platform to shake it
// off.
EntityId createRock(const char* frameName);
// A static platform with up to two loose rocks on it, shaken off by landings and quakes.
EntityId createMountainStaticPlatformWithRocks();
// Turns the host into a mountain platform with one or two rocks; with two it crumbles at its first
// landing. Returns the host.
EntityId createCrumblePlatformWithRocks(EntityId host);
// The same on a new static platform; returns the platform.
EntityId createMountainCrumbleStaticPlatformWithRocks();

} // namespace kz2
