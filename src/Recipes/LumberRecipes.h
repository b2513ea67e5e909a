#pragma once

#include "Core/EntityId.h"

namespace kz2 {

// The woodland's objects: a beaver that drops acorns, wooden platforms that fall when landed on or
// when a beaver knocks them, the two platform beavers and the chainsaw one of them leaves.

EntityId createAcornEntity();
// A beaver holding six acorns, standing somewhere along the host; returns the beaver.
EntityId createNutBeaverMonster(EntityId host);
EntityId createNutBeaverOnStaticPlatform();

// Wood that falls when the hero lands on it.
EntityId createFallingPlatform();
// Wood that falls only when something knocks it.
EntityId createBeaverPlatform();

// The beavers stand on the host's left end and return themselves.
EntityId createBeaverKnockPlatformMonster(EntityId host);
EntityId createBeaverDropPlatformMonster(EntityId host);
// A beaver on a beaver platform, walking the way the name says; each returns the platform.
EntityId createBeaverKnockPlatformMonsterMovingLeftToRightOnStaticPlatform();
EntityId createBeaverKnockPlatformMonsterMovingRightToLeftOnStaticPlatform();
EntityId createBeaverDropPlatformMonsterMovingLeftToRightOnStaticPlatform();
EntityId createBeaverDropPlatformMonsterMovingRightToLeftOnStaticPlatform();

EntityId createChainsawPlatform();

// The spinning axe that the woodland and stone-age heroes throw on a parabola; the thrower places it,
// gives it its speed and adds it.
EntityId createAxeProjectile();

} // namespace kz2
