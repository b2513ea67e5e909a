/*
 * One default-seeded engine, built on first use, supplies the spread between -1 and 1.
 */
#include "Particles/ParticleRandom.h"

namespace eng {

std::mt19937& particleRandomEngine()
{
    static std::mt19937 engine;
    return engine;
}

float randomMinus1To1()
{
    return std::uniform_real_distribution<float>(-1.0f, 1.0f)(particleRandomEngine());
}

} // namespace eng
