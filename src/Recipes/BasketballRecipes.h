#pragma once

#include "Core/EntityId.h"

namespace kz2 {

// A static platform marked as a step of a designed course; the scene that places it gives its index.
EntityId createSequencedStaticPlatform();

} // namespace kz2
