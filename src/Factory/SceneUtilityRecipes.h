#pragma once

#include "Core/EntityId.h"

namespace kz2 {

// A sprite object of the world's front layer, showing the frame through the theme folders.
EntityId createSpriteObject(const char* frameName);
// The editor's placeholder sprite, behind the world.
EntityId createCustomSpriteObject();

// Marker lines of designed scenes.
EntityId createSafeAreaEndLine();
EntityId createNoSceneLine();
EntityId createSceneLimitEndLine();
EntityId createEndLine();

} // namespace kz2
