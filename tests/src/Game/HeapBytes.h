#pragma once

#include <cstdint>

namespace kz2::test {

// Bytes in the blocks that the program holds now, however it allocated them. Blocks freed and kept
// by the C library for its next allocations are not in it.
std::int64_t heapBytesInUse();

} // namespace kz2::test
