#pragma once

#include "Core/EntityId.h"

#include <cstdint>

namespace kz2 {

// The woodland's heavy things: a buffalo that walks a little way along its platform, and logs that
// tumble under strong gravity.

// A buffalo standing on the host; returns the buffalo.
EntityId createBuffalo(EntityId host);
// A static platform with a buffalo on it; returns the platform.
EntityId createBuffaloOnPlatform();

// A loose log showing the themed frame, rolling on a body of `bodyShape` and met through a sensor
// of `contactShape`.
EntityId createLogTrunk(const char* frameName, std::uint64_t bodyShape, std::uint64_t contactShape);
EntityId createLog();
EntityId createVerticalLog();
// The vertical log lying on its side.
EntityId createHorizontalLog();

} // namespace kz2
