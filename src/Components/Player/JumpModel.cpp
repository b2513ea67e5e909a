/*
 * Holds the arithmetic of the discrete jump and the searches built on it. The configure functions
 * fill the jump values in Globals, and some of the formulas read gravity from there, so one of
 * them has to run first. The platform searches walk the active scene's entity list and use
 * reachesRise to test whether a jump gets high enough. The lateral functions at the end turn a
 * running distance into an x position that bounces between the two ends of a fixed band.
 */
#include "Components/Player/JumpModel.h"

#include "Core/Entity.h"
#include "Core/Globals.h"
#include "Core/Scene.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "Scene/Node.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace kz2 {
namespace {

constexpr float NormalJumpOffset = 20.57f; // points per frame
constexpr float SpringOffset = 35.3804f; // points per frame
constexpr float TrampolineOffset = 41.14f; // points per frame
constexpr float Gravity = 0.6f; // points per frame squared
constexpr float BaseScrollingThreshold = 460.0f; // points
constexpr float ScrollingThresholdPerCoefficient = 15.0f; // points per unit of screen coefficient
constexpr float JumpPhysicsConstantValue = 33.5f; // kept for the property bag; nothing reads it

constexpr float ReferenceJumpOffset = 18.0f; // points per frame
constexpr float ReferenceGravity = 0.48f; // points per frame squared
constexpr float ReferenceSpringOffset = 31.0f; // points per frame
constexpr float ReferenceScrollingThreshold = 460.0f; // points

constexpr double FastestReachMargin = 0.001; // points per frame, so the apex is not just short
constexpr float Sqrt2 = 1.4142135f;

constexpr std::uint32_t BandLeft = 56; // points: left end of the zig-zag band
constexpr std::uint32_t BandWidth = 528; // points

// Float to unsigned, truncating toward zero; negative or NaN gives 0 and values past the range
// saturate, so no input reaches an undefined conversion.
std::uint32_t toUnsigned(float value)
{
    constexpr float Limit = 4294967296.0f; // 2^32
    // Written as a negated comparison so that NaN, which compares false, also lands here.
    if (!(value > 0.0f)) {
        return 0;
    }
    if (value >= Limit) {
        return std::numeric_limits<std::uint32_t>::max();
    }
    return static_cast<std::uint32_t>(value);
}

// Folds a distance into a path between x 56 and 584. With evenGoesRight, u = 600 gives q = 1 and r
// = 72: one full crossing to 584 and 72 back, so x = 512.
float bandPosition(std::uint32_t u, bool evenGoesRight)
{
    const std::uint32_t q = u / BandWidth;
    const std::uint32_t r = u % BandWidth;
    const bool right = ((q % 2) == 0) == evenGoesRight;
    return static_cast<float>(BandLeft + (right ? r : BandWidth - r));
}

// A nonzero proxy type overrides the entity's own, so an entity standing in for a platform is
// found by the searches below.
std::int32_t effectiveType(EntityId id)
{
    const std::int32_t proxy = Entity::getIntegerProperty(id, Key::ProxyForType);
    return proxy != 0 ? proxy : Entity::getIntegerProperty(id, Key::Type);
}

bool isPlatform(EntityId id)
{
    const std::int32_t type = effectiveType(id);
    return type == EntityType::StaticPlatform || type == EntityType::MovingPlatform
        || type == EntityType::MovingLoopPlatform;
}

const std::vector<EntityId>* activeEntities()
{
    const Scene* scene = Globals::getActiveScene();
    return scene ? &scene->getActiveEntities() : nullptr;
}

eng::Vec2 worldPosition(EntityId id)
{
    const Transform* transform = Entity::getTransform(id);
    return transform ? transform->getWorldPosition() : eng::Vec2 {};
}

eng::Vec2 nodePosition(EntityId id)
{
    const Transform* transform = Entity::getTransform(id);
    const eng::Node* node = transform ? transform->getNode() : nullptr;
    return node ? node->getPosition() : eng::Vec2 {};
}

// The discriminant of the jump equation v * (d + 1) - g / 2 * (d * d + d) = rise, times 4; it is
// negative when the peak stays below the rise. With v = 18 and g = 0.48 the limit is a rise of
// about 346.56. For positive g a rise of zero or less passes at any v.
bool reachesRise(float rise, float v, float g)
{
    return (2.0f * v - g) * (2.0f * v - g) + 8.0f * g * (v - rise) >= 0.0f;
}

// Walks the active platforms first to last (or last to first) and picks the first that passes.
template<class Pred> bool findFirstPlatform(bool fromLast, EntityId& out, Pred pred)
{
    // Without an active scene there is no list; as with no match, the result is false and out
    // keeps its old value.
    const std::vector<EntityId>* list = activeEntities();
    if (!list) {
        return false;
    }
    const std::size_t count = list->size();
    for (std::size_t i = 0; i < count; ++i) {
        const EntityId id = (*list)[fromLast ? count - 1 - i : i];
        if (isPlatform(id) && pred(id)) {
            out = id;
            return true;
        }
    }
    return false;
}

bool reachableAbove(EntityId id, const eng::Vec2& loc, float v, float g, float maxDx)
{
    const eng::Vec2 p = worldPosition(id);
    return p.y > loc.y && std::fabs(p.x - loc.x) <= maxDx && reachesRise(p.y - loc.y, v, g);
}

} // namespace

