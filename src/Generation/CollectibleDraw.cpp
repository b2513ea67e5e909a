/*
 * Maps a percent roll to an index by running sums: weights 33.4 and 33.4 end at 33 and 66.
 */
#include "Generation/CollectibleDraw.h"

namespace kz2 {

std::optional<std::size_t> entryForRoll(const std::vector<float>& weights, std::int32_t roll)
{
    std::int32_t sum = 0;
    for (std::size_t i = 0; i < weights.size(); ++i) {
        sum = static_cast<std::int32_t>(static_cast<float>(sum) + weights[i]);
        if (roll <= sum) {
            return i;
        }
    }
    return std::nullopt;
}

} // namespace kz2
