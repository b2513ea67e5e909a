#pragma once

#include "Core/EntityId.h"

namespace kz2 {

// Leaking pipes to stand on. A touch of the lever, or any touch of the side and round valves, shuts
// the valve and stops the leaks.
EntityId createPipeWithLeverValve(bool leftLeak, bool rightLeak);
EntityId createPipePlatformWithTwoLeakLeverValve();
EntityId createPipePlatformWithLeftLeakLeverValve();
EntityId createPipePlatformWithRightLeakLeverValve();
EntityId createPipeWithSideValve(bool valveAtLeft);
EntityId createPipePlatformWithSideValveInLeft();
EntityId createPipePlatformWithSideValveInRight();
EntityId createPipeWithRoundValve(bool leftLeak, bool rightLeak);
EntityId createPipePlatformWithTwoLeakRoundValve();
EntityId createPipePlatformWithLeftLeakRoundValve();
EntityId createPipePlatformWithRightLeakRoundValve();

// Pipework that the hero passes in front of: no body.
EntityId createConnectingPipe();
EntityId createSidePipe(bool flipped);
EntityId createSidePipeLeft();
EntityId createSidePipeRight();

// A pipe to stand on whose end drips: a drop swells, lets go and falls, over and over.
EntityId createWaterDropPlatform(bool dripAtLeft);
EntityId createWaterDropPlatformLeft();
EntityId createWaterDropPlatformRight();

// A drop of water that falls from a dripping pipe; the caller places it and adds it to the scene.
EntityId createWaterDrop();

// Water bombs: platforms that burst as the hero arrives, or as it comes near.
EntityId createExplodingWaterPlatform();
EntityId createTimerExplodingWaterPlatform();

} // namespace kz2
