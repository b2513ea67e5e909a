#pragma once

#include "Core/EntityId.h"

namespace kz2 {

// Attachments that stand on a host platform and ride with it; each returns the attachment.
EntityId createSpring(EntityId host);
EntityId createTrampoline(EntityId host);
EntityId createLaundryBasket(EntityId host);
EntityId createMagnetPlatformsBonus(EntityId host);

// A new static platform carrying the attachment; each returns the platform.
EntityId createStaticPlatformWithSpring();
EntityId createStaticPlatformWithTrampoline();
EntityId createStaticPlatformWithLaundryBasket();
EntityId createStaticPlatformWithMagnetPlatforms();

// Worn by the hero: child entities of the wearer that set its power-up bit.
EntityId createMagnet(EntityId wearer);
EntityId createTrampolineEnergyField(EntityId wearer);

// The hero's seed; the caller places it, sets it moving and adds it.
EntityId createProjectile();
// A basketball with a bouncing body; its thrower places it and sets it moving.
EntityId createBasketballProjectile();
// A football that flies along a parabola, for a thrower that gives it its velocity.
EntityId createFootballProjectile();
// A beach ball whose physics body the thrower sets spinning; it leaves only below the screen.
EntityId createSouthBeachProjectile();

// The layered paper behind the classic world.
EntityId createClassicBackground();

// Sets or clears one power-up bit in the wearer's `hasPowerUp`, keeping the others.
void setPowerUpBit(EntityId wearer, std::int32_t bit, bool on);

} // namespace kz2
