/*
 * Works out where coins go, without creating any. addCoinTrail builds an arched curve between two
 * points, measures it and walks along it, adding to the group it is given. placeCoinShape takes a
 * list of points, such as a template, an arc or a line, and returns a new group fitted to the
 * design width. In both, coins are stored as centres and the bounds cover the boxes around them.
 */
#include "Generation/CoinFormations.h"

#include <algorithm>
#include <cmath>

namespace kz2 {
namespace {

constexpr float DesignWidth = 640.0f; // points
constexpr float MaxRise = 35.0f; // points of height difference that bend the trail
constexpr float MinLeap = 100.0f, MaxLeap = 400.0f; // points across that set the trail's arch
constexpr float LengthStep = 0.05f; // curve parameter per chord when measuring
constexpr float WalkStep = 0.01f; // curve parameter per step when laying coins
constexpr float TrailSpacing = 70.0f; // points between trail coins, at most
constexpr float LastCoinShare = 2.0f / 3.0f; // of a spacing left over that still earns a coin on the end
constexpr float TrailCoinBox = 40.0f; // points
constexpr float ShapeCoinBox = 50.0f; // points
constexpr float LineSpacing = 120.0f; // points

struct Cubic {
    eng::Vec2 p0, p1, p2, p3;

    eng::Vec2 at(float t) const
    {
        const float u = 1.0f - t;
        return p0 * (u * u * u) + p1 * (3.0f * t * u * u) + p2 * (3.0f * t * t * u) + p3 * (t * t * t);
    }
};

// Both control points stand straight above their ends. A higher start lowers the first and a
// higher end raises the second: (100, 220) to (300, 200) gives controls at (100, 400) and (300,
// 400), while (100, 200) to (300, 220) gives (100, 400) and (300, 440).
Cubic trailCurve(eng::Vec2 from, eng::Vec2 to)
{
    const float rise = std::clamp(from.y - to.y, -MaxRise, MaxRise);
    const float leap = std::clamp(std::abs(from.x - to.x), MinLeap, MaxLeap);
    return {
        from, {from.x, from.y + leap - std::max(rise, 0.0f)}, {to.x, to.y + leap - std::min(rise, 0.0f)}, to};
}

// The chords through every twentieth of the curve; the float steps pass 1 just after 0.95.
float trailLength(const Cubic& curve)
{
    float length = 0.0f;
    eng::Vec2 previous = curve.p0;
    for (float t = LengthStep; t <= 1.0f; t += LengthStep) {
        const eng::Vec2 point = curve.at(t);
        length += point.distance(previous);
        previous = point;
    }
    return length;
}

eng::Rect boxAround(eng::Vec2 centre, float side)
{
    return {centre.x - side / 2, centre.y - side / 2, side, side};
}

void addTrailCoin(CoinGroup& group, eng::Vec2 at)
{
    group.coins.push_back(at);
    group.bounds = group.bounds.unite(boxAround(at, TrailCoinBox));
}

} // namespace

// Built on the first call and shared afterwards. Offsets may be negative, since placeCoinShape
// measures the shape before moving it.
const CoinTemplates& coinTemplates()
{
    static const CoinTemplates templates = {
        {"quad", {{0, 0}, {52, 0}, {104, 0}, {0, 52}, {52, 52}, {104, 52}, {0, 104}, {52, 104}, {104, 104}}},
        {"tria", {{0, 0}, {65, 0}, {130, 0}, {34, 44}, {101, 44}, {66, 88}}},
        {"dumbbell",
            {{0, 0}, {-32, 32}, {32, 32}, {0, 64}, {0, 116}, {0, 168}, {-32, 200}, {32, 200}, {0, 232}}},
        {"snake1",
            {{0, 0}, {27, 34}, {54, 68}, {24, 101}, {0, 132}, {27, 168}, {50, 203}, {24, 239}, {0, 271},
                {26, 307}}},
        {"snake2",
            {{0, 0}, {-30, 36}, {-60, 72}, {0, 102}, {-30, 138}, {-60, 174}, {0, 204}, {-30, 240},
                {-60, 276}}},
        {"snake3", {{0, 0}, {-50, 62}, {0, 124}, {-50, 186}, {0, 248}, {-50, 310}, {0, 372}, {-50, 434}}},
        {"snake4", {{0, 0}, {-26, 56}, {-43, 112}, {-19, 167}, {9, 222}, {30, 278}, {14, 336}, {-24, 388}}},
        // Two of its coins share one place.
        {"snake5",
            {{0, 0}, {0, 50}, {-35, 100}, {-35, 150}, {0, 200}, {0, 250}, {-35, 300}, {-35, 300}, {0, 350},
                {0, 400}}},
        {"snake6",
            {{0, 0}, {-38, 20}, {-68, 50}, {-74, 95}, {-45, 128}, {-5, 144}, {35, 169}, {45, 217}, {11, 245},
                {-35, 265}}},
        {"arrow1",
            {{0, 0}, {0, 64}, {0, 128}, {0, 192}, {0, 256}, {0, 320}, {-100, 260}, {-60, 310}, {0, 384},
                {60, 310}, {100, 260}}},
        {"arrow2",
            {{0, 0}, {0, 60}, {0, 120}, {0, 180}, {46, 228}, {62, 185}, {46, 140}, {-46, 140}, {-62, 185},
                {-46, 228}, {0, 240}, {0, 300}, {0, 360}}},
    };
    return templates;
}

void addCoinTrail(eng::Vec2 from, eng::Vec2 to, CoinGroup& group, bool skipFirst)
{
    const Cubic curve = trailCurve(from, to);
    // Sharing the length among a whole number of gaps keeps them even: 300 points make four gaps
    // of 75. The spacing is thus never under 70 and stays below 140.
    const float length = trailLength(curve);
    // The arch is at least 100 points high, so the trail always holds one spacing.
    const float spacing = length / std::floor(length / TrailSpacing);

    eng::Vec2 previous = curve.p0;
    // A full spacing makes a coin due at once, at the start of the trail. With skipFirst the first
    // coin comes about one spacing along.
    float travelled = skipFirst ? 0.0f : spacing;
    // Negative means that no coin is due. Zero is a real value, as the opening coin is due with
    // nothing left over.
    float pending = -1.0f;
    for (float t = 0.0f; t <= 1.0f; t += WalkStep) {
        const eng::Vec2 point = curve.at(t);
        const float step = point.distance(previous);
        float sinceCoin = travelled + step;
        if (pending >= 0.0f) {
            addTrailCoin(group, previous + (point - previous) * (pending / step));
            sinceCoin -= pending;
            pending = -1.0f;
        }
        previous = point;
        if (sinceCoin < spacing) {
            travelled = sinceCoin;
        } else {
            // With a spacing of 75, a count of 72 and a step of 5, 2 points remain, and the next
            // step lays the coin 2 points along its own chord.
            pending = sinceCoin - spacing;
            travelled = 0.0f;
        }
    }
    // A coin still due has no further step to lay it, and its count is back at zero, so it needs
    // its own test. Otherwise, at a spacing of 75, 50 points left over earn the end coin.
    if (travelled >= LastCoinShare * spacing || pending >= 0.0f) {
        addTrailCoin(group, curve.p3);
    }
}

CoinGroup placeCoinShape(const std::vector<eng::Vec2>& points, eng::Vec2 origin)
{
    eng::Rect shape;
    for (eng::Vec2 point : points) {
        shape = shape.unite(boxAround(point, ShapeCoinBox));
    }
    const float width = shape.size.width;
    // The lower bound is applied last, so a shape wider than the screen starts at 0 and runs over
    // the right edge. The quad is 154 wide with its boxes; at origin x 600 it moves left to 486,
    // which puts its first coin at 511.
    const float left = std::max(std::min(origin.x - width / 2, DesignWidth - width), 0.0f);
    CoinGroup group;
    for (eng::Vec2 point : points) {
        group.coins.push_back({left + (point.x - shape.minX()), origin.y + (point.y - shape.minY())});
    }
    group.bounds = {left, origin.y, width, shape.size.height};
    return group;
}

// Angles are in radians from the middle of the high-y edge, growing towards higher x. Three coins
// from 0 to pi in a 100 by 100 box fall at (50, 100), (100, 50) and (50, 0). Both ends get a coin,
// so a full turn puts two in one place.
std::vector<eng::Vec2> coinArcPoints(
    float startAngle, float endAngle, std::int32_t count, float width, float height)
{
    std::vector<eng::Vec2> points;
    for (std::int32_t i = 0; i < count; ++i) {
        // One coin alone has no span to share out.
        const float share = count > 1 ? static_cast<float>(i) / static_cast<float>(count - 1) : 0.0f;
        const float angle = startAngle + (endAngle - startAngle) * share;
        points.push_back({width / 2 * (std::sin(angle) + 1.0f), height / 2 * (std::cos(angle) + 1.0f)});
    }
    return points;
}

std::vector<eng::Vec2> coinLinePoints(std::int32_t count)
{
    std::vector<eng::Vec2> points;
    for (std::int32_t i = 0; i < count; ++i) {
        // Each coin sits in the middle of its own 120 points, so three coins stand at 60, 180 and
        // 300.
        points.push_back({0.0f, (static_cast<float>(i) + 0.5f) * LineSpacing});
    }
    return points;
}

} // namespace kz2
