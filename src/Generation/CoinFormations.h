#pragma once

#include "Math/Geometry.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace kz2 {

// Coin centres of one group in scene points, in the order they are made, and the box around them.
struct CoinGroup {
    std::vector<eng::Vec2> coins;
    eng::Rect bounds;
};

// The named coin shapes: centres relative to the shape's own origin, y upwards.
using CoinTemplates = std::map<std::string, std::vector<eng::Vec2>>;
const CoinTemplates& coinTemplates();

// Coins along a curve that leaps from `from` to `to`, about 70 points apart; with `skipFirst` the
// first coin comes one spacing along instead of on `from`.
void addCoinTrail(eng::Vec2 from, eng::Vec2 to, CoinGroup& group, bool skipFirst);

// The shape stood on `origin.y`, centred on `origin.x` and kept inside the design width.
CoinGroup placeCoinShape(const std::vector<eng::Vec2>& points, eng::Vec2 origin);

// `count` coins round an ellipse of the size from one angle to the other (radians); one coin sits at
// the start angle.
std::vector<eng::Vec2> coinArcPoints(
    float startAngle, float endAngle, std::int32_t count, float width, float height);

// A vertical line of `count` coins.
std::vector<eng::Vec2> coinLinePoints(std::int32_t count);

} // namespace kz2
