#pragma once

#include <cstdint>

namespace kz2::test {

// Calls to the global operator new so far in this process; the difference over a stretch of code
// says whether it allocated.
std::uint64_t allocationsSoFar();

} // namespace kz2::test
