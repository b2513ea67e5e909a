#pragma once

#include <cstddef>
#include <cstdint>

// Rough timing of one stretch of code while tuning: PROFILE_START("generate") ... PROFILE_END()
// prints "PROFILE - generate: 3" (milliseconds) to standard output. One name and one start time are
// kept, so marks do not nest.
#define PROFILE_START(name) ::kz2::profiling::start(name)
#define PROFILE_END() ::kz2::profiling::end()

namespace kz2::profiling {

void start(const char* name);
void end();
// Marks started and not yet ended.
int openMarks();

} // namespace kz2::profiling

namespace kz2 {

// n bytes at an address that is a multiple of 16, inside an allocation of n + 15 bytes whose own
// address goes to `raw`: the caller frees `*raw` with std::free, never the answer. Null, and null in
// `raw`, when nothing could be allocated.
void* memalign_16(void** raw, std::size_t n);

} // namespace kz2
