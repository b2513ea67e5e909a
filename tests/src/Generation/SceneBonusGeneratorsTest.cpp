/*
 * Checks the pick-up generators by counted placements and by exact rules. Many fresh hosts are
 * offered at a set screen height and the types placed on them are counted, with a seeded
 * Randomizer to keep the draws repeatable. A test steers what is due through the generator's own
 * distances: 1e9 puts a booster out of reach and -1 makes it due at once. Screen height and
 * Randomizer are globals shared with the generators, so they have to be set before the request or
 * the draw they are meant for.
 */
#include "GenerationFixture.h"

#include "Core/CommonPayloads.h"
#include "Factory/EntityFactory.h"
#include "Generation/SceneBonusGenerators.h"

#include <gtest/gtest.h>

namespace kz2 {
namespace {

using test::GenerationTest;

class PickUpGeneratorTest : public GenerationTest {
protected:
    void SetUp() override
    {
        GenerationTest::SetUp();
        // A fixed seed gives the same placements on each run, so the bounds on the counts do not
        // fail by chance.
        Globals::Randomizer.reset(3u);
        savedHeight = Globals::MainScreenUpOffset;
    }
    void TearDown() override
    {
        Globals::MainScreenUpOffset = savedHeight;
        GenerationTest::TearDown();
    }

    // A fresh static platform on top of the scene.
    EntityId host(std::int32_t type = EntityType::StaticPlatform)
    {
        const EntityId platform = EntityFactory::createObject("static");
        Entity::setIntegerProperty(platform, Key::Type, type);
        scene.addEntityToScene(platform);
        scene.evaluateActiveEntities();
        return platform;
    }

    // What the generator places on `tries` fresh hosts at the height, by type.
    std::map<std::int32_t, int> placements(
        SceneEntityGenerator& generator, std::int32_t type, float height, int tries, bool springsOnly = false)
    {
        Globals::MainScreenUpOffset = height;
        std::map<std::int32_t, int> made;
        // A host that has something on it is refused, so a second try on the same platform would
        // tell nothing; each try gets its own.
        for (int i = 0; i < tries; ++i) {
            host();
            const EntityId pickUp = generator.generateRandomObject(type, scene, springsOnly);
            if (pickUp.isSet()) {
                ++made[typeOf(pickUp)];
            }
        }
        return made;
    }

