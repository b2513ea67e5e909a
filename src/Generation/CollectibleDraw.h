#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace kz2 {

// The entry that a percent roll falls on, over running sums of the weights cut to whole percent;
// none when the roll lies beyond them all.
std::optional<std::size_t> entryForRoll(const std::vector<float>& weights, std::int32_t roll);

// Draws beyond the first after which a repeat of the previous pick is taken: a wanted list whose
// every reachable entry is the previous pick would otherwise be drawn from for ever.
inline constexpr int MaxRedraws = 8;

} // namespace kz2
