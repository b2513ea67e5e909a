#pragma once

#include <cstdint>

namespace kz2 {

// Calls to the global operator new so far in this process: the program that links this file counts
// every allocation, and the difference over a stretch of code (a frame, a lookup) says whether it
// allocated.
std::uint64_t countedAllocations();

} // namespace kz2
