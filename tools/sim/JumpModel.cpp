#include "JumpModel.h"

#include "Core/Vocabulary/EntityKinds.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace kz2::sim {
namespace {

constexpr float FullSteerDistance = 60.0f; // points off the target at which the stick is full over
constexpr float SteerDeadZone = 3.0f; // points off the target that need no steering
constexpr float SteerLeadFrames = 6.0f; // how far ahead the steering looks
constexpr float TopSpeed = 18.0f; // points a frame the hero makes sideways at full stick, with margin
constexpr float SteerLagFrames = 5.0f; // frames that the hero takes to answer the stick
constexpr float LandingTolerance = 30.0f; // points off the aim at which the feet still land
constexpr float LandingMargin = 5.0f; // points under the apex that a landing must lie
constexpr float MonsterClearance = 110.0f; // points around a monster that the hero keeps clear of
constexpr float PathStepFrames = 3.0f;
constexpr float LeadFrames = 90.0f; // a slide is foreseen this far at most: it may turn
constexpr float SwitchMargin = 60.0f; // points of worth that a new landing must add to win
constexpr float SpringWorth = 600.0f; // points
constexpr float TrampolineWorth = 900.0f; // points
constexpr float FlightWorth = 1500.0f; // points
// A teleporter pad shoots the hero far up, out of reach of anything on the screen, and sets it down
// on a step there.
constexpr float TeleportWorth = 1500.0f; // points

bool landable(std::int32_t type)
{
    return type != EntityType::BrokenPlatform && type != EntityType::StaticSpikesPlatform
        && type != EntityType::StaticJawsTrapPlatform && type != EntityType::InvisiblePlatform;
}

// Points of height that landing on a booster adds, about what it carries the hero past a bounce.
float boost(std::int32_t type)
{
    switch (type) {
    case EntityType::Spring:
        return SpringWorth;
    case EntityType::Trampoline:
        return TrampolineWorth;
    case EntityType::JetpackBonus:
    case EntityType::PropellerHatBonus:
        return FlightWorth;
    default:
        return 0.0f;
    }
}

// Points of height that landing on a platform adds beyond the bounce itself.
float lift(std::int32_t type)
{
    return type == EntityType::TeleporterPlatform ? TeleportWorth : 0.0f;
}

// The desert's sand takes one bounce and crumbles away, with a lamp or a mini scorpion on it too.
bool crumblesUnderALanding(std::int32_t type)
{
    return type == EntityType::SandyDisappearingPlatform;
}

// Frames until a hero `height` above a place, rising `vy`, comes down onto it; -1 when it never
// gets that high.
float framesToLand(float height, float vy, float gravity)
{
    // height + vy t - g t^2 / 2 = 0, the later root.
    const float discriminant = vy * vy + 2.0f * gravity * height;
    return discriminant < 0.0f || gravity <= 0.0f ? -1.0f : (vy + std::sqrt(discriminant)) / gravity;
}

// Frames until the jump under way comes down on `aim`, when it can.
std::optional<float> reach(const WorldView& world, const JumpSense& sense, eng::Vec2 aim)
{
    const float vy = world.heroVelocity.y;
    const float apex = world.hero.y + riseLeft(vy, sense.gravity);
    // Above the apex, or passed on the way down. Coming down, a landing a few points under the feet
    // is still ahead: a climber that let it go there steered off a step that it was about to land
    // on, fell to the one below and came back to the same apex for the rest of the run.
    if (vy > 0.0f ? aim.y > apex - LandingMargin : aim.y > world.hero.y) {
        return std::nullopt;
    }
    const float frames = framesToLand(world.hero.y - aim.y, vy, sense.gravity);
    const float dx = wrappedDistance(world.hero.x, aim.x, world.worldWidth);
    if (frames < 0.0f || dx > std::max(frames - SteerLagFrames, 0.0f) * TopSpeed + LandingTolerance) {
        return std::nullopt;
    }
    return frames;
}

// The way to the landing keeps away from every monster: the hero's body meets them on its way.
bool pathIsClear(const WorldView& world, const JumpSense& sense, eng::Vec2 aim, float frames)
{
    const float vy = world.heroVelocity.y;
    float dx = aim.x - world.hero.x;
    if (std::fabs(dx) > world.worldWidth * 0.5f) {
        dx -= std::copysign(world.worldWidth, dx);
    }
    for (float t = 0.0f; t <= frames; t += PathStepFrames) {
        const float share = frames > 0.0f ? t / frames : 1.0f;
        const eng::Vec2 at {world.hero.x + dx * share, world.hero.y + vy * t - 0.5f * sense.gravity * t * t};
        for (const WorldView::Thing& monster : world.monsters) {
            if (wrappedDistance(at.x, monster.position.x, world.worldWidth) < MonsterClearance
                && std::fabs(at.y - monster.position.y) < MonsterClearance) {
                return false;
            }
        }
    }
    return true;
}

std::vector<Landing> landingsIn(
    const WorldView& world, const JumpSense& sense, const std::set<std::uint64_t>& spent)
{
    std::vector<Landing> landings;
    for (const WorldView::Thing& platform : world.platforms) {
        if (landable(platform.type) && !spent.contains(platform.id)) {
            const eng::Vec2 aim = standOn(world, platform, sense, 0.0f);
            landings.push_back({platform.id, aim, aim.y + lift(platform.type)});
        }
    }
    for (const WorldView::Thing& booster : world.boosters) {
        if (boost(booster.type) > 0.0f && !spent.contains(booster.id)) {
            const eng::Vec2 aim = standOn(world, booster, sense, BoosterAbovePlatform);
            landings.push_back({booster.id, aim, aim.y + boost(booster.type)});
        }
    }
    return landings;
}

} // namespace

