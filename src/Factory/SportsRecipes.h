#pragma once

#include "Core/EntityId.h"

namespace kz2 {

// A goal post that the first shot to touch it tips over, for a goal and a gold coin.
EntityId createFootballGoalPost();
// A tackle monster that walks sideways along its platform, wobbling; a stomp or a shot kills it.
EntityId createTackleMonster();
// The same walker under a blue helmet.
EntityId createBlueHelmetMonster();
// A loose beach ball that rolls and falls as the world pushes it.
EntityId createBeachBall();
// A tackle monster that stands still and does not scroll: the football line carries it.
EntityId createTackleMonsterNoMovement();
// Three tackle monsters that walk sideways together between the side margins.
EntityId createTackleMonsterLineup();

} // namespace kz2
