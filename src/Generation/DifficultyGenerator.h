#pragma once

#include "Core/Vocabulary/EntityKinds.h"
#include "Generation/DesiredObjectType.h"

#include <cstdint>
#include <map>

namespace kz2 {

// One point of the difficulty curve: percent weights of platform kinds and of objects, and the
// percent chance that a prebuilt scene starts.
struct DifficultyPoint {
    std::map<std::int32_t, float> platformWeights;
    std::map<std::int32_t, float> objectWeights;
    float sceneProbability = 0.0f;
};

// The platform that the curve chooses for the next random step.
struct PlatformDesc {
    float speed = 0.0f; // points per frame, half-scale
    float themeParameter = 0.0f; // 0 to 1 with the height, for a theme's own platform
    bool isMoving = false;
    std::int32_t kind = EntityType::StaticPlatform;
};

// The tuned numbers of the live platform choice, as `reset` reads them.
struct PlatformTuning {
    float startGeneratingMovingPlatformsHeight = 0.0f; // half-scale height
    float probabilityDenominatorOfMovingPlatforms = 0.0f; // height per percent of chance
    float speedDenominatorOfMovingPlatforms = 0.0f; // height per point-per-frame of speed
    float maxMovingPlatformsSpeed = 0.0f; // points per frame
    float probabilityBrokenPlatforms = 0.0f; // percent
    float nextSceneGenerationProbability = 0.0f; // percent
};

// Rolls the platform choice draws, in the order it draws them.
struct PlatformRolls {
    int movingChance = 0; // 0..100, drawn only above the start height
    int speedStep = 0; // 0..10, drawn only when the platform moves
    int broken = 0; // 0..100, always drawn
};

// The platform choice for rolls already drawn; the pure half of `getDesiredPlatform`.
PlatformDesc choosePlatform(const PlatformTuning& tuning, float height, std::int32_t typeBelow,
    bool inSafeArea, const PlatformRolls& rolls);

// A platform kind and an object kind that the curve's weights give.
struct CurveChoice {
    std::int32_t platform = 0;
    std::int32_t object = DesiredObjectType::None;
};

// How hard the world is at a height (half-scale generation units): the platform choice of the live
// game and the curve that says when prebuilt scenes may start.
class DifficultyGenerator {
public:
    static constexpr float SpaceBrokenPercent = 60.0f;
    static constexpr float MinerBrokenPercent = 7.5f;

    DifficultyGenerator();
    // The bracket points into the curve, so a copy would point into another object's curve.
    DifficultyGenerator(const DifficultyGenerator&) = delete;
    DifficultyGenerator& operator=(const DifficultyGenerator&) = delete;

    // Takes the active character and the tuned numbers and rebuilds the curve.
    void reset();

    // Draws from Globals::Randomizer.
    PlatformDesc getDesiredPlatform(float height, std::int32_t typeBelow, bool inSafeArea)
    {
        return getClassicDistributedPlatform(height, typeBelow, inSafeArea);
    }
    PlatformDesc getClassicDistributedPlatform(float height, std::int32_t typeBelow, bool inSafeArea);
    std::int32_t getDesiredObject(float height);
    float getDesiredSceneDistribution(float height);

    const PlatformTuning& getTuning() const { return tuning; }

    // The curve's own choice between the two points around the height, which the bracket must
    // already hold; past the last point the last point's weights are used.
    CurveChoice approximate(float height);
    std::int32_t approximateObject(float height);
    // The bracket's lower point alone, with percent rolls.
    CurveChoice approximateInfinite();
    std::int32_t approximateObjectInfinite();
    void updateIterators(float height);
    // The characters' own broken-platform chances.
    void processThemedControlValues();
    // A theme's own platforms in place of static ones.
    void processObjectForTheme(PlatformDesc& desc, float height);

private:
    using Curve = std::map<std::int32_t, DifficultyPoint>;

    // Where the height lies between the bracket's points, 0 to 1.
    float bracketShare(float height) const;

    Curve curve;
    Curve defaultCurve;
    Curve::const_iterator lowerPoint;
    Curve::const_iterator upperPoint;
    std::uint32_t characterHash = 0;
    PlatformTuning tuning;
};

} // namespace kz2
