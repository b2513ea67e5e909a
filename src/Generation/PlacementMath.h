#pragma once

#include "Core/EntityId.h"
#include "Math/Geometry.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace kz2 {

// The numbers of random placement, in half-scale units (half a point; x runs 0..320 across the
// 640-point design width). Pure arithmetic, tested by tables.

// The tuned numbers that the world generator reads when it prepares a game.
struct GapTuning {
    float maxDistanceCoeff = 0.0f; // of the jump height
    float maxSafeAreaDistanceCoeff = 0.0f; // of the jump height
    float maxBrokenDistanceCoeff = 0.0f; // of the jump height
    float randomDistanceAddition = 0.0f; // half-scale height
    float randomDistanceDenominator = 0.0f; // half-scale height per unit of random gap
    float constantDistance = 0.0f; // half-scale units
    float nextSceneThreshold = 0.0f; // points
};

// The top of the random part of a gap at a generated height; 0 when the denominator is missing.
int randomGapRange(const GapTuning& tuning, float generatedHeight);
// The gap above the top platform: `randomPart` is the draw from [0, randomGapRange], J the jump
// height in points.
int platformGap(
    const GapTuning& tuning, float jumpHeight, int randomPart, bool objectsSafe, bool topIsBroken);
// The top of the pick-up draw q.
int bonusRollRange(float generatedHeight);
// The extra rise over a top platform that carries a pick-up of `bonusType` (0 for none), with q the
// pick-up draw; the 15 of every pick-up is included.
int extraForBonus(std::int32_t bonusType, int gap, int q);

// A stretch of the world kept free of objects or of hard gaps. Heights are points above the top of
// the visible area.
struct SafeArea {
    enum Type : std::int32_t { Pushed = 0, Fixed = 1, Objects = 2, Spring = 3, Copter = 4 };
    static constexpr float InForceHeight = 300.0f; // points

    std::int32_t type = Pushed;
    float startHeight = 0.0f;
    float endHeight = 0.0f;
    float releaseHeight = 0.0f;

    bool blocksObjects() const;
    bool blocksPlatforms() const;
    // Pushed areas have no heights and last until they are popped.
    bool isPassed() const;
};

// A region that platforms keep out of.
struct GenerateObstacle {
    static constexpr float SplineTension = 0.3f;
    static constexpr float SplineStep = 0.002f; // of the whole spline parameter

    eng::Rect rect;
    std::vector<eng::Vec2> controlPoints;
    float width = 0.0f;
    float splineCursor = 0.0f;
    EntityId entity;
    bool dropWhenPassed = true;

    // The blocked x interval at height y; follows the spline from where the last search stopped.
    std::pair<float, float> getIntersection(float y);
    void moveWithOffset(float offset);
};

// The platform being placed.
struct GenerateDesc {
    static constexpr float DefaultWidth = 57.0f;
    static constexpr float BandHeight = 30.0f; // the band around y that obstacles may not meet

    float x = 0.0f;
    float y = 0.0f;
    float width = DefaultWidth;
    float height = BandHeight;
    float speed = 0.0f;
    bool movedByObstacles = false;
    std::int32_t type = 0;
};

using Interval = std::pair<float, float>;

// The free stretches between the obstacles met at the descriptor's height (in x order), dropping
// obstacles that a placement has passed; `blocked` tells whether any obstacle met the band.
std::vector<Interval> freeIntervals(
    std::vector<GenerateObstacle>& obstacles, const GenerateDesc& desc, float halfWidth, bool& blocked);
// Cuts [left, right] out of the stretches.
std::vector<Interval> cutInterval(const std::vector<Interval>& intervals, float left, float right);
float totalLength(const std::vector<Interval>& intervals);
// The x at `u` (0..total) along the stretches laid end to end; 0 when it runs past them.
float positionAlong(const std::vector<Interval>& intervals, float u);

} // namespace kz2
