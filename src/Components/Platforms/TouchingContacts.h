#pragma once

#include "Core/EntityId.h"

#include <vector>

namespace kz2 {

// Keeps in `contacts` only the entities that touch one of the owner's bodies now, each under the
// side that the collision pass puts first (the lower class; the owner itself when it is the lower).
// The collision pass reports touching contacts only, never their end, so a list of what touches an
// object is pruned by this before each use.
void keepTouching(EntityId owner, std::vector<EntityId>& contacts);

} // namespace kz2
