#pragma once

#include "Core/EntityId.h"

namespace kz2 {

// The diver's sea urchins: each sits on its host platform's top at a random place, plays its loop
// and dies to a stomp or a shot. The host-taking recipes answer the urchin; the others make a static
// platform for it and answer the platform.
EntityId createDiverUrchinBlueMonster(EntityId host);
EntityId createDiverUrchinPeachMonster(EntityId host);
EntityId createDiverUrchinRedMonster(EntityId host);
EntityId createDiverUrchinBlueMonsterOnStaticPlatform();
EntityId createDiverUrchinPeachMonsterOnStaticPlatform();
EntityId createDiverUrchinRedMonsterOnStaticPlatform();

} // namespace kz2
