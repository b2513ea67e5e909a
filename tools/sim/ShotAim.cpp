#include "ShotAim.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>

namespace kz2::sim {
namespace {

// A touch steers the shot by its x alone: the middle of the screen shoots straight up and each
// point off it turns the shot a little further, up to the screen's sides.
constexpr float ShotCentre = 320.0f; // points
constexpr float ShotDegreesPerPoint = 1.9f * 0.125f * 0.5f;
constexpr float MaxShotDegrees = 36.0f; // a little inside the widest shot
constexpr float DegreesPerRadian = 57.2957795f;
constexpr float QuarterTurn = 1.57079633f; // straight up

// The court's throw: at least this fast, faster by what the hero climbs, from beside the hero along
// its way, under the ball's own gravity in the points the positions are in.
constexpr float PointsPerMetre = 32.0f;
constexpr float FramesPerSecond = 60.0f;
constexpr float LeastThrow = 50.0f; // metres per second
constexpr float RisingBoost = 20.0f;
constexpr float FallingBase = 25.0f;
constexpr float ThrowGravity = 2.5f; // the ball's fall per (point-scaled time) squared
constexpr float ThrowSpawnAcross = 90.0f; // points from the hero along the throw
constexpr float ThrowSpawnUp = 70.0f;
constexpr float ThrowSideReach = 40.0f; // how much a touch beside the hero adds to the throw
constexpr int ThrowAimPasses = 6;
// The ball bounces off platforms: their solid box about their middle, and the ball's round.
constexpr float PlatformBodyHalfWidth = 58.0f; // points
constexpr float PlatformBodyHalfHeight = 15.0f;
constexpr float PlatformBodyRaise = -3.0f; // points from a platform's middle up to its box's
constexpr float BallRadius = 16.0f;
constexpr float BallStep = 8.0f; // points along the arc between two looks, under the ball's radius
constexpr int MaxBallSteps = 200;
constexpr float TargetReach = 40.0f; // points from a target's middle at which the ball meets it
// A rim is worth a throw from this far below it: nearer, the ball is still rising as it passes; further,
// the throw falls short.
constexpr float HoopThrowLow = 120.0f; // points
constexpr float HoopThrowHigh = 520.0f;
// A lobbed shot: it leaves this far above the hero, moves four points a frame per unit of its speed,
// loses the throw gravity of speed each frame, and the touch's distance from the middle of the screen
// sets its sideways speed.
constexpr float LobSpawnUp = 20.0f; // points
constexpr float LobPointsPerUnit = 4.0f;
constexpr float LobGravity = 0.34f; // speed units a frame
constexpr float LobTouchPerUnit = 64.0f; // points of touch off the middle per unit of sideways speed
constexpr float LobSlowestFall = -6.0f; // speed units
constexpr int LobMostFrames = 120; // a target that the throw reaches later has moved on

} // namespace

std::optional<float> touchToShoot(eng::Vec2 hero, eng::Vec2 target)
{
    const eng::Vec2 way = target - hero;
    if (way.y <= 0.0f) {
        return std::nullopt;
    }
    const float degrees = std::atan2(way.x, way.y) * DegreesPerRadian;
    if (std::fabs(degrees) > MaxShotDegrees) {
        return std::nullopt;
    }
    return ShotCentre + degrees / ShotDegreesPerPoint;
}

std::optional<float> touchToThrow(eng::Vec2 hero, float heroVelocityY, eng::Vec2 target)
{
    // The ball leaves from a point that depends on the lean, a little faster the further the touch is
    // from the hero: each pass aims again from where the last one would throw.
    float lean = 0.0f; // radians from straight up, positive to the right
    for (int pass = 0; pass < ThrowAimPasses; ++pass) {
        const BallArc arc
            = ballArc(hero, heroVelocityY, ShotCentre + lean * DegreesPerRadian / ShotDegreesPerPoint);
        const float dx = target.x - arc.spawn.x;
        const float dy = target.y - arc.spawn.y;
        const float square = arc.velocity.x * arc.velocity.x + arc.velocity.y * arc.velocity.y;
        const float root = square * square - ThrowGravity * (ThrowGravity * dx * dx + 2.0f * dy * square);
        if (root < 0.0f) {
            return std::nullopt;
        }
        // The lower of the two arcs, as an elevation over the horizontal toward the target.
        const float elevation = std::atan2(square - std::sqrt(root), ThrowGravity * std::fabs(dx));
        lean = std::copysign(QuarterTurn - elevation, dx);
    }
    const float degrees = lean * DegreesPerRadian;
    if (std::fabs(degrees) > MaxShotDegrees) {
        return std::nullopt;
    }
    return ShotCentre + degrees / ShotDegreesPerPoint;
}

std::optional<float> touchToLob(eng::Vec2 hero, float rise, eng::Vec2 target, float worldWidth)
{
    // The throw steps as the game steps it: by its speed, then the gravity off the speed, down to the
    // slowest fall. The first frame at which it crosses the target's height is the aim: on the way
    // up for a target above where it leaves, on the way down for one below.
    const float height = target.y - hero.y - LobSpawnUp;
    float y = 0.0f;
    float vy = rise;
    std::optional<float> frames;
    for (int frame = 0; frame < LobMostFrames && rise > 0.0f && !frames; ++frame) {
        const float next = y + LobPointsPerUnit * vy;
        vy = std::max(vy - LobGravity, LobSlowestFall);
        if ((y - height) * (next - height) <= 0.0f && next != y) {
            frames = static_cast<float>(frame) + (height - y) / (next - y);
        }
        y = next;
    }
    if (!frames || *frames <= 0.0f) {
        return std::nullopt;
    }
    const float across = (target.x - hero.x) / (LobPointsPerUnit * *frames);
    const float touchX = worldWidth * 0.5f + across * LobTouchPerUnit;
    if (touchX < 0.0f || touchX > worldWidth) {
        return std::nullopt;
    }
    return touchX;
}

BallArc ballArc(eng::Vec2 hero, float heroVelocityY, float touchX)
{
    const float climb = heroVelocityY * FramesPerSecond / PointsPerMetre;
    const float base = std::max(climb > 0.0f ? climb + RisingBoost : FallingBase - climb, LeastThrow);
    const float side = (touchX - hero.x) / PointsPerMetre * ThrowSideReach / base;
    const float speed = std::hypot(side, base);
    const float lean = (touchX - ShotCentre) * ShotDegreesPerPoint / DegreesPerRadian;
    return {{hero.x + ThrowSpawnAcross * std::sin(lean), hero.y + ThrowSpawnUp * std::cos(lean)},
        {speed * std::sin(lean), speed * std::cos(lean)}};
}

bool throwIsClear(const WorldView& world, float touchX, eng::Vec2 target)
{
    const BallArc arc = ballArc(world.hero, world.heroVelocity.y, touchX);
    const float step = BallStep / std::max(std::hypot(arc.velocity.x, arc.velocity.y), 1.0f);
    for (int i = 0; i < MaxBallSteps; ++i) {
        const float t = static_cast<float>(i) * step;
        const eng::Vec2 at {
            arc.spawn.x + arc.velocity.x * t, arc.spawn.y + arc.velocity.y * t - 0.5f * ThrowGravity * t * t};
        if (std::hypot(at.x - target.x, at.y - target.y) < TargetReach) {
            return true;
        }
        for (const WorldView::Thing& platform : world.platforms) {
            if (std::fabs(at.x - platform.position.x) < PlatformBodyHalfWidth + BallRadius
                && std::fabs(at.y - platform.position.y - PlatformBodyRaise)
                    < PlatformBodyHalfHeight + BallRadius) {
                return false;
            }
        }
    }
    return true;
}

std::optional<HoopThrow> throwAtHoop(const WorldView& world, const std::set<std::uint64_t>& thrownAt)
{
    std::optional<HoopThrow> best;
    float nearest = HoopThrowHigh;
    for (const WorldView::Thing& hoop : world.hoops) {
        const float above = hoop.position.y - world.hero.y;
        if (above < HoopThrowLow || above >= nearest || thrownAt.contains(hoop.id)) {
            continue;
        }
        if (const std::optional<float> touch = touchToShoot(world.hero, hoop.position)) {
            best = HoopThrow {hoop.id, *touch};
            nearest = above;
        }
    }
    return best;
}

} // namespace kz2::sim
