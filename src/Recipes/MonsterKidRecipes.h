#pragma once

#include "Core/EntityId.h"

namespace kz2 {

// The little monster kid that sits on the host platform's top, waving now and then, and rides with
// it. Shots cannot hurt it. Returns the kid.
EntityId createMonsterKidCreature(EntityId host);
// A static platform with the kid on it; returns the platform.
EntityId createMonsterKidCreatureOnStaticPlatform();

} // namespace kz2
