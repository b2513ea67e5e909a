#include "Base/Random.h"

namespace eng {

std::mt19937& randomEngine()
{
    // Starts from the standard default seed until the host seeds it.
    static std::mt19937 engine;
    return engine;
}

void seedRandomEngine(std::uint32_t seed)
{
    randomEngine().seed(seed);
}

int randomInt(int low, int high)
{
    if (high <= low) {
        return low;
    }
    return std::uniform_int_distribution<int>(low, high)(randomEngine());
}

float randomReal(float low, float high)
{
    if (!(high > low)) {
        return low;
    }
    float value = std::uniform_real_distribution<float>(low, high)(randomEngine());
    // The float distribution can round up to its upper end.
    return value < high ? value : low;
}

} // namespace eng
