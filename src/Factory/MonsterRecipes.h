#pragma once

#include "Core/EntityId.h"

namespace kz2 {

// The classic monsters and the UFO. Each returns a new entity that is not yet in a scene; the
// composites return the platform that the monster stands on.
EntityId createClassicBlueMonster();
EntityId createClassicBlueToothMonster();
EntityId createClassicGreenJumperMonster();
EntityId createClassicGreenJumperMonsterOnStaticPlatform();
EntityId createClassicWiggleMonster();
EntityId createClassicWiggleMonsterOnStaticPlatform();
EntityId createClassicFlyingCyclopMonster();
EntityId createClassicFlyingAngryRedMonster();
EntityId createClassicKnuckleDraggerMonster();
EntityId createClassicThreeHeadedMonsterEntity();
EntityId createClassicThreeHeadedMonsterOnStaticPlatform();
EntityId createClassicStaticThreeHeadedMonster();
EntityId createClassicUfoObject();

} // namespace kz2
