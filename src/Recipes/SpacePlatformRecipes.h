#pragma once

#include "Core/EntityId.h"

namespace kz2 {

// One falling rock of a broken platform. Its sprite is a stand-in: the platform that breaks hands
// the piece its own rock sprite, places it, sets its fall going and adds it to the scene.
EntityId createSpaceCrumblingPlatformRockPieceEntity();

} // namespace kz2
