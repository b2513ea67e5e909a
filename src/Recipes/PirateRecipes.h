#pragma once

#include "Core/EntityId.h"

namespace kz2 {

// Ghosts that walk and wobble along the world.
EntityId createPirateMonsterGhostGreen();
EntityId createPirateMonsterGhostCyan();
EntityId createPirateMonsterGhostTransparent();

// Captains and skeletons that hop on the spot, facing the hero; they ride a platform.
EntityId createBouncingPirateMonsterCaptain1();
EntityId createBouncingPirateMonsterSkeleton1();
EntityId createBouncingPirateMonsterCaptain2();
EntityId createBouncingPirateMonsterSkeleton2();

// The same on a new static platform; each returns the platform.
EntityId createCaptain1inStaticPlatform();
EntityId createSkeleton1inStaticPlatform();
EntityId createCaptain2inStaticPlatform();
EntityId createSkeleton2inStaticPlatform();

} // namespace kz2
