#pragma once

#include "Core/EntityId.h"

#include <cstdint>

namespace kz2 {

// Boosters that the hero wears: each sets its bit on the hero and becomes the hero's child.
EntityId createJetpack(EntityId hero);
EntityId createPropellerHat(EntityId hero, std::int32_t propellerType);
EntityId createShield(EntityId hero);

// Pick-ups standing on a host platform; each returns the pick-up.
EntityId createJetpackBonus(EntityId host);
EntityId createPropellerHatBonus(EntityId host);
EntityId createShieldBonus(EntityId host);
EntityId createSpringShoesBonus(EntityId host);

// A new static platform carrying the pick-up; each returns the platform.
EntityId createJetpackBonusOnStaticPlatform();
EntityId createPropellerHatBonusOnStaticPlatform();
EntityId createShieldBonusOnStaticPlatform();
EntityId createStaticPlatformWithSpringShoes();

// The spring shoes replace the hero's jump and landing with their own, and give them back; taking
// them off a hero who wears none changes nothing.
void createSpringShoes(EntityId hero);
void removeSpringShoes(EntityId hero);

} // namespace kz2