float wrappedDistance(float a, float b, float width)
{
    const float dx = std::fabs(a - b);
    return width > 0.0f ? std::min(dx, width - dx) : dx;
}

eng::Vec2 standOn(const WorldView& world, const WorldView::Thing& thing, const JumpSense& sense, float raised)
{
    return {std::clamp(thing.position.x, EdgeMargin, world.worldWidth - EdgeMargin),
        thing.position.y + sense.contactOffset - raised};
}

bool spentByALanding(std::int32_t type)
{
    return type == EntityType::TeleporterPlatform || type == EntityType::DisappearingPlatform
        || crumblesUnderALanding(type);
}

std::optional<Landing> chooseLanding(const WorldView& world, const JumpSense& sense,
    const std::set<std::uint64_t>& spent, const std::optional<Landing>& current, bool bold)
{
    std::optional<Landing> best;
    std::optional<Landing> kept;
    bool bestSafe = false;
    for (const Landing& landing : landingsIn(world, sense, spent)) {
        const std::optional<float> frames = reach(world, sense, landing.aim);
        if (!frames) {
            continue;
        }
        const bool safe = bold || pathIsClear(world, sense, landing.aim, *frames);
        if (current && landing.thing == current->thing && safe) {
            kept = landing;
        }
        if (!best || (safe && !bestSafe) || (safe == bestSafe && landing.worth > best->worth)) {
            best = landing;
            bestSafe = safe;
        }
    }
    // The aim of this bounce stays unless something clearly better came into reach.
    if (kept && (!best || best->worth < kept->worth + SwitchMargin)) {
        return kept;
    }
    return best ? best : current;
}

WorldView ledView(
    const WorldView& world, const JumpSense& sense, const std::map<std::uint64_t, eng::Vec2>& moved)
{
    WorldView led = world;
    for (WorldView::Thing& platform : led.platforms) {
        const auto step = moved.find(platform.id);
        if (step == moved.end()) {
            continue;
        }
        // Against the step, the hero rises by its own speed less the step's: a step that rises
        // toward the hero is met sooner.
        const float frames = framesToLand(world.hero.y - (platform.position.y + sense.contactOffset),
            world.heroVelocity.y - step->second.y, sense.gravity);
        if (frames < 0.0f) {
            continue;
        }
        eng::Vec2 at = platform.position + step->second * std::min(frames, LeadFrames);
        if (world.worldWidth > 0.0f) {
            at.x = std::clamp(at.x, 0.0f, world.worldWidth); // a sliding step turns at the sides
        }
        platform.position = at;
    }
    return led;
}

float steerToward(float heroX, float velocityX, float targetX, float worldWidth)
{
    float dx = targetX - (heroX + velocityX * SteerLeadFrames);
    // Across a side is shorter when the target lies more than half the world away.
    if (worldWidth > 0.0f && std::fabs(dx) > worldWidth * 0.5f) {
        dx -= std::copysign(worldWidth, dx);
    }
    if (std::fabs(dx) < SteerDeadZone) {
        return 0.0f;
    }
    return std::clamp(dx / FullSteerDistance, -1.0f, 1.0f);
}

float riseLeft(float vy, float gravity)
{
    // Each frame takes the gravity off the speed before the hero moves by it, so the rise falls
    // short of the smooth curve's by half a frame's speed. Aiming at the smooth apex, the climber
    // chose platforms just out of reach, found it out at the top and fell back, for ever.
    return vy > 0.0f && gravity > 0.0f ? std::max(vy * vy / (2.0f * gravity) - 0.5f * vy, 0.0f) : 0.0f;
}

} // namespace kz2::sim
