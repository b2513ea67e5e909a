#pragma once

#include "Core/EntityId.h"

#include <cstdint>

namespace kz2 {

// Coins: level points, taken on contact with the hero.
EntityId createSceneCoin();
// A coin whose shine starts at that fraction of its cycle, or at that frame of it.
EntityId createSceneCoin(float startCycleCoefficient);
EntityId createSceneCoin(std::int32_t startCycleIndex);
EntityId createSceneSingleCoin();
// A coin riding on the host, `height` points above its top and up to `spread` points off its anchor.
EntityId createSceneCoinOnPlatform(EntityId host, float spread, float height);

// The lines that rush past while the hero falls into the menu.
EntityId createSpeedLines();
EntityId createSpeedLine(float scale);

// The tilt hint of the tutorial world.
EntityId createTutorialTiltAnimation();

// The list of best scores that the score service fills.
EntityId createSceneLeaderboard();
// The mark of the player's best height in the world, with the label that its components fill.
EntityId createScoreMarkWithTouch();

// Markers of designed scenes that only carry a type.
EntityId createEditorClassicGenerator();
EntityId createEditorBasketballSceneGenerator();
EntityId createEditorMoverAbove();
EntityId createEditorMoverUnder();

} // namespace kz2
