/*
 * Checks how height, the active character and random rolls decide the kind and speed of a platform
 * and the chance of a scene. The fixture loads known numbers into the shared
 * GeneratorValuesManager; its tests then set Globals::ActiveCharacter and call reset before asking
 * the generator anything. choosePlatform gets its rolls as arguments and is checked exactly, while
 * the drawing tests seed Globals::Randomizer and check that counts fall within a band.
 */
#include "Generation/DifficultyGenerator.h"

#include "Core/Globals.h"
#include "Generation/GeneratorValuesManager.h"

#include <gtest/gtest.h>

#include <string>

namespace kz2 {
namespace {

// Used both as the loaded value and as the expected plateau of the curve, so the two cannot drift
// apart.
constexpr float ScenePercent = 8.0f;

// Wraps a number in the map shape the fixture loads, with the value under the "default" key.
eng::Value entry(float value)
{
    return eng::ValueMap {{"default", value}};
}

class DifficultyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The active character is global, so it is saved here and put back in TearDown to keep one
        // test from affecting the next.
        savedCharacter = Globals::ActiveCharacter;
        auto& values = GeneratorValuesManager::getInstance();
        // The "allthemes" and "original" maps are empty, which leaves the generic numbers in
        // force.
        values.loadFromMaps(
            {{"generic",
                 eng::ValueMap {{"startGeneratingMovingPlatformsHeight", entry(2500)},
                     {"probabilityDenominatorOfMovingPlatforms", entry(400)},
                     {"speedDenominatorOfMovingPlatforms", entry(30000)},
                     {"maxMovingPlatformsSpeed", entry(2.5f)}, {"probabilityBrokenPlatforms", entry(17)},
                     {"nextSceneGenerationProbability", entry(ScenePercent)}}},
                {"allthemes", eng::ValueMap {}}, {"original", eng::ValueMap {}}},
            {}, "fixture");
        values.setCurrentTheme("original");
    }
    void TearDown() override { Globals::ActiveCharacter = savedCharacter; }

    std::string savedCharacter;
};

TEST_F(DifficultyTest, SceneChanceFollowsTheCurveAndHoldsPastItsEnd)
{
    Globals::ActiveCharacter = "original";
    DifficultyGenerator difficulty;
    difficulty.reset();
    // The chance is 0 up to 1000 and reaches 8 at 1100, so 1050, halfway up the ramp, gives 4.
    // Heights are listed in rising order because the generator keeps its place on the curve
    // between calls.
    const std::pair<float, float> cases[] = {{0, 0}, {1000, 0}, {1050, ScenePercent / 2},
        {1100, ScenePercent}, {12000, ScenePercent}, {25000, ScenePercent}};
    for (auto [height, percent] : cases) {
        EXPECT_FLOAT_EQ(difficulty.getDesiredSceneDistribution(height), percent) << height;
        EXPECT_EQ(difficulty.getDesiredObject(height), DesiredObjectType::None) << height;
    }
    // The last height was 25000, far past the ramp, so going back down to 1050 needs a reset
    // first.
    difficulty.reset();
    EXPECT_FLOAT_EQ(difficulty.getDesiredSceneDistribution(1050), ScenePercent / 2)
        << "reset rewinds the bracket";
}

