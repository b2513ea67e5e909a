#pragma once

#include "Core/EntityId.h"

namespace kz2 {

// The race rival: a copy of the hero in one of the three racing suits, driven by the race's mind.
EntityId createRunnerAI();
// Lines across the screen whose crossing by the hero starts and ends a race.
EntityId createRunnerStartLine();
EntityId createRunnerFinishLine();
// Checkered platforms: the hero's first landing on one tells the race that a line was reached;
// rivals race for the finish ones.
EntityId createStartCheckeredPlatform();
EntityId createFinishCheckeredPlatform();
EntityId createCheckeredPlatformWithStartText();
EntityId createCheckeredPlatformWithFinishText();
// A start platform with a rival bouncing on it until the race starts.
EntityId createStaticPlatformWithRunnerAI();

} // namespace kz2
