#pragma once

#include "Core/EntityId.h"

namespace kz2 {

// The game's logo over the world's start; the caller places it where the loading scene left it.
EntityId createLogo();

// Guides that a designed scene places to mark how high a jump, or a spring's jump, reaches from
// where they stand: neither picture nor body, so nothing meets them.
EntityId createJumpRulerGuide();
EntityId createSpringJumpRulerGuide();

// A plain static platform in the gray of bare concrete.
EntityId createGrayPlatform();

} // namespace kz2
