#pragma once

#include "Core/EntityId.h"

namespace kz2 {

// The space world's monsters. The caller places each and adds it to the scene.

// An alien at its console that shoots destroyable platforms.
EntityId createSpacePlatformDestroyingMonsterEntity();
// The alien's laser shot; the alien places it, aims it and adds it.
EntityId createSpacePlatformDestroyingMonsterProjectileEntity();
// A monster that eats the destroyable platforms above it.
EntityId createSpacePlatformEatingMonsterEntity();
// A cyclops bobbing on its thrusters.
EntityId createSpaceThrustersFlyingCyclopMonster();
// The winged cyclops in space; nothing builds it by name.
EntityId createSpaceFlyingCyclopMonster();
// A flying saucer carrying a platform: two hits bring it down, and it stays where it stopped as a
// plain platform.
EntityId createUFOPlatform();
// A small alien ship flying a wide figure of eight, in menus too.
EntityId createSpaceShipAlien();

} // namespace kz2
