#pragma once

#include "Core/EntityId.h"
#include "Math/Geometry.h"

namespace kz2 {

// The mine's lit and explosive objects, and what the mine puts on the hero. The fuse platforms also
// serve the desert.
EntityId createLanternPlatform();
// A head-lamp glow on the hero, already in the scene, placed for the hero facing left, right and
// to the front.
void createPlayerFlashlight(EntityId hero, eng::Vec2 left, eng::Vec2 right, eng::Vec2 front);
// Takes the head-lamp off again; nothing when the hero wears none.
void removePlayerFlashlight(EntityId hero);
EntityId createMinerProjectile();
EntityId createMinerLightPlatform();
// The detonator box, standing on the host platform.
EntityId createTNT(EntityId host);
EntityId createMinerTNTPlatform();
EntityId createMinerTNTMinedPlatform();
EntityId createMinerFuseExplodingRoot();
EntityId createMinerFuseExplodingPlatform();
EntityId createMinerTimerFuseExplodingPlatform();
// The green jumper on a fuse that lights once the hero is near, whether or not it can reach it.
EntityId createMinerGreenJumperMonsterOnStaticPlatform();

} // namespace kz2
