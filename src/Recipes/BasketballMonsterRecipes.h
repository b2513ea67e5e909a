#pragma once

#include "Core/EntityId.h"

namespace kz2 {

// A block that bobs and sways on two curves.
EntityId createBasketballBlockFlyingMonster();
// A jumper of the named editor scene; on a valid host it rides with it, else it scrolls on its own.
// Basketballs shot at it rebound half of the time.
EntityId createBasketballPurpleJumpingMonster(EntityId host, const char* sceneName);
// Green jumpers: on a pair of platforms (returns the pair), or free-standing (returns the monster).
EntityId createBasketballGreenJumpingMonsterOnStaticPlatforms();
EntityId createBasketballLightGreenJumpingMonster();
EntityId createBasketballLightGreenJumpingMonsterOnStaticPlatforms();
// Side walkers that wobble in step with their animation.
EntityId createBasketballWobbleMonster(const char* sceneName);
EntityId createBasketballOrangeSideWobbleMonster();
EntityId createBasketballGreenSideWobbleMonster();

} // namespace kz2
