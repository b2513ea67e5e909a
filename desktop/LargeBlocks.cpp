#include "LargeBlocks.h"

#include <cstdlib> // names the C library

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace kz2::desktop {
namespace {

constexpr int LargeBlockBytes = 128 * 1024; // the C library's own threshold at start-up

} // namespace

void returnLargeBlocksWhenFreed()
{
#if defined(__GLIBC__)
    // Each switch of the menu world decodes that world's pictures, and each run its world's sounds:
    // blocks of up to 16 MiB that live for a moment. Left alone, the C library raises its mapping
    // threshold to the largest mapped block freed so far (a world's sheet, at start-up) and its
    // trim threshold to twice that, so every later block is carved from a heap that keeps it once
    // freed, and the process grows by tens of MiB over a long game. A fixed threshold also keeps
    // the trim threshold at its start-up value.
    mallopt(M_MMAP_THRESHOLD, LargeBlockBytes);
#endif
}

} // namespace kz2::desktop
