#pragma once

#include "Core/EntityId.h"

namespace kz2 {

// The mine's creatures and carts. Those given a host platform ride it as its child; an invalid host
// leaves them to scroll by themselves.
EntityId createMinerRockMonster(EntityId host);
// The rock monster's look and footsteps without play: no body, health or sound of its own.
EntityId createMinerRockMonsterStatic(EntityId host);
EntityId createMinerRockMonsterOnStaticPlatforms();
EntityId createMinerCentipede();
EntityId createMinerCentipedeOnStaticPlatforms();
EntityId createMinerBatMonster();
// A bat that flaps where it is placed, for decoration.
EntityId createMinerBatMonsterStatic();
EntityId createMinerHammerMonster(EntityId host);
EntityId createMinerHammerMonsterOnStaticPlatform();
// The jackhammer miner on a timed fuse, or on a mined charge: the blast leaves a wreck, and the miner
// caught in it comes apart.
EntityId createMinerHammerMonsterOnFuseExplodingPlatform();
EntityId createMinerHammerMonsterOnTNTMinedPlatform();
EntityId createMinerMonsterInWagon();
// A static platform with a miner swinging in a wagon under it.
EntityId createRailPlatformForWagon();
EntityId createMinerCoalCart();
// A miner riding in the basket given, in its basket sprite; a stomp knocks it out. The second has
// a basket front and handle of its own, for the handle baskets.
EntityId createMinerMonster(EntityId basket);
EntityId createMinerMonsterForBasket(EntityId basket);
// A miner hanging from a wire: a stomp drops it, a shot fades it.
EntityId createMinerPulleyWireMonster();

} // namespace kz2
