#pragma once

#include "Core/EntityId.h"

namespace kz2 {

// The halves of a broken concrete block: loose bricks that tumble under strong gravity. The caller
// places them and sets them moving.
EntityId createBrokenBlockLeft();
EntityId createBrokenBlockRight();

} // namespace kz2
