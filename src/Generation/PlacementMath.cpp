/*
 * Works out how far above the top platform the next one goes and which x stretches are open at
 * that height. Gap functions turn tuned coefficients, the jump height and random draws into
 * half-scale distances; the caller makes the draws, so those results depend on their arguments
 * alone. The interval functions form a chain: freeIntervals lists the open stretches, cutInterval
 * removes a column, totalLength and positionAlong turn a draw into an x. Obstacles carry state
 * between calls, since a spline search resumes where it stopped.
 */
#include "Generation/PlacementMath.h"

#include "Actions/IntervalActions.h"
#include "Core/Vocabulary/EntityKinds.h"

#include <algorithm>
#include <cmath>

namespace kz2 {
namespace {

constexpr float HalfScale = 0.5f;
constexpr int BonusRollDivisor = 200; // half-scale height per step of the pick-up draw
constexpr int BonusRollBase = 200;
constexpr int BonusRise = 50; // half-scale units
constexpr int PickUpRise = 15; // half-scale units
constexpr int HelicopterRise = 125; // half-scale units of gap plus extra
constexpr int PortalRise = 90; // half-scale units of gap plus extra, at least
constexpr float WorldWidth = 320.0f; // half-scale

int halfOfCeil(float jumpHeight, float coefficient)
{
    return static_cast<int>(std::ceil(jumpHeight * coefficient) * HalfScale);
}

} // namespace

// The range widens with height: an addition of 100 and a denominator of 50 give 2 at height 0 and
// 12 at height 500.
int randomGapRange(const GapTuning& tuning, float generatedHeight)
{
    if (tuning.randomDistanceDenominator <= 0.0f) {
        return 0;
    }
    const float range = (tuning.randomDistanceAddition + generatedHeight) / tuning.randomDistanceDenominator;
    return range > 0.0f ? static_cast<int>(range) : 0;
}

int platformGap(const GapTuning& tuning, float jumpHeight, int randomPart, bool objectsSafe, bool topIsBroken)
{
    const float most = std::ceil(jumpHeight * tuning.maxDistanceCoeff) * HalfScale;
    const float drawn = tuning.constantDistance + static_cast<float>(randomPart);
    const int gap = most < std::trunc(drawn) ? static_cast<int>(most) : static_cast<int>(drawn);
    // Inside a safe area the larger of the safe distance and half the gap wins, and the cap for
    // broken platforms is not consulted. A gap of 75 against a safe distance of 25 gives 37.
    if (objectsSafe) {
        const float safe = std::ceil(jumpHeight * tuning.maxSafeAreaDistanceCoeff) * HalfScale;
        const int halfGap = gap / 2; // whole points, rounded down
        return safe > static_cast<float>(halfGap) ? static_cast<int>(safe) : halfGap;
    }
    const float broken = std::ceil(jumpHeight * tuning.maxBrokenDistanceCoeff) * HalfScale;
    if (topIsBroken && broken < static_cast<float>(gap)) {
        return halfOfCeil(jumpHeight, tuning.maxBrokenDistanceCoeff);
    }
    return gap;
}

int bonusRollRange(float generatedHeight)
{
    return std::max(static_cast<int>((generatedHeight + BonusRollBase) / BonusRollDivisor), 0);
}

// A plain pick-up with gap 60 and q 10 adds 40 + 15 = 55. A helicopter ignores q and brings gap
// plus extra to 125 before the 15, so the result is negative for a gap above 140.
int extraForBonus(std::int32_t bonusType, int gap, int q)
{
    if (bonusType == 0) {
        return 0;
    }
    const int rise = std::max(BonusRise - q, 0);
    int extra = rise;
    if (bonusType == EntityType::HelicopterBonus) {
        extra = HelicopterRise - gap;
    } else if (bonusType == EntityType::TelePortalPlatform && gap + rise < PortalRise) {
        extra = PortalRise - gap;
    }
    return extra + PickUpRise;
}

bool SafeArea::blocksObjects() const
{
    // Pushed and Fixed areas block whatever their heights are; an Objects area waits until its
    // start has scrolled down to InForceHeight.
    return type == Pushed || type == Fixed || (type == Objects && startHeight <= InForceHeight);
}

bool SafeArea::blocksPlatforms() const
{
    return blocksObjects() || (type == Spring && releaseHeight <= InForceHeight);
}

bool SafeArea::isPassed() const
{
    return type != Pushed && endHeight <= InForceHeight;
}

// Heights should not fall from one call to the next, as the walk along the spline goes forward
// from splineCursor and does not return to lower parts.
std::pair<float, float> GenerateObstacle::getIntersection(float y)
{
    if (controlPoints.empty()) {
        return {rect.minX(), rect.maxX()};
    }
    const auto count = static_cast<int>(controlPoints.size());
    // Clamping the index repeats the first and last control points, which gives the end segments
    // the four points that the spline needs.
    auto point = [&](int i) { return controlPoints[std::clamp(i, 0, count - 1)]; };
    eng::Vec2 previous {controlPoints[0].x - 1.0f, controlPoints[0].y};
    eng::Vec2 current = controlPoints[0];
    if (controlPoints[0].y < y && count > 1) {
        const float segment = 1.0f / static_cast<float>(count - 1);
        while (splineCursor < 1.0f) {
            const int i = static_cast<int>(splineCursor / segment);
            const float t = (splineCursor - static_cast<float>(i) * segment) / segment;
            previous = current;
            current = eng::cardinalSplinePoint(
                point(i - 1), point(i), point(i + 1), point(i + 2), SplineTension, t);
            splineCursor += SplineStep;
            if (current.y >= y) {
                break;
            }
        }
    }
    // After a hit this undoes the last advance, so the next search starts with the same sample
    // again.
    splineCursor -= SplineStep;
    const float angle = std::atan2(previous.cross(current), previous.dot(current));
    const float half = width * 0.5f + 2.0f * width * std::sin(angle);
    return {current.x - half, current.x + half};
}

void GenerateObstacle::moveWithOffset(float offset)
{
    // The offset is in points and the obstacle in half-scale units. The spline cursor needs no
    // change, because it is a position along the curve and not a height.
    rect.origin.y += offset * HalfScale;
    for (auto& point : controlPoints) {
        point.y += offset * HalfScale;
    }
}

// Stretches hold positions for the platform's centre, hence the halfWidth margin on both sides.
// With halfWidth 28, an obstacle over 100..150 leaves 28..72 and 178..292.
std::vector<Interval> freeIntervals(
    std::vector<GenerateObstacle>& obstacles, const GenerateDesc& desc, float halfWidth, bool& blocked)
{
    std::vector<Interval> free;
    float cursor = halfWidth;
    for (auto it = obstacles.begin(); it != obstacles.end();) {
        if (it->rect.maxY() < desc.y - desc.height) {
            it = it->dropWhenPassed ? obstacles.erase(it) : std::next(it);
            continue;
        }
        if (std::abs(it->rect.midY() - desc.y) <= desc.height * 0.5f + it->rect.size.height * 0.5f) {
            const auto [left, right] = it->getIntersection(desc.y);
            if (left - halfWidth >= cursor) {
                free.emplace_back(cursor, left - halfWidth);
            }
            // The cursor is overwritten, not raised to a maximum, so obstacles that meet the band
            // must come in x order.
            cursor = halfWidth + right;
        }
        ++it;
    }
    if (WorldWidth - halfWidth >= cursor) {
        free.emplace_back(cursor, WorldWidth - halfWidth);
    }
    blocked = cursor > halfWidth;
    return free;
}

std::vector<Interval> cutInterval(const std::vector<Interval>& intervals, float left, float right)
{
    std::vector<Interval> kept;
    for (const auto& [start, end] : intervals) {
        // A cut inside a stretch splits it: 28..292 without 80..140 becomes 28..80 and 140..292. A
        // stretch that lies wholly within the cut disappears.
        if (start < left && end > right) {
            kept.emplace_back(start, left);
            kept.emplace_back(right, end);
        } else if (start < left && end >= left) {
            kept.emplace_back(start, left);
        } else if (start <= right && end > right) {
            kept.emplace_back(right, end);
        } else if (end < left || start > right) {
            kept.emplace_back(start, end);
        }
    }
    return kept;
}

float totalLength(const std::vector<Interval>& intervals)
{
    float total = 0.0f;
    for (const auto& [start, end] : intervals) {
        total += end - start;
    }
    return total;
}

// With stretches 28..72 and 178..292, u = 50 uses up the 44 of the first and lands 6 into the
// second, at 184.
float positionAlong(const std::vector<Interval>& intervals, float u)
{
    for (const auto& [start, end] : intervals) {
        if (u <= end - start) {
            return start + u;
        }
        u -= end - start;
    }
    return 0.0f;
}

} // namespace kz2
