#pragma once

#include <random>

namespace eng {

// The random engine that emitters draw from: the game's shared one, so that a seed repeats a run.
std::mt19937& particleRandomEngine();

// Uniform in [-1, 1): the spread of a variance.
float randomMinus1To1();

} // namespace eng