// Gravity has to be set before MaxJumpDistance is computed, because the one-argument
// findMaxDistanceForJumpOffset reads it from Globals; the result here is about 363 points. The
// screen coefficient must be known by then too: a coefficient of 2 gives a threshold of 490.
void configureConstantsForJumpPhysics()
{
    Globals::JumpOffset = NormalJumpOffset;
    Globals::SpringJumpOffset = SpringOffset;
    Globals::TrampolineJumpOffset = TrampolineOffset;
    Globals::GravityOffset = Gravity;
    Globals::ScrollingThreshold
        = ScrollingThresholdPerCoefficient * Globals::DeviceScreenCoefficient + BaseScrollingThreshold;
    Globals::_properties[Key::Threshold].setFloat(Globals::ScrollingThreshold);
    Globals::_properties[Key::MaxJumpDistance].setFloat(findMaxDistanceForJumpOffset(NormalJumpOffset));
    Globals::_properties[Key::JumpPhysicsConstant].setFloat(JumpPhysicsConstantValue);
}

// Leaves the trampoline speed and the property bag as they were.
void configureConstantsForJumpPhysicsForReferenceDevice()
{
    Globals::JumpOffset = ReferenceJumpOffset;
    Globals::GravityOffset = ReferenceGravity;
    Globals::SpringJumpOffset = ReferenceSpringOffset;
    Globals::ScrollingThreshold = ReferenceScrollingThreshold;
}

// The speed runs out after d = v / g - 0.5 frames beyond the first, and the height there is the
// peak. d is not rounded to whole frames, so a real jump can peak slightly lower.
float findMaxDistanceForJumpOffset(float v)
{
    const float g = Globals::GravityOffset;
    const float d = v / g - 0.5f;
    return v * (d + 1.0f) - 0.5f * g * (d * d + d);
}

// Here a is a signed acceleration, negative for gravity; a = -g gives the same peak as the
// overload above.
float findMaxDistanceForJumpOffset(float v, float a)
{
    const float d = -0.5f - v / a;
    return v * (d + 1.0f) + 0.5f * a * (d * d + d);
}

// Also expects a negative a: v = 18 and a = -0.48 give 37.5 - 0.5 = 37 frames, then turned into
// seconds.
float findTimeToTopOfJump(float v, float a)
{
    const float quotient = v / a;
    return static_cast<float>((-0.5 - static_cast<double>(quotient)) / CoreTime::FramesPerSecond);
}

// The first frame's move is already included, so t = 0 gives start.y + v. At the time from
// findTimeToTopOfJump for v = 18 and a = -0.48, n is 37 and the rise is 18 * 38 - 0.24 * 37 * 38 =
// 346.56, the peak.
eng::Vec2 calcJumpPositionForTime(float t, float v, float a, const eng::Vec2& start)
{
    const float n = CoreTime::FramesPerSecond * t;
    const float m = n + 1.0f;
    return {start.x, start.y + v * m + 0.5f * a * n * m};
}

// Only the heights count; the horizontal distance is not looked at.
bool isLocationReachable(const eng::Vec2& from, const eng::Vec2& to, float v, float g)
{
    return reachesRise(to.y - from.y, v, g);
}

// Inverts the peak formula (v + g / 2)^2 / (2g) = d. For d = 346.56 and g = 0.48 the root is
// 18.24, less 0.24 is 18, and the margin makes it 18.001.
float FindInitialVelocityForFastestReachToDistance(float d, float g)
{
    const float speed = std::sqrt(d) * Sqrt2 * std::sqrt(g) - 0.5f * g;
    return static_cast<float>(static_cast<double>(speed) + FastestReachMargin);
}

