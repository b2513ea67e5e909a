#pragma once

#include "Core/EntityId.h"

namespace kz2 {

// An invisible stand-in, at the same place, for a platform or spring that leaves the scene while a
// rival below still needs it: the platform searches count it as what it replaces.
EntityId createAIProxyEntity(EntityId replaced);

} // namespace kz2