    float savedHeight = 0.0f;
};

TEST(ShieldChanceTest, FallsWithHeightToAFloor)
{
    // From 3330 up the limits fit a loss of 1 for each 333 points: at 16650 that is (16650 - 3330)
    // / 333 = 40, and 60 - 40 = 20. At 30000 the line would give -20, and the floor of 10 holds
    // instead. At 3000 the limit is still 0.
    const std::pair<float, int> cases[] = {{3000, 0}, {3330, 60}, {16650, 20}, {19647, 11}, {30000, 10}};
    for (auto [height, limit] : cases) {
        EXPECT_EQ(shieldChanceLimit(height), limit) << height;
    }
}

TEST_F(PickUpGeneratorTest, ClassicBonusesComeOnlyAboveTheirHeightOnFreeHosts)
{
    SceneBonusClassicGenerator bonuses;
    bonuses.jetpackDistance = 1e9f;
    bonuses.propellerHatDistance = 1e9f;
    EXPECT_TRUE(placements(bonuses, DesiredObjectType::ClassicBonus, 1200, 300).empty())
        << "no springs at 1200";
    const auto made = placements(bonuses, DesiredObjectType::ClassicBonus, 5000, 400);
    EXPECT_GT(made.count(EntityType::Spring), 0u);
    EXPECT_GT(made.count(EntityType::Trampoline), 0u);
    // 400 * 10 / 101 is about 39.6, so 25 to 54 placements pass.
    EXPECT_NEAR(made.at(EntityType::Spring) + made.at(EntityType::Trampoline), 400 * 10.0 / 101, 15)
        << "about ten hosts in 101 carry a spring or a trampoline";
    EXPECT_TRUE(placements(bonuses, DesiredObjectType::Spring, 5000, 20).empty())
        << "answers its own type only";

    const EntityId carrying = host();
    Entity::setFloatProperty(carrying, Key::OffsetHeight, 20);
    // The jetpack is made due, so that an empty answer comes from the host: first one with an
    // offset height of 20, then a broken platform.
    bonuses.jetpackDistance = -1;
    EXPECT_FALSE(bonuses.generateRandomObject(DesiredObjectType::ClassicBonus, scene, false).isSet());
    host(EntityType::BrokenPlatform);
    EXPECT_FALSE(bonuses.generateRandomObject(DesiredObjectType::ClassicBonus, scene, false).isSet());
}

TEST_F(PickUpGeneratorTest, SpringsOnlyAndDisabledTrampolinesLeaveSprings)
{
    SceneBonusClassicGenerator bonuses;
    bonuses.jetpackDistance = -1; // due, but not for springs only
    bonuses.propellerHatDistance = -1;
    auto made = placements(bonuses, DesiredObjectType::ClassicBonus, 5000, 300, true);
    EXPECT_EQ(made.size(), 1u);
    EXPECT_GT(made[EntityType::Spring], 0);

    MsgWithInt disable(Msg_Disable_Bonuses, PowerUpBit::Trampoline);
    bonuses.handleMessage(disable);
    bonuses.reset();
    // Set after the reset, so that nothing the reset does to the distances can bring a booster
    // into the count.
    bonuses.jetpackDistance = 1e9f;
    bonuses.propellerHatDistance = 1e9f;
    made = placements(bonuses, DesiredObjectType::ClassicBonus, 5000, 300);
    EXPECT_EQ(made.count(EntityType::Trampoline), 0u) << "trampolines stay off across a reset";
    MsgWithInt enable(Msg_Enable_Bonuses, PowerUpBit::Trampoline);
    bonuses.handleMessage(enable);
    EXPECT_TRUE(bonuses.trampolinesEnabled);
}

TEST_F(PickUpGeneratorTest, StartedJetpacksAreCountedUntilTheNextReset)
{
    SceneBonusClassicGenerator classic;
    SceneBonusGenerator plain;
    // Three jetpacks and one propeller hat start, and 3 is expected: the hat does not count.
    for (std::int32_t type :
        {EntityType::Jetpack, EntityType::Jetpack, EntityType::PropellerHat, EntityType::Jetpack}) {
        MsgWithInt started(Msg_Booster_Started, type);
        classic.handleMessage(started);
        plain.handleMessage(started);
    }
    EXPECT_EQ(classic.jetpacksStarted, 3);
    EXPECT_EQ(plain.jetpacksStarted, 3);
    classic.jetpackDistance = -1;
    classic.propellerHatDistance = 1e9f;
    classic.trampolinesEnabled = false;
    // With three jetpacks started the due jetpack is skipped and only springs come.
    const auto made = placements(classic, DesiredObjectType::ClassicBonus, 5000, 200);
    EXPECT_EQ(made.size(), 1u);
    EXPECT_EQ(made.count(EntityType::Spring), 1u);
    classic.reset();
    EXPECT_EQ(classic.jetpacksStarted, 0);
}

TEST_F(PickUpGeneratorTest, FirstBoosterMarksKeepClearOfEachOther)
{
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        // The marks are drawn while a generator is constructed, so the seed has to be set before
        // that.
        Globals::Randomizer.reset(seed);
        SceneBonusGenerator plain;
        EXPECT_GE(plain.propellerHatHeight, 2000);
        EXPECT_LT(plain.propellerHatHeight, 6000);
        // A jetpack mark may not lie strictly between the hat's mark and 4000 above it. With the
        // hat at 3000, a jetpack at 3000 or 7000 passes and one at 5000 fails.
        EXPECT_FALSE(plain.jetpackHeight > plain.propellerHatHeight
            && plain.jetpackHeight < plain.propellerHatHeight + 4000)
            << seed;
        SceneBonusClassicGenerator classic;
        EXPECT_FALSE(classic.jetpackDistance > classic.propellerHatDistance
            && classic.jetpackDistance < classic.propellerHatDistance + 4000)
            << "twice the tuned delta; seed " << seed;
    }
}

TEST_F(PickUpGeneratorTest, TheFactoryAsksEveryGeneratorButPicksOnlyEnabledOnes)
{
    GeneratorsFactory factory;
    factory.initFactory();
    factory.initFactory();
    EXPECT_EQ(factory.size(), 3u);
    Globals::MainScreenUpOffset = 5000;
    // The cast is unchecked and relies on the classic generator being the one found under 1.
    auto* classic = static_cast<SceneBonusClassicGenerator*>(factory.find(1));
    ASSERT_NE(classic, nullptr);
    EXPECT_TRUE(classic->disabled);
    classic->jetpackDistance = 1e9f;
    classic->propellerHatDistance = 1e9f;
    int made = 0;
    for (int i = 0; i < 200; ++i) {
        host();
        // The direct request comes first and fills about one host in ten, so the pick that follows
        // mostly meets a free host and still has to return nothing.
        made += factory.generateRandomObject(DesiredObjectType::ClassicBonus, scene, false).isSet() ? 1 : 0;
        EXPECT_FALSE(factory.generateSceneObject(DesiredObjectType::ClassicBonus, scene).isSet());
    }
    EXPECT_GT(made, 0) << "the disabled classic generator still answers a direct request";
    for (std::int32_t type : {0, 7, 8, 9, 10}) {
        EXPECT_FALSE(factory.generateRandomObject(type, scene, false).isSet()) << type;
    }
}

} // namespace
} // namespace kz2
