#pragma once

#include <cstdint>
#include <span>

namespace kz2::sim {

inline constexpr int ContentExitCode = 3; // something of the content was missing or broken
inline constexpr int StallExitCode = 4; // a scene change, capture or fall never ended
inline constexpr int SetupExitCode = 1; // no content, another copy on the saves, no drawing context

// Counts the allocations made so far; the program supplies it (tests may give none).
using AllocationCounter = std::uint64_t (*)();

// The whole program: options, the game on a stepped clock, the player, the JSON line.
int runSim(std::span<char*> arguments, AllocationCounter allocations);

} // namespace kz2::sim
