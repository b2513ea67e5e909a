#pragma once

#include <cstdint>
#include <random>

namespace eng {

// The engine's shared random engine: one 32-bit Mersenne Twister for cosmetic choices (start
// delays, sound picks, placements). It is the one seam for that randomness: the host seeds it,
// so one seed repeats a whole run. Main thread only.
std::mt19937& randomEngine();
void seedRandomEngine(std::uint32_t seed);

// Uniform integer in [low, high], both ends included; `low` when the range is empty.
int randomInt(int low, int high);
// Uniform real in [low, high).
float randomReal(float low, float high);

} // namespace eng
