#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace kz2 {

// The upper-case hexadecimal digit of 0..15.
char toHex(int value);

// The decimal text of the name hash of `text` (decimal despite the name: stored keys use it).
std::string hexHash(std::string_view text);
// The same for the decimal text of `value`.
std::string hexHash(std::uint64_t value);

// 32 random upper-case hexadecimal digits in groups of 8-4-4-4-12, drawn from the engine's
// shared random engine.
std::string generateUUID();

// The seedable source from which world generation draws: one seed gives one sequence. Usable
// wherever a uniform random bit generator is expected.
class DeterministicRandomHelper {
public:
    using result_type = std::mt19937::result_type;

    // Seeded from the engine's shared random engine, so that one seed of the host repeats a run.
    DeterministicRandomHelper();

    // The low half of the seed enters the seed sequence first, then the high half.
    void reset(std::uint64_t seed);
    // The leading decimal digits of `seed`; no digits gives 0.
    void reset(std::string_view seed);

    float random_real(float min, float max);

    result_type operator()() { return _engine(); }
    static constexpr result_type min() { return std::mt19937::min(); }
    static constexpr result_type max() { return std::mt19937::max(); }

private:
    std::mt19937 _engine;
};

// A very fast shift-register generator for small visual variations; filled from the engine's
// shared random engine by `fast_rand_init`. Main thread only.
void fast_rand_init();
std::int64_t fast_rand();

// +1 or -1 (-1 is slightly more likely: 51 of 101 draws).
float getRandomSignum();
// A random element, or the empty text for an empty vector.
std::string getRandomFromArray(const std::vector<std::string>& texts);

} // namespace kz2
