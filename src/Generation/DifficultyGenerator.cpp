#include "Generation/DifficultyGenerator.h"

#include "Core/Globals.h"
#include "Generation/GeneratorValuesManager.h"
#include "Utils/Hash.h"

#include <algorithm>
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

std::map<std::int32_t, float> cappedAtFull(std::map<std::int32_t, float> weights)
{
    const float scale = FullWeight / std::max(weightSum(weights), FullWeight);
    for (auto& [type, weight] : weights) {
        weight *= scale;
    }
    return weights;
}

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
    if (height > tuning.startGeneratingMovingPlatformsHeight
        && ratio(height, tuning.probabilityDenominatorOfMovingPlatforms)
            > static_cast<float>(rolls.movingChance)) {
        desc.kind = EntityType::MovingPlatform;
        desc.isMoving = true;
        desc.speed = std::min(tuning.maxMovingPlatformsSpeed,
            BaseMovingSpeed + MovingSpeedPerStep * static_cast<float>(rolls.speedStep)
                + ratio(height, tuning.speedDenominatorOfMovingPlatforms));
    }
    if (typeBelow != EntityType::BrokenPlatform
        && tuning.probabilityBrokenPlatforms > static_cast<float>(rolls.broken) && !inSafeArea) {
        desc.kind = EntityType::BrokenPlatform;
    }
    return desc;
}

DifficultyGenerator::DifficultyGenerator()
{
    constexpr float Scenes = DefaultSceneProbability;
    defaultCurve = {
        {0, platformPoint(90, 0, 10, 0)},
        {1000, platformPoint(90, 0, 10, 0)},
        {1100, platformPoint(80, 10, 10, Scenes)},
        {5000, platformPoint(80, 10, 10, Scenes)},
        {15000, platformPoint(80, 10, 10, Scenes)},
        {20000, platformPoint(30, 50, 20, Scenes)},
    };
    curve = defaultCurve;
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
        scaled.sceneProbability
            = point.sceneProbability / DefaultSceneProbability * tuning.nextSceneGenerationProbability;
        curve.emplace(height, std::move(scaled));
    }

    if (characterHash == constexpr_sdbm("space")) {
        tuning.probabilityBrokenPlatforms = SpaceBrokenPercent;
    } else if (characterHash == constexpr_sdbm("miner")) {
        tuning.probabilityBrokenPlatforms = MinerBrokenPercent;
    }
    lowerPoint = curve.begin();
    upperPoint = std::next(lowerPoint);
}

PlatformDesc DifficultyGenerator::getDesiredPlatform(float height, std::int32_t typeBelow, bool inSafeArea)
{
    PlatformRolls rolls;
    if (height > tuning.startGeneratingMovingPlatformsHeight) {
        rolls.movingChance = percentRoll();
        if (ratio(height, tuning.probabilityDenominatorOfMovingPlatforms)
            > static_cast<float>(rolls.movingChance)) {
            rolls.speedStep = std::uniform_int_distribution<int>(0, SpeedStepMax)(Globals::Randomizer);
        }
    }
    rolls.broken = percentRoll();
    return choosePlatform(tuning, height, typeBelow, inSafeArea, rolls);
}

void DifficultyGenerator::updateIterators(float height)
{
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
    return lower
        + (height - static_cast<float>(lowerPoint->first)) / span
        * (upperPoint->second.sceneProbability - lower);
}

std::int32_t DifficultyGenerator::getDesiredObject(float height)
{
    updateIterators(height);
    if (upperPoint != curve.end()) {
        return approximateObject(height);
    }
    const float roll = static_cast<float>(percentRoll());
    float sum = 0.0f;
    for (const auto& [type, weight] : lowerPoint->second.objectWeights) {
        sum += weight;
        if (roll < sum) {
            return type;
        }
    }
    return DesiredObjectType::None;
}

std::int32_t DifficultyGenerator::approximateObject(float height)
{
    const float roll = realRoll();
    const float t = (height - static_cast<float>(lowerPoint->first))
        / static_cast<float>(upperPoint->first - lowerPoint->first);
    const auto& upperWeights = upperPoint->second.objectWeights;
    float sum = 0.0f;
    for (const auto& [type, weight] : lowerPoint->second.objectWeights) {
        auto upper = upperWeights.find(type);
        const float upperWeight = upper == upperWeights.end() ? 0.0f : upper->second;
        sum += weight + t * (upperWeight - weight);
        if (roll < sum) {
            return type;
        }
    }
    return DesiredObjectType::None;
}

} // namespace kz2
