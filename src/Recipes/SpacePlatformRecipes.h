#pragma once

#include "Core/EntityId.h"

namespace kz2 {

// A static platform that the space monsters may shoot or eat; a hero's shot breaks it too.
EntityId createSpaceMonsterDestroyablePlatformEntity();
// A platform of cheese that gives way under the first landing.
EntityId createSpaceCheesePlatformEntity();
// A rock platform that bursts into falling rocks under a landing or a loose object.
EntityId createSpaceCrumblingPlatformEntity();
// The same rock floating free in gameplay, its rocks falling slowly; nothing builds it by name.
EntityId createSpaceBrokenPlatformEntity();

// One falling rock of a broken platform. Its sprite is a stand-in: the platform that breaks hands
// the piece its own rock sprite, places it, sets its fall going and adds it to the scene.
EntityId createSpaceCrumblingPlatformRockPieceEntity();

} // namespace kz2
