/*
 * Checks coin placement in two layers: the free functions that lay out trails, shapes and arcs,
 * and the generator that chooses between a trail and a shape from the platforms in the scene.
 * Coins do not come back as entities; the generator sends a queue message and then a safe area,
 * and a handler registered with the notification center records both for the checks. The order in
 * which platforms are made matters, since the last one counts as the newest.
 */
#include "GenerationFixture.h"
#include "QueuedObjects.h"

#include "Factory/EntityFactory.h"
#include "Generation/SceneCoinsGenerator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace kz2 {
namespace {

using test::GenerationTest;
using test::QueuedObjects;

constexpr float Trail = 50.0f; // a trail starts this far above its platform
constexpr float ShapeBase = 80.0f + 25.0f; // a shape's lowest coin centre above the newest platform, at least

// An empty list gives back 1e9, which passes any at-least check, so emptiness has to be ruled out
// separately.
float lowestCoin(const std::vector<PendingEntity>& coins)
{
    float lowest = 1e9f;
    for (const PendingEntity& coin : coins) {
        lowest = std::min(lowest, coin.position.y);
    }
    return lowest;
}

TEST(CoinFormationTest, ATrailArchesFromOnePlatformToTheNext)
{
    CoinGroup group;
    addCoinTrail({0, 0}, {300, 0}, group, false);
    ASSERT_GE(group.coins.size(), 6u);
    EXPECT_EQ(group.coins.front(), (eng::Vec2 {0, 0}));
    EXPECT_LT(group.coins.back().distance({300, 0}), 95.0f) << "the end is reached";
    float top = 0;
    for (std::size_t i = 1; i < group.coins.size(); ++i) {
        const float gap = group.coins[i].distance(group.coins[i - 1]);
        EXPECT_GT(gap, 45.0f) << i;
        EXPECT_LT(gap, 95.0f) << i;
        top = std::max(top, group.coins[i].y);
    }
    // Control points (0, 300) and (300, 300) lift the middle of the curve to three quarters of 300.
    EXPECT_NEAR(top, 225.0f, 8.0f) << "coins lie about a spacing apart";
    // The first coin stands at x 0 and the curve does not go left of it, so a trail's box reaches
    // 20 past the coin's centre.
    EXPECT_NEAR(group.bounds.minX(), -20.0f, 0.01f);

    CoinGroup skipped;
    addCoinTrail({0, 0}, {300, 0}, skipped, true);
    ASSERT_FALSE(skipped.coins.empty());
    EXPECT_GT(skipped.coins.front().distance({0, 0}), 45.0f) << "one spacing along";
}

TEST(CoinFormationTest, ShapesStandOnTheirOriginInsideTheScreen)
{
    const auto quad = placeCoinShape(coinTemplates().at("quad"), {320, 1000});
    ASSERT_EQ(quad.coins.size(), 9u);
    // Three columns 52 apart are centred on x 320: 268, 320 and 372. The lowest row stands 25
    // above the origin, and the box height is the 104 between the outer rows plus 25 at both ends,
    // 154.
    EXPECT_EQ(quad.coins.front(), (eng::Vec2 {268, 1025}));
    EXPECT_EQ(quad.coins.back(), (eng::Vec2 {372, 1129}));
    EXPECT_FLOAT_EQ(quad.bounds.size.height, 154);

    const auto line = placeCoinShape(coinLinePoints(3), {620, 0});
    // A coin needs 25 points on either side of its centre, so x 620 is moved to 640 - 25 = 615.
    EXPECT_EQ(line.coins[0], (eng::Vec2 {615, 25})) << "pushed left to end at 640";
    EXPECT_EQ(line.coins[2], (eng::Vec2 {615, 265}));
    EXPECT_EQ(placeCoinShape(coinLinePoints(3), {10, 0}).coins[0].x, 25.0f) << "and right from 0";

    EXPECT_EQ(coinTemplates().size(), 11u);
    EXPECT_EQ(coinTemplates().begin()->first, "arrow1");
    const auto one = coinArcPoints(0.0f, 3.0f, 1, 100, 100);
    ASSERT_EQ(one.size(), 1u) << "one coin alone sits at the start angle";
    EXPECT_EQ(one[0], (eng::Vec2 {50, 100}));
    // 5.497787 is seven quarters of pi, so eight coins stand a quarter of pi apart. Angles start
    // at the top of the box and turn to the right, which puts index 2 at half of pi: the
    // right-hand edge, at half height.
    const auto circle = coinArcPoints(0.0f, 5.497787f, 8, 250, 250);
    EXPECT_NEAR(circle[2].x, 250.0f, 1e-3f);
    EXPECT_NEAR(circle[2].y, 125.0f, 1e-3f);
}

class SceneCoinsTest : public GenerationTest {
protected:
    void SetUp() override
    {
        GenerationTest::SetUp();
        Globals::Randomizer.reset(5u);
        center.registerHandler(&heard);
    }
    void TearDown() override
    {
        // The center was given a pointer to a member of this fixture, so it has to be taken back
        // before the fixture goes.
        center.unregisterHandler(&heard);
        GenerationTest::TearDown();
    }

