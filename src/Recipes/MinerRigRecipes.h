#pragma once

#include "Core/EntityId.h"

namespace kz2 {

// The mine's hanging things: baskets on chains and handles, loose chains, and baskets on ropes over
// pulley wheels. Each recipe builds its bodies and joints in the active physics world, with its
// root at the origin; the caller places the result.

// A basket with a handle of eight steel links; its top is a bouncy wooden landing.
EntityId createMinerBasketWithChain();
// A basket with a rigid handle, for a rider or a miner; it swings on its own body.
EntityId createMinerBasketWithHandle();
// The lift's heavier basket, which the hero falls into.
EntityId createMinerJetpackBasketWithHandle();
// The chain basket with a miner in it.
EntityId createMinerMonsterInBasket();
// The handle basket with a miner in it.
EntityId createMinerMonsterInBasketHandle();
// A miner in a chain basket swinging on a straight chain under a static platform; answers the
// platform.
EntityId createMinerMonsterAttachedToStaticPlatform();
// A hanging chain, from its top.
EntityId createStraightChain();
EntityId createFixedChain();
EntityId createStraightChainSmall();
// A miner in a handle basket on a rope 2000 points below a small wheel, the rope running up over a big wheel
// that follows the climbing hero; side +1 is the left-hand rig, -1 its mirror.
EntityId createMinerMonsterAttachedToPulley(float side);
EntityId createMinerMonsterAttachedToPulleyRight();
EntityId createMinerMonsterAttachedToPulleyLeft();
// The lift: the jetpack basket 500 points below a wheel.
EntityId createMinerBasketAttachedToPulley();
// The menus' picture of the hero riding a basket under a wheel, swinging, without physics.
EntityId createMinerBasketAttachedToPulleyStatic(float scale);

} // namespace kz2