TEST(PlatformChoiceTest, RollsDecideMovingSpeedAndBrokenPlatforms)
{
    const PlatformTuning tuning {2500, 400, 30000, 2.5f, 17, 5.3f};
    // The field below is the kind of the platform underneath. The three rolls are, in order, for
    // moving, for extra speed and for breaking.
    struct Case {
        float height;
        std::int32_t below;
        bool safe;
        PlatformRolls rolls;
        std::int32_t kind;
        float speed;
    };
    // A platform moves when its first roll is below height / 400, so at 4000 a roll of 9 passes.
    // Its speed is 0.5 plus a share from the second roll plus height / 30000; at 90000 that last
    // part alone is 3, over the cap of 2.5. Breaking is decided afterwards, with 16 below the
    // limit of 17 and 17 not. A broken platform underneath, or the safe flag, rules breaking out
    // even on a roll of 0.
    const Case cases[] = {
        {2500, 7, false, {0, 10, 50}, EntityType::StaticPlatform, 0}, // at the start height nothing moves
        {4000, 7, false, {9, 2, 50}, EntityType::MovingPlatform, 0.5f + 0.1f + 4000.0f / 30000},
        {4000, 7, false, {10, 2, 50}, EntityType::StaticPlatform, 0}, // 10 is not below 4000 / 400
        {90000, 7, false, {0, 10, 50}, EntityType::MovingPlatform, 2.5f}, // capped
        {100, 7, false, {0, 0, 16}, EntityType::BrokenPlatform, 0},
        {100, 7, false, {0, 0, 17}, EntityType::StaticPlatform, 0},
        {100, EntityType::BrokenPlatform, false, {0, 0, 0}, EntityType::StaticPlatform, 0},
        {100, 7, true, {0, 0, 0}, EntityType::StaticPlatform, 0},
        {4000, 7, false, {0, 0, 0}, EntityType::BrokenPlatform, 0.5f + 4000.0f / 30000}, // keeps its speed
    };
    for (const auto& c : cases) {
        const auto desc = choosePlatform(tuning, c.height, c.below, c.safe, c.rolls);
        EXPECT_EQ(desc.kind, c.kind) << c.height << " roll " << c.rolls.movingChance << "/" << c.rolls.broken;
        EXPECT_FLOAT_EQ(desc.speed, c.speed) << c.height;
    }
}

TEST(PlatformChoiceTest, AMissingDenominatorMakesNothingMove)
{
    // Height 5000 is well past the start height of 100, so only the zero denominators can keep the
    // platform still. A plain floating-point 5000 / 0 would be infinite, and every roll would fall
    // below it.
    const PlatformTuning tuning {100, 0, 0, 2.5f, 0, 0};
    const auto desc = choosePlatform(tuning, 5000, 7, false, {0, 0, 50});
    EXPECT_EQ(desc.kind, EntityType::StaticPlatform);
    EXPECT_FLOAT_EQ(desc.speed, 0);
}

TEST_F(DifficultyTest, TwoCharactersHaveTheirOwnBrokenChance)
{
    // The characters "space" and "miner" replace the loaded 17 with their own numbers, while
    // "rainy" shows that others keep it.
    const std::pair<const char*, float> cases[] = {{"space", 60}, {"miner", 7.5f}, {"rainy", 17}};
    for (auto [character, percent] : cases) {
        Globals::ActiveCharacter = character;
        DifficultyGenerator difficulty;
        difficulty.reset();
        EXPECT_FLOAT_EQ(difficulty.getTuning().probabilityBrokenPlatforms, percent) << character;
    }
}

TEST_F(DifficultyTest, DrawnPlatformsNeverStackBrokenOnesAndRespectTheSpeedCap)
{
    Globals::ActiveCharacter = "space";
    // A fixed seed makes the draws, and so the count checked at the end, repeatable.
    Globals::Randomizer.reset(7u);
    DifficultyGenerator difficulty;
    difficulty.reset();
    int broken = 0;
    constexpr int Draws = 2000;
    for (int i = 0; i < Draws; ++i) {
        const auto desc = difficulty.getDesiredPlatform(40000, EntityType::StaticPlatform, false);
        broken += desc.kind == EntityType::BrokenPlatform ? 1 : 0;
        EXPECT_LE(desc.speed, 2.5f);
        // The same height with a broken platform underneath must never give another broken one,
        // whatever is rolled.
        EXPECT_NE(difficulty.getDesiredPlatform(40000, EntityType::BrokenPlatform, false).kind,
            EntityType::BrokenPlatform);
    }
    // The expected share counts 101 equally likely rolls, 0 to 100, of which the 60 from 0 to 59
    // break the platform: about 0.594. The tolerance of 0.05 allows 100 draws of the 2000 either
    // way.
    EXPECT_NEAR(static_cast<double>(broken) / Draws, 60.0 / 101.0, 0.05);
}

