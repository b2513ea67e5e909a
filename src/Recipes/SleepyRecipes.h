#pragma once

#include "Core/EntityId.h"

namespace kz2 {

// The sleepy world's sheep. Given a valid host platform, a sheep stands on it and the host is
// answered; otherwise the sheep itself. A dynamic sheep drops onto what is below it and keeps upright.
EntityId createSleepySheepYellowEyes(EntityId host, bool dynamic);
EntityId createSleepySheepYellowEyesOnStaticPlatform();
EntityId createSleepySheepYellowEyesStatic();
EntityId createSleepySheepYellowEyesDynamic();
EntityId createSleepyFlyingSheepGreenEyes();
EntityId createSleepySheepNightCap(EntityId host, bool dynamic);
EntityId createSleepySheepNightCapOnStaticPlatform();
EntityId createSleepySheepNightCapStatic();

// The floating pillow that swallows the hero.
EntityId createSleepyPillowMonster();
// A swarm of fireflies that enters from above the screen.
EntityId createSleepyFireflies();

// Pillow versions of the classic platforms: each landing squashes the pillow, with a soft sound of
// its own and no dust.
EntityId createStaticPillowPlatform();
EntityId createMovingPillowPlatform();
EntityId createWarpPillowPlatform();
EntityId createInvisiblePillowPlatform(bool revealOnAwake);
EntityId createMovingLoopPillowPlatformWithDefaultSpeed();

} // namespace kz2
