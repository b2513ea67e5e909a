/*
 * Chooses platforms in two ways: from tuned numbers and percent rolls for the live game, and from
 * a curve of weights by height, which also gives the scene chance and the object kind. `reset`
 * fills the tuning and rebuilds the curve; until it has run the tuned numbers are 0 and the live
 * choice gives static platforms only. The curve is read through a bracket of two neighbouring
 * points that moves only upwards, so heights must be asked in rising order between two resets.
 * Rolls come from the shared Globals::Randomizer, so a change in the number or order of draws
 * changes all later results.
 */
#include "Generation/DifficultyGenerator.h"

#include "Core/Globals.h"
#include "Generation/GeneratorValuesManager.h"
#include "Utils/Hash.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>

namespace kz2 {
namespace {

constexpr int PercentRollMax = 100;
constexpr int SpeedStepMax = 10;
constexpr float BaseMovingSpeed = 0.5f; // points per frame
constexpr float MovingSpeedPerStep = 0.05f; // points per frame
constexpr float FullWeight = 100.0f; // percent
constexpr float DefaultSceneProbability
    = 5.3f; // percent: the default curve's scenes stand for the tuned chance
constexpr double RealRollScale = 100.0 / 4294967296.0; // one 32-bit output to [0, 100)

// Both ends are included, so there are 101 outcomes: a chance of 40 tested as `40 > roll` passes
// on 0 to 39, and a chance must exceed 100 to pass on every roll.
int percentRoll()
{
    return std::uniform_int_distribution<int>(0, PercentRollMax)(Globals::Randomizer);
}

float realRoll()
{
    return static_cast<float>(Globals::Randomizer() * RealRollScale);
}

// A tuned denominator that the values file lacks reads 0; the term it divides then counts nothing.
float ratio(float numerator, float denominator)
{
    return denominator > 0.0f ? numerator / denominator : 0.0f;
}

float weightSum(const std::map<std::int32_t, float>& weights)
{
    return std::accumulate(
        weights.begin(), weights.end(), 0.0f, [](float sum, const auto& w) { return sum + w.second; });
}

// Weights that sum to 100 or less keep their values, since the divisor is never below 100; an
// empty map is fine too. A sum of 200 gives the scale 0.5 and halves each weight.
std::map<std::int32_t, float> cappedAtFull(std::map<std::int32_t, float> weights)
{
    const float scale = FullWeight / std::max(weightSum(weights), FullWeight);
    for (auto& [type, weight] : weights) {
        weight *= scale;
    }
    return weights;
}

// The first kind whose running sum of weights passes the roll, else none.
std::int32_t pick(const std::map<std::int32_t, float>& weights, float roll)
{
    float sum = 0.0f;
    for (const auto& [type, weight] : weights) {
        sum += weight;
        // Strictly below, so a kind of weight 0 is never picked, not even by a roll of 0. With
        // weights that sum to 100, a percent roll of 100 passes them all and gives None.
        if (roll < sum) {
            return type;
        }
    }
    return DesiredObjectType::None;
}

// The same over weights interpolated at t between two points; kinds that only the upper point
// has are never chosen.
std::int32_t pickBetween(const std::map<std::int32_t, float>& lower,
    const std::map<std::int32_t, float>& upper, float t, float roll)
{
    float sum = 0.0f;
    for (const auto& [type, weight] : lower) {
        auto found = upper.find(type);
        const float upperWeight = found == upper.end() ? 0.0f : found->second;
        // Halfway between the points at 15000 and 20000 the static weight is 80 + 0.5 * (30 - 80)
        // = 55, the moving one 30 and the broken one 15, which again sum to 100.
        sum += weight + t * (upperWeight - weight);
        if (roll < sum) {
            return type;
        }
    }
    return DesiredObjectType::None;
}

// The stone-age warp platform's chance at a height, in percent.
float warpChance(float height)
{
    constexpr float FromHeight = 2000.0f, FullUntil = 25000.0f, FadedAt = 50000.0f; // half-scale
    constexpr float FullChance = 40.0f, LastChance = 10.0f; // percent
    constexpr float FadePerHeight = 0.0012f; // percent per half-scale unit
    if (height <= FromHeight) {
        return 0.0f;
    }
    if (height < FullUntil) {
        return FullChance;
    }
    if (height <= FadedAt) {
        // Cut to whole percent: at 35400 the sum is 40 - 0.0012 * 10400 = 27.52, which gives 27.
        return std::trunc(FullChance - FadePerHeight * (height - FullUntil));
    }
    return LastChance;
}

// The object weights stay empty, so object picks from a point built here give None.
DifficultyPoint platformPoint(
    float staticWeight, float movingWeight, float brokenWeight, float sceneProbability)
{
    DifficultyPoint point;
    point.platformWeights = {{EntityType::StaticPlatform, staticWeight},
        {EntityType::MovingPlatform, movingWeight}, {EntityType::BrokenPlatform, brokenWeight}};
    point.sceneProbability = sceneProbability;
    return point;
}

} // namespace

PlatformDesc choosePlatform(const PlatformTuning& tuning, float height, std::int32_t typeBelow,
    bool inSafeArea, const PlatformRolls& rolls)
{
    PlatformDesc desc;
    // The chance grows with height: with a denominator of 500, height 20000 gives 40, so the
    // platform moves on rolls 0 to 39. This test must stay the same as the one in
    // `getClassicDistributedPlatform`, which decides by it whether a speed step is drawn.
    if (height > tuning.startGeneratingMovingPlatformsHeight
        && ratio(height, tuning.probabilityDenominatorOfMovingPlatforms)
            > static_cast<float>(rolls.movingChance)) {
        desc.kind = EntityType::MovingPlatform;
        desc.isMoving = true;
        // The steps 0 to 10 give a base of 0.5 to 1.0, to which the height term is added; the
        // tuned maximum caps the whole sum.
        desc.speed = std::min(tuning.maxMovingPlatformsSpeed,
            BaseMovingSpeed + MovingSpeedPerStep * static_cast<float>(rolls.speedStep)
                + ratio(height, tuning.speedDenominatorOfMovingPlatforms));
    }
    // Runs after the moving choice and replaces only the kind, so a broken platform can keep
    // `isMoving` and its speed. One broken platform never follows directly on another, and a safe
    // area gets none, which leaves the hero something to stand on.
    if (typeBelow != EntityType::BrokenPlatform
        && tuning.probabilityBrokenPlatforms > static_cast<float>(rolls.broken) && !inSafeArea) {
        desc.kind = EntityType::BrokenPlatform;
    }
    return desc;
}

DifficultyGenerator::DifficultyGenerator()
{
    constexpr float Scenes = DefaultSceneProbability;
    // Scenes are off up to 1000 and fade in over the next 100 units; the weights then hold until
    // 15000 and shift towards moving and broken platforms by 20000.
    defaultCurve = {
        {0, platformPoint(90, 0, 10, 0)},
        {1000, platformPoint(90, 0, 10, 0)},
        {1100, platformPoint(80, 10, 10, Scenes)},
        {5000, platformPoint(80, 10, 10, Scenes)},
        {15000, platformPoint(80, 10, 10, Scenes)},
        {20000, platformPoint(30, 50, 20, Scenes)},
    };
    curve = defaultCurve;
    // Both iterators must point into `curve`, not `defaultCurve`, and `std::next` needs at least
    // one point there.
    lowerPoint = curve.begin();
    upperPoint = std::next(lowerPoint);
}

void DifficultyGenerator::reset()
{
    characterHash = sdbm(Globals::ActiveCharacter);
    auto& values = GeneratorValuesManager::getInstance();
    tuning.startGeneratingMovingPlatformsHeight
        = values.getValueForKey("startGeneratingMovingPlatformsHeight");
    tuning.probabilityDenominatorOfMovingPlatforms
        = values.getValueForKey("probabilityDenominatorOfMovingPlatforms");
    tuning.speedDenominatorOfMovingPlatforms = values.getValueForKey("speedDenominatorOfMovingPlatforms");
    tuning.maxMovingPlatformsSpeed = values.getValueForKey("maxMovingPlatformsSpeed");
    tuning.probabilityBrokenPlatforms = values.getValueForKey("probabilityBrokenPlatforms");
    tuning.nextSceneGenerationProbability = values.getValueForKey("nextSceneGenerationProbability");

    curve.clear();
    for (const auto& [height, point] : defaultCurve) {
        DifficultyPoint scaled;
        scaled.platformWeights = cappedAtFull(point.platformWeights);
        scaled.objectWeights = cappedAtFull(point.objectWeights);
        // Dividing by the default chance leaves the tuned one: a point of 5.3 with a tuned 8
        // becomes 8, while points of 0 stay 0. `defaultCurve` is never changed, so repeated resets
        // don't scale twice.
        scaled.sceneProbability
            = point.sceneProbability / DefaultSceneProbability * tuning.nextSceneGenerationProbability;
        curve.emplace(height, std::move(scaled));
    }

    // Must follow the reads above, because it overwrites the tuned broken-platform chance for some
    // characters.
    processThemedControlValues();
    // Clearing the curve made the old iterators invalid, so they are set anew; this also takes the
    // bracket back to the lowest heights.
    lowerPoint = curve.begin();
    upperPoint = std::next(lowerPoint);
}

void DifficultyGenerator::processThemedControlValues()
{
    // Compares hashes, so the character name must match exactly; other characters keep the tuned
    // chance.
    if (characterHash == constexpr_sdbm("space")) {
        tuning.probabilityBrokenPlatforms = SpaceBrokenPercent;
    } else if (characterHash == constexpr_sdbm("miner")) {
        tuning.probabilityBrokenPlatforms = MinerBrokenPercent;
    }
}

void DifficultyGenerator::processObjectForTheme(PlatformDesc& desc, float height)
{
    constexpr float FullThemeHeight = 25000.0f; // half-scale
    // Moving and broken platforms keep their kind; only static ones are replaced.
    if (desc.kind != EntityType::StaticPlatform) {
        return;
    }
    if (characterHash == constexpr_sdbm("stoneage")) {
        // The roll is drawn even where the chance is 0, so each static stone-age platform costs
        // one draw at any height.
        if (static_cast<float>(percentRoll()) < warpChance(height)) {
            desc.kind = EntityType::WarpPlatform;
            // Grows with height and stops at 1: 10000 gives 0.4.
            desc.themeParameter = std::min(1.0f, height / FullThemeHeight);
        }
    } else if (characterHash == constexpr_sdbm("desert")) {
        desc.kind = EntityType::SandyDisappearingPlatform;
    }
}

// Draws only the rolls that `choosePlatform` will use, then leaves the decision to it.
PlatformDesc DifficultyGenerator::getClassicDistributedPlatform(
    float height, std::int32_t typeBelow, bool inSafeArea)
{
    PlatformRolls rolls;
    if (height > tuning.startGeneratingMovingPlatformsHeight) {
        rolls.movingChance = percentRoll();
        if (ratio(height, tuning.probabilityDenominatorOfMovingPlatforms)
            > static_cast<float>(rolls.movingChance)) {
            rolls.speedStep = std::uniform_int_distribution<int>(0, SpeedStepMax)(Globals::Randomizer);
        }
    }
    // Drawn even when the platform below or a safe area rules a broken one out, so the sequence of
    // draws doesn't depend on either.
    rolls.broken = percentRoll();
    return choosePlatform(tuning, height, typeBelow, inSafeArea, rolls);
}

void DifficultyGenerator::updateIterators(float height)
{
    // A height equal to a point stays in the bracket below it: 1100 keeps 1000 to 1100, and 1101
    // moves on to 1100 to 5000. Above 20000 `upperPoint` is the end while `lowerPoint` stays on
    // the last point, so `lowerPoint` can be read at any time.
    while (upperPoint != curve.end() && height > static_cast<float>(upperPoint->first)) {
        lowerPoint = upperPoint;
        ++upperPoint;
    }
}

float DifficultyGenerator::getDesiredSceneDistribution(float height)
{
    updateIterators(height);
    if (upperPoint == curve.end()) {
        return lowerPoint->second.sceneProbability;
    }
    const float lower = lowerPoint->second.sceneProbability;
    const float span = static_cast<float>(upperPoint->first - lowerPoint->first);
    // With the default chances, height 1050 gives 0 + 50 / 100 * 5.3 = 2.65.
    return lower
        + (height - static_cast<float>(lowerPoint->first)) / span
        * (upperPoint->second.sceneProbability - lower);
}

std::int32_t DifficultyGenerator::getDesiredObject(float height)
{
    // The bracket must be moved first, since the `approximate` methods read it as it stands.
    updateIterators(height);
    if (upperPoint != curve.end()) {
        return approximateObject(height);
    }
    return approximateObjectInfinite();
}

std::int32_t DifficultyGenerator::approximateObject(float height)
{
    // Past the last point there is nothing to interpolate towards.
    if (upperPoint == curve.end()) {
        return approximateObjectInfinite();
    }
    const float roll = realRoll();
    return pickBetween(
        lowerPoint->second.objectWeights, upperPoint->second.objectWeights, bracketShare(height), roll);
}

CurveChoice DifficultyGenerator::approximate(float height)
{
    if (upperPoint == curve.end()) {
        return approximateInfinite();
    }
    CurveChoice choice;
    const float roll = realRoll();
    choice.platform = pickBetween(
        lowerPoint->second.platformWeights, upperPoint->second.platformWeights, bracketShare(height), roll);
    // The object gets a roll of its own, drawn after the platform's, so the two choices are
    // independent.
    choice.object = approximateObject(height);
    return choice;
}

CurveChoice DifficultyGenerator::approximateInfinite()
{
    CurveChoice choice;
    choice.platform = pick(lowerPoint->second.platformWeights, static_cast<float>(percentRoll()));
    choice.object = approximateObjectInfinite();
    return choice;
}

std::int32_t DifficultyGenerator::approximateObjectInfinite()
{
    return pick(lowerPoint->second.objectWeights, static_cast<float>(percentRoll()));
}

// `upperPoint` must not be the end here; callers test that first. Map keys differ, so the divisor
// is never 0. A height below the lower point would give a negative share.
float DifficultyGenerator::bracketShare(float height) const
{
    return (height - static_cast<float>(lowerPoint->first))
        / static_cast<float>(upperPoint->first - lowerPoint->first);
}

} // namespace kz2
