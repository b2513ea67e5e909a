#pragma once

namespace kz2::desktop {

// Has every large block of memory mapped on its own, so that it goes back to the system when it
// is freed. Call first thing, before the game allocates.
void returnLargeBlocksWhenFreed();

} // namespace kz2::desktop