int framesToReachTarget(float target, float v, float current)
{
    const float g = Globals::GravityOffset;
    const float b = v + g / 2.0f;
    const float disc = b * b - 2.0f * g * (target - current);
    if (disc < 0.0f) {
        return -1;
    }
    // The larger root is the later crossing, on the way down, cut to whole frames. With v = 20.57
    // and g = 0.6, a target level with the start gives 41.74 / 0.6, so 69.
    return static_cast<int>((b + std::sqrt(disc)) / g);
}

eng::Vec2 computeClosetPointOnLine(eng::Vec2 a, eng::Vec2 b, eng::Vec2 p)
{
    const eng::Vec2 ab = b - a;
    const float lengthSq = ab.x * ab.x + ab.y * ab.y;
    if (lengthSq == 0.0f) {
        return a;
    }
    const eng::Vec2 ap = p - a;
    // Not limited to 0..1, so the point may lie beyond either end: for a = (0, 0), b = (10, 0) and
    // p = (15, 5), t is 1.5 and the result (15, 0).
    const float t = (ap.x * ab.x + ap.y * ab.y) / lengthSq;
    return {a.x + ab.x * t, a.y + ab.y * t};
}

// Positive while the player is higher than the entity; an entity without a node counts as y 0.
float getDistanceToPlayer(EntityId e)
{
    return nodePosition(Globals::getPlayerEntityId()).y - nodePosition(e).y;
}

bool findNearestPlatformToLocation(const eng::Vec2& loc, EntityId& out)
{
    const std::vector<EntityId>* list = activeEntities();
    if (!list) {
        return false;
    }
    bool found = false;
    float best = 0.0f;
    for (const EntityId id : *list) {
        if (!isPlatform(id)) {
            continue;
        }
        const eng::Vec2 delta = worldPosition(id) - loc;
        const float distanceSq = delta.x * delta.x + delta.y * delta.y;
        // Squared distances give the same order without a root, and on a tie the earlier platform
        // stays.
        if (!found || distanceSq < best) {
            found = true;
            best = distanceSq;
            out = id;
        }
    }
    return found;
}

// Takes the last match in list order without comparing heights, so it is the farthest only while
// the list runs from bottom to top. The other directional searches rely on the same order.
bool findFarthestReachablePlatformAboveLocation(
    const eng::Vec2& loc, float v, float g, EntityId& out, float maxDx)
{
    return findFirstPlatform(true, out, [&](EntityId id) { return reachableAbove(id, loc, v, g, maxDx); });
}

bool findNearestReachablePlatformAboveLocation(
    const eng::Vec2& loc, float v, float g, EntityId& out, float maxDx)
{
    return findFirstPlatform(false, out, [&](EntityId id) { return reachableAbove(id, loc, v, g, maxDx); });
}

bool findNearestReachablePlatformUnderLocation(const eng::Vec2& loc, float v, float g, EntityId& out)
{
    return findFirstPlatform(true, out, [&](EntityId id) {
        const float y = worldPosition(id).y;
        return y < loc.y && reachesRise(y - loc.y, v, g);
    });
}

// Compares node positions rather than world positions and does not ask whether a jump gets there.
bool findNearestPlatformAboveLocation(const eng::Vec2& loc, EntityId& out)
{
    return findFirstPlatform(false, out, [&](EntityId id) { return nodePosition(id).y > loc.y; });
}

float findLateralObjectPositionInSceneSpace(unsigned n, float x0, float step)
{
    return step >= 0.0f ? findLateralObjectPositionInSceneSpaceInitialPositive(n, x0, step)
                        : findLateralObjectPositionInSceneSpaceInitialNegative(n, x0, step);
}

float findLateralObjectPositionInSceneSpaceInitialPositive(unsigned n, float x0, float step)
{
    // For n = 10, x0 = 100 and step = 60 this is 600 + 44 = 644, which folds to x = 468. A start
    // left of the band counts as its left end.
    const std::uint32_t u = toUnsigned(static_cast<float>(n) * step) + toUnsigned(x0 - BandLeft);
    return bandPosition(u, true);
}

float findLateralObjectPositionInSceneSpaceInitialNegative(unsigned n, float x0, float step)
{
    // Distance is measured from the right end, as the first crossing goes left. For n = 1, x0 =
    // 100 and step = -60 it is 60 + 484 = 544, which turns at 56 and ends at x = 72.
    const std::uint32_t u
        = toUnsigned(-static_cast<float>(n) * step) + toUnsigned(BandWidth - (x0 - BandLeft));
    return bandPosition(u, false);
}

} // namespace kz2
