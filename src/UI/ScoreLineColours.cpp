/*
 * Keeps a default set of line colours and picks one from a caller's set, answering an empty set
 * before any random draw.
 */
#include "UI/ScoreLineColours.h"

#include "Base/Random.h"

namespace kz2 {

const std::vector<eng::Color3B>& defaultScoreLineColours()
{
    static const std::vector<eng::Color3B> colours {{191, 215, 218}, {154, 190, 168}, {133, 207, 201}};
    return colours;
}

eng::Color3B pickScoreLineColour(const std::vector<eng::Color3B>& colours)
{
    // Three colours ask for an index from 0 to 2.
    return colours.empty()
        ? defaultScoreLineColours().front()
        : colours[static_cast<std::size_t>(eng::randomInt(0, static_cast<int>(colours.size()) - 1))];
}

} // namespace kz2
