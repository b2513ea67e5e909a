#pragma once

#include "Core/EntityId.h"

namespace kz2 {

// The fireman's objects. The wood platform burns away under the first landing; the ladder's back
// half slides up when landed on; the kitty waits on a burning fuse for the water; the fire monster
// sets a burnable platform below it alight once.
EntityId createDisappearingWoodPlatform();
// Returns the front ladder; the back ladder rides it as its child.
EntityId createFiremansLadderEntity();
// The kitty and its fuse fire on the host platform, both its children; returns the kitty.
EntityId createFiremansKitty(EntityId host);
EntityId createFiremansKittyOnStaticPlatform();
EntityId createFireMonster();
// Plain platforms that a fire monster may set alight.
EntityId createBurnableStaticPlatform();
EntityId createBurnableWoodPlatform();
// Sets a sprite platform already in the scene on fire: it ignites, burns and knocks out whoever
// lands, until a shot puts it out. A platform that burns, or has no sprite, is left as it is.
void convertToBurningPlatform(EntityId platform);
// A wood platform that enters the scene burning.
EntityId createBurningWoodPlatform();
// The water shot and its splash.
EntityId createFiremanProjectile();
EntityId createFiremanProjectileSplashEntity();
// A wall of smoke across the screen, centred on the visible area when it enters the scene.
EntityId createFiremanSmoke();

} // namespace kz2