TEST_F(DifficultyTest, TwoThemesPutTheirOwnPlatformsInPlaceOfStaticOnes)
{
    Globals::Randomizer.reset(9u);
    DifficultyGenerator difficulty;
    Globals::ActiveCharacter = "desert";
    difficulty.reset();
    // A default desc counts as a static platform, which is why the theme replaces it here without
    // its kind being set.
    PlatformDesc desc;
    difficulty.processObjectForTheme(desc, 100);
    EXPECT_EQ(desc.kind, EntityType::SandyDisappearingPlatform);
    desc.kind = EntityType::MovingPlatform;
    difficulty.processObjectForTheme(desc, 100);
    EXPECT_EQ(desc.kind, EntityType::MovingPlatform) << "only static platforms change";

    Globals::ActiveCharacter = "stoneage";
    difficulty.reset();
    // The bands sit around the expected counts: 400 give or take 60 at 40 percent, and 100 give or
    // take 40 at 10 percent. At 2000 not a single warp is allowed.
    struct Case {
        float height;
        int fewest, most; // warps in 1000 tries
        float parameter;
    };
    // The chance is 0 up to 2000, 40 percent to 25000, falling to 10 percent at 50000.
    for (const Case c : {Case {2000, 0, 0, 0}, Case {10000, 340, 460, 0.4f}, Case {60000, 60, 140, 1}}) {
        int warps = 0;
        for (int i = 0; i < 1000; ++i) {
            // Each try needs a fresh desc, since one already turned into a warp platform is no
            // longer static and would not be changed again.
            PlatformDesc stone;
            difficulty.processObjectForTheme(stone, c.height);
            if (stone.kind == EntityType::WarpPlatform) {
                ++warps;
                EXPECT_FLOAT_EQ(stone.themeParameter, c.parameter);
            }
        }
        EXPECT_GE(warps, c.fewest) << c.height;
        EXPECT_LE(warps, c.most) << c.height;
    }
    // The same height of 10000 gave warps under "stoneage", so a static result here shows that the
    // swap depends on the character.
    Globals::ActiveCharacter = "original";
    difficulty.reset();
    PlatformDesc plain;
    difficulty.processObjectForTheme(plain, 10000);
    EXPECT_EQ(plain.kind, EntityType::StaticPlatform);
}

TEST_F(DifficultyTest, TheCurvesOwnChoiceFollowsItsWeightsInsideAndPastTheCurve)
{
    Globals::Randomizer.reset(3u);
    Globals::ActiveCharacter = "original";
    DifficultyGenerator difficulty;
    difficulty.reset();
    // At the bottom nine platforms in ten are static and the rest broken; the curve holds no objects.
    int brokenInside = 0;
    for (int i = 0; i < 1000; ++i) {
        const CurveChoice choice = difficulty.approximate(500);
        EXPECT_TRUE(
            choice.platform == EntityType::StaticPlatform || choice.platform == EntityType::BrokenPlatform);
        EXPECT_EQ(choice.object, DesiredObjectType::None);
        brokenInside += choice.platform == EntityType::BrokenPlatform ? 1 : 0;
    }
    // One in ten of 1000 tries is 100, and the band leaves 40 either way.
    EXPECT_GT(brokenInside, 60);
    EXPECT_LT(brokenInside, 140);
    // Past the end the last point (30 static, 50 moving, 20 broken) decides alone.
    difficulty.updateIterators(30000);
    int moving = 0;
    for (int i = 0; i < 1000; ++i) {
        moving += difficulty.approximate(30000).platform == EntityType::MovingPlatform ? 1 : 0;
        EXPECT_EQ(difficulty.approximateObjectInfinite(), DesiredObjectType::None);
    }
    // A weight of 50 out of 30 + 50 + 20 makes 500 of 1000 expected, with 70 allowed either way.
    EXPECT_GT(moving, 430);
    EXPECT_LT(moving, 570);
}

} // namespace
} // namespace kz2
