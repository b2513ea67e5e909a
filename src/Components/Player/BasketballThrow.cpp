#include "Components/Player/BasketballThrow.h"

#include "Components/Monsters/CourtRivalPlay.h"
#include "Components/Player/AIBallistic.h"

#include <algorithm>
#include <cmath>

namespace kz2 {
namespace {

constexpr float Pi = 3.14159265f;
constexpr float DegreesPerRadian = 180.0f / Pi;
constexpr float RisingBoost = 20.0f; // added to a rising hero's speed
constexpr float FallingBase = 25.0f; // from which a falling hero's speed is taken
constexpr float LeastThrow = 50.0f;
constexpr float PointsPerMetre = 32.0f;
constexpr float SideReach = 40.0f;
constexpr float SoftBelow = 120.0f; // points of rise under which the throw softens
constexpr float SoftLeast = 0.6f; // of the throw, for a rim level with the ball
constexpr float FadeStart = 10000.0f; // points scrolled up
constexpr float FadeLength = 10000.0f;
constexpr float MovingHelp = 25.0f; // percent of throws helped at full height, moving rims
constexpr float StillHelp = 35.0f;
constexpr float HelpShift = 25.0f; // points toward the thrower
constexpr float AimAboveRim = 20.0f;
constexpr float RimDrift = 2.0f; // a moving rim's velocity per point of its platform's speed
constexpr float LeanWindowBase = 3.0f; // the allowed lean is pi / (3 + 7 t)
constexpr float LeanWindowFade = 7.0f;
constexpr float PoseScale = 1.9f;
constexpr float PoseLimit = 40.0f; // degrees

Vec3 toVec3(eng::Vec2 v)
{
    return {v.x, v.y, 0.0f};
}

} // namespace

BasketballThrow basketballThrow(float heroSpeed, float touchOffset, float shotDegrees)
{
    float speed = heroSpeed > 0.0f ? heroSpeed + RisingBoost : FallingBase - heroSpeed;
    speed = std::max(speed, LeastThrow);
    const float side = touchOffset / PointsPerMetre * SideReach / speed;
    BasketballThrow thrown;
    thrown.length = std::hypot(side, speed);
    const float turn = shotDegrees / DegreesPerRadian;
    thrown.velocity = {thrown.length * std::sin(turn), thrown.length * std::cos(turn)};
    thrown.direction = std::atan2(thrown.velocity.y, thrown.velocity.x);
    return thrown;
}

float throwHeightFactor(float scrolledUp)
{
    return std::clamp((scrolledUp - FadeStart) / FadeLength, 0.0f, 1.0f);
}

eng::Vec2 aimThrowAtRim(BasketballThrow& thrown, eng::Vec2 spawn, const RimTarget& rim, float gravity,
    float heightFactor, CourtDraws& draws)
{
    const float rise = rim.position.y - spawn.y;
    if (rise < SoftBelow) {
        const float soften = std::clamp(rise / SoftBelow, 0.0f, 1.0f) * (1.0f - SoftLeast) + SoftLeast;
        thrown.velocity = thrown.velocity * soften;
        thrown.length *= soften;
    }
    const bool moving = rim.movingSpeed != 0.0f;
    const int threshold = static_cast<int>(heightFactor * (moving ? MovingHelp : StillHelp) + 0.5f);
    float aimX = rim.position.x;
    if (draws.integer(0, 100) < threshold) {
        aimX += rim.position.x > spawn.x ? -HelpShift : HelpShift;
    }
    const Vec3 aim {aimX, rim.position.y + AimAboveRim, 0.0f};
    Vec3 low;
    Vec3 high;
    const int solutions = moving
        ? AIBallisticComponent::solveBallisticArc(
            toVec3(spawn), thrown.length, aim, {RimDrift * rim.movingSpeed, 0.0f, 0.0f}, gravity, low, high)
        : AIBallisticComponent::solveBallisticArc(toVec3(spawn), thrown.length, aim, gravity, low, high);
    if (solutions != 2) {
        return thrown.velocity;
    }
    const float arc = std::atan2(high.y, high.x);
    const bool sameSide = (arc > Pi / 2.0f) == (thrown.direction > Pi / 2.0f);
    const float window = Pi / (LeanWindowBase + LeanWindowFade * heightFactor);
    return sameSide && std::fabs(arc - thrown.direction) < window ? eng::Vec2 {high.x, high.y}
                                                                  : thrown.velocity;
}

float throwPoseAngle(float direction)
{
    return std::clamp((90.0f - direction * DegreesPerRadian) * PoseScale, -PoseLimit, PoseLimit);
}

} // namespace kz2
