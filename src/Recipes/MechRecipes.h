#pragma once

#include "Core/EntityId.h"

#include <string>

namespace kz2 {

// The name of a frame of the yard's own art ("mech.png" ...): the running theme's look of it when the
// theme has one, else the default look, which the start-up loads so that the yard's objects stand in
// any world without a sheet read in play.
std::string mechArtFrameName(const char* name);

// The mech world's objects. The walking suit's pick-up stands on a platform; putting the suit on and
// taking it off swap the hero's look, landings and shooter, and leave the hero with exactly the
// bodies it had before.
EntityId createMechBonusOnPlatform(EntityId host);
EntityId createMechBonusInScene();
void createMechPlayer(EntityId hero);
// Returns the empty suit, falling from where the hero is; the caller adds it to the scene.
EntityId removeMechPlayer(EntityId hero);

// A platform with a turret that shoots at target platforms, and the turret's shot.
EntityId createShootingPlatform();
EntityId createShootingPlatformProjectile();
// A static platform that one hit, of the turret or of the hero, removes.
EntityId createMechShootingPlatformDestroyablePlatformEntity();
// The gray mech, closed until the hero comes near, and on a platform of its own.
EntityId createMechGrayMonsterEntity();
EntityId createMechGrayMonsterOnStaticPlatform();
// The green mech idling on a platform of its own.
EntityId createMechGreenMonsterOnStaticPlatform();

} // namespace kz2