    EntityId platform(float x, float y, std::int32_t type = EntityType::StaticPlatform)
    {
        const EntityId made = EntityFactory::createObject("static");
        Entity::setIntegerProperty(made, Key::Type, type);
        placeNode(made, {x, y});
        scene.addEntityToScene(made);
        scene.evaluateActiveEntities();
        return made;
    }

    QueuedObjects heard;
};

TEST_F(SceneCoinsTest, FreePlatformsSpacedForATrailGetOneElseAShapeAboveTheNewest)
{
    struct Case {
        std::vector<float> xs; // platforms left to right, 60 points apart in height
        int trailFrom; // index of the platform the trail starts on; -1 for a shape
        int legs;
    };
    // With two platforms a gap of 100 gives a trail, while 99 and 401 give a shape. With three,
    // two gaps of 200 give two legs and two gaps of 100 give none; gaps of 120 and 200 leave one
    // leg, over the 200.
    const Case cases[] = {
        {{100, 200}, 0, 1}, {{100, 199}, -1, 0}, {{100, 501}, -1, 0}, {{100, 220, 420}, 1, 1},
        {{100, 300, 500}, 0, 2}, {{100, 200, 300}, -1, 0},
        {{300, 100, 500}, 0, 2}, // sorted by x before the gaps are taken
    };
    for (const Case& c : cases) {
        // The rows share one scene and one recorder, so both are emptied first; otherwise messages
        // and platforms of earlier rows would be counted too.
        heard.heard.clear();
        scene.destroyAllEntities();
        scene.evaluateActiveEntities();
        std::vector<eng::Vec2> placed;
        for (std::size_t i = 0; i < c.xs.size(); ++i) {
            placed.push_back({c.xs[i], 1000.0f + 60.0f * static_cast<float>(i)});
            platform(placed.back().x, placed.back().y);
        }
        SceneCoinsGenerator coins;
        EXPECT_FALSE(coins.generateRandomObject(DesiredObjectType::Coins, scene, false).isSet());
        ASSERT_EQ(heard.heard.size(), 2u) << c.xs.size() << " " << c.xs.back();
        EXPECT_EQ(heard.heard[0].kind, QueuedObjects::Kind::Queue);
        EXPECT_EQ(heard.heard[1].kind, QueuedObjects::Kind::SafeArea);
        const auto requests = heard.requests();
        ASSERT_FALSE(requests.empty());
        for (const PendingEntity& coin : requests) {
            EXPECT_EQ(coin.entityType, EntityType::SceneCoin);
            EXPECT_FALSE(coin.parent.isSet());
        }
        if (c.trailFrom < 0) {
            EXPECT_GE(lowestCoin(requests), placed.back().y + ShapeBase) << c.xs.back();
            // The safe area starts at the shape's origin, 80 or 82 above the newest platform; the
            // lowest coin centre is 25 higher still.
            const float base = heard.heard[1].height - placed.back().y;
            EXPECT_TRUE(base == 80 || base == 82) << base;
            continue;
        }
        // After sorting, the last element is the rightmost platform, which is taken below as the
        // trail's end, so a row that expects a trail must have it end there. Row {100, 220, 420}
        // starts at index 1: platform (220, 1060) gives a first coin at (220, 1110).
        std::sort(placed.begin(), placed.end(), [](eng::Vec2 a, eng::Vec2 b) { return a.x < b.x; });
        const eng::Vec2 start = placed[static_cast<std::size_t>(c.trailFrom)] + eng::Vec2 {0, Trail};
        EXPECT_EQ(requests.front().position, start) << c.xs.back();
        EXPECT_LT(requests.back().position.distance(placed.back() + eng::Vec2 {0, Trail}), 95.0f);
        EXPECT_EQ(std::count_if(
                      requests.begin(), requests.end(), [](const PendingEntity& r) { return r.param == 0; }),
            c.legs)
            << "each leg counts its coins from 0";
    }
}

TEST_F(SceneCoinsTest, NothingForAMissingOrBusyPlatformAndTheRunEndsAtAnyOtherEntry)
{
    SceneCoinsGenerator coins;
    EXPECT_FALSE(coins.generateRandomObject(DesiredObjectType::Coins, scene, false).isSet());
    EXPECT_TRUE(heard.heard.empty()) << "no platform";

    const EntityId lone = platform(300, 1000);
    Entity::setIntegerProperty(lone, Key::HasBonusObject, EntityType::Spring);
    coins.generateRandomObject(DesiredObjectType::Coins, scene, false);
    EXPECT_TRUE(heard.heard.empty()) << "the newest platform carries a bonus";
    EXPECT_FALSE(coins.generateRandomObject(DesiredObjectType::Gem, scene, false).isSet());
    EXPECT_TRUE(heard.heard.empty());

    // A broken platform between two free ones leaves a run of one: a shape, not a trail.
    platform(100, 1000);
    platform(200, 1060, EntityType::BrokenPlatform);
    const EntityId newest = platform(350, 1120);
    coins.generateRandomObject(DesiredObjectType::Coins, scene, false);
    ASSERT_EQ(heard.heard.size(), 2u);
    EXPECT_GE(lowestCoin(heard.requests()), nodePosition(newest).y + ShapeBase);
}

TEST_F(SceneCoinsTest, FixedArcsQueueTheirCoinsWithOneSafeArea)
{
    SceneCoinsGenerator coins;
    coins.createCoinsCircle({320, 500});
    coins.createCoinsLeftArc({320, 500});
    coins.createCoinsTopArc({320, 500});
    // One coin has no gap to divide the angle by, a case for the NaN check below.
    coins.createCoinsArc(0.0f, 1.0f, 1, 100, 100, {320, 500});
    ASSERT_EQ(heard.heard.size(), 8u);
    const std::size_t counts[] = {8, 5, 5, 1};
    // Messages come in pairs: call i has its coins at 2 * i and its safe area at 2 * i + 1.
    for (std::size_t i = 0; i < std::size(counts); ++i) {
        EXPECT_EQ(heard.heard[2 * i].requests.size(), counts[i]);
        EXPECT_EQ(heard.heard[2 * i + 1].height, 500.0f);
        for (const PendingEntity& coin : heard.heard[2 * i].requests) {
            EXPECT_FALSE(std::isnan(coin.position.x));
            EXPECT_GE(coin.position.y, 525.0f);
        }
    }
    // 300 is a circle 250 across plus 25 for the coins at either side.
    EXPECT_NEAR(heard.heard[1].distance, 300.0f, 0.01f) << "the circle's box, coins included";
}

} // namespace
} // namespace kz2
