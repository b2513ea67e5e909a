#pragma once

#include "Math/Geometry.h"

#include <vector>

namespace kz2 {

// The lines under the score labels in the world and the leaderboard's rows take a random colour of
// their theme's set; a theme that names none uses this one.
const std::vector<eng::Color3B>& defaultScoreLineColours();

// A random colour of `colours`, or the first default when there are none.
eng::Color3B pickScoreLineColour(const std::vector<eng::Color3B>& colours);

} // namespace kz2
