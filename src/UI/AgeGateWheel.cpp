/*
 * Holds the arithmetic of the year wheel, free of any scene node: pages map to ages, cells to
 * pages, and a cell's distance from the middle to its lift.
 */
#include "UI/AgeGateWheel.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kz2::agegate {
namespace {

constexpr float FarAngle = -180.0f; // degrees: a cell far to the left is flat
constexpr float FarDistance = 270.0f; // points
constexpr float RightAngle = 90.0f; // degrees: the middle
constexpr float StepLow = 55.0f; // degrees: where the snap-in starts
constexpr float StepMid = 72.5f;
constexpr float StepHigh = 107.5f;
constexpr float StepEnd = 125.0f;
constexpr float StepSpan = 17.5f; // degrees
constexpr float StepDepth = 2.0f; // degrees

float cube(float t)
{
    return t * t * t;
}

} // namespace

std::int32_t currentYear(std::int32_t clockYear)
{
    return std::max(clockYear, EarliestCurrentYear);
}

// FirstYear to year inclusive; the current year's place goes to the empty page.
std::int32_t pageCount(std::int32_t year)
{
    return year - (FirstYear - 1);
}

// Pages before the empty one move up by one, so no age from 1 on is skipped.
std::int32_t ageOfPage(std::int32_t page)
{
    if (page < EmptyPage) {
        return page + 1;
    }
    return page == EmptyPage ? 0 : page;
}

std::int32_t pageOfCell(std::int32_t cell, std::int32_t pages)
{
    const std::int32_t page = cell - LeadingCells;
    if (page < 0) {
        return page + pages;
    }
    return page >= pages ? page - pages : page;
}

// A sine hump: 1 at distance 0, 0 from 90 points outwards. Around the middle the angle is pushed
// up to 2 degrees outwards, so at -17.5 points 72.5 becomes 70.5.
float cellLift(float distance)
{
    float angle = distance < -FarDistance ? FarAngle : std::min(distance, FarDistance) + RightAngle;
    if (angle > StepLow && angle <= StepMid) {
        angle -= StepDepth * cube((angle - StepLow) / StepSpan);
    } else if (angle > StepMid && angle <= RightAngle) {
        angle -= StepDepth * cube(1.0f - (angle - StepMid) / StepSpan);
    }
    if (angle > RightAngle && angle <= StepHigh) {
        angle += StepDepth * cube((angle - RightAngle) / StepSpan);
    } else if (angle > StepHigh && angle <= StepEnd) {
        angle += StepDepth * cube(1.0f - (angle - StepHigh) / StepSpan);
    }
    return std::clamp(std::sin(angle * std::numbers::pi_v<float> / 180.0f), 0.0f, 1.0f);
}

} // namespace kz2::agegate
