#pragma once

#include "Core/EntityId.h"

namespace kz2 {

// The game's logo over the world's start; the caller places it where the loading scene left it.
EntityId createLogo();

} // namespace kz2
