/*
 * Tests the endless world's generator at two levels. The world tests take step after step with a
 * fixed seed, scroll as the world grows, and check the platforms and pick-ups that come out. The
 * placement tests call the gap, interval, safe-area and spline functions directly with worked
 * numbers. Node positions and the recorded platform heights are in points, while the placement
 * functions, the obstacles and many tuning values use half of that, so numbers often differ by a
 * factor of two.
 */
#include "GenerationFixture.h"

#include "Components/Boosters/ChasingObjects.h"
#include "Core/ComponentPool.h"
#include "Core/GenerationMessages.h"
#include "Core/NotificationCenter.h"
#include "Core/SceneMessages.h"
#include "Core/Vocabulary/GameSceneMode.h"
#include "Files/UserDefaults.h"
#include "Generation/SceneLookup.h"
#include "Resources/ResourceLibrary.h"
#include "Utils/SceneQueries.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <vector>

namespace kz2 {
namespace {

using test::GenerationTest;

struct Placed {
    std::int32_t type;
    float x;
    float height; // points above the world's start
};

// Base for the tests that build worlds. It lets reports pass while a test runs and sorts them at
// the end by their text.
class WorldTest : public GenerationTest {
protected:
    void SetUp() override
    {
        GenerationTest::SetUp();
        // Missing art is allowed, as everywhere in the recipes' tests; the faults some tests provoke are
        // checked where they are made, and every other report fails below.
        expectReports = true;
    }
    void TearDown() override
    {
        // The reports are read before the base class tears down. One that matches none of the
        // known texts fails the test.
        for (const auto& text : reports) {
            const bool expected = text.find("no such sprite frame") != std::string::npos
                || text.find("prebuilt scenes were not loaded") != std::string::npos
                || text.find("no free place") != std::string::npos
                || text.find("no prebuilt scene to deal") != std::string::npos;
            EXPECT_TRUE(expected) << "report: " << text;
        }
        GenerationTest::TearDown();
    }

    // Climbs until the world stands `height` points high, scrolling whenever the top platform is
    // more than a screen above the bottom edge, and lists the platforms in the order made.
    std::vector<Placed> climb(std::uint64_t seed, float height)
    {
        // Entities, generator and random numbers all start afresh, so a climb depends on its seed
        // and not on the climb before it.
        scene.destroyAllEntities();
        generator.reset();
        Globals::Randomizer.reset(seed);
        generator.prepare();
        // With prebuilt scenes off, the climb consists of platforms that the generator places one
        // at a time.
        Globals::_properties[Key::ScenesEnabled].setFloat(0.0f);
        std::vector<Placed> placed;
        pickUps.clear();
        // Bounds the climb if the generator stops producing platforms; the list is then shorter
        // than asked for, which callers notice by its size.
        constexpr int MaxSteps = 5000;
        for (int i = 0; i < MaxSteps && (placed.empty() || placed.back().height < height); ++i) {
            // A step may make nothing, make a pick-up or make a platform, so the id is checked
            // before it is used.
            const EntityId made = step();
            if (made.isSet() && !isPlatform(made)) {
                ++pickUps[typeOf(made)];
            }
            // A platform with a valid parent is part of something else and no step of its own, so
            // it is not listed.
            if (made.isSet() && isPlatform(made) && !Entity::isValid(Entity::getParent(made))) {
                placed.push_back({typeOf(made), nodePosition(made).x,
                    Entity::getFloatProperty(made, Key::ObjectGlobalHeight)});
            }
            const EntityId top = ClassicWorldGenerator::getTopPlatform(scene);
            // A top platform at y 1010 gives 50, and the scroll by 50 brings it down to 960. While
            // it stands lower, nothing scrolls.
            const float above = nodePosition(top).y - 960.0f;
            if (above > 0.0f) {
                scroll(above);
            }
        }
        return placed;
    }

    std::map<std::int32_t, int> pickUps; // of the last climb, by type
};

TEST_F(WorldTest, EveryStepBetweenLastingPlatformsIsWithinAJump)
{
    ASSERT_GT(jumpHeight(), 100.0f);
    // Several seeds are climbed, since one world could keep the rules by chance.
    for (std::uint64_t seed : {1u, 2u, 3u, 4u}) {
        const auto placed = climb(seed, 20000.0f);
        ASSERT_GT(placed.size(), 50u) << seed;
        EXPECT_FLOAT_EQ(placed.front().height, 0.0f) << "the first platform stands at the bottom";
        float lastStep = 0.0f;
        int broken = 0;
        int moving = 0;
        for (const auto& platform : placed) {
            // The bounds lie 56 points in from either side of a screen 640 points wide, as 640 -
            // 56 is 584.
            EXPECT_GE(platform.x, 56.0f) << seed;
            EXPECT_LE(platform.x, 584.0f) << seed;
            // A broken platform does not move lastStep, so the gap is measured across it. With
            // lasting platforms at 100 and 260 and a broken one at 180, the step checked is 160,
            // not 80.
            if (platform.type == EntityType::BrokenPlatform) {
                ++broken;
                continue;
            }
            moving += platform.type == EntityType::MovingPlatform ? 1 : 0;
            EXPECT_LT(platform.height - lastStep, jumpHeight())
                << "seed " << seed << " at " << platform.height;
            EXPECT_GE(platform.height, lastStep) << seed;
            lastStep = platform.height;
        }
        EXPECT_GT(broken, 0) << seed;
        // 2500 half-scale units are 5000 points, well within the 20000 points climbed.
        EXPECT_GT(moving, 0) << "moving platforms begin at 2500 half-scale units; seed " << seed;
        // Either kind will do, as which of them is dealt depends on the seed.
        EXPECT_GT(pickUps[EntityType::Spring] + pickUps[EntityType::Trampoline], 0) << seed;
        EXPECT_GT(pickUps[EntityType::PropellerHatBonus] + pickUps[EntityType::JetpackBonus], 0) << seed;
    }
}

TEST_F(WorldTest, TheSameSeedBuildsTheSameWorld)
{
    auto signature = [this](std::uint64_t seed) {
        std::vector<std::tuple<std::int32_t, int, int>> world;
        for (const auto& p : climb(seed, 6000.0f)) {
            // Positions are cut to whole points, which keeps the tuples exactly comparable and
            // readable in a failure.
            world.emplace_back(p.type, static_cast<int>(p.x), static_cast<int>(p.height));
        }
        scene.destroyAllEntities();
        return world;
    };
    const auto first = signature(7);
    const auto again = signature(7);
    // Compared one by one up to the shorter length, so a failure names the first step that
    // differs; the lengths are compared afterwards.
    for (std::size_t i = 0; i < std::min(first.size(), again.size()); ++i) {
        ASSERT_EQ(first[i], again[i]) << i;
    }
    EXPECT_EQ(first.size(), again.size());
    EXPECT_NE(first, signature(8));
}

// The classic mode's world: its platforms, and the heights of the pick-ups put on them.
struct ClassicWorld {
    std::vector<Placed> platforms;
    std::vector<float> jetpacks;
    int propellerHats = 0;
    int trampolines = 0;
};

class ClassicModeTest : public WorldTest {
protected:
    // Builds a world either with the classic mode switched on, through the normal step, or with
    // plain set, by calling the classic routine directly while the mode is off. Both start from a
    // fresh scene and the given seed.
    ClassicWorld climbClassic(std::uint64_t seed, float height, bool plain)
    {
        scene.destroyAllEntities();
        generator.reset();
        Globals::Randomizer.reset(seed);
        generator.prepare();
        EXPECT_FALSE(generator.isClassicMode()) << "a game never starts in the classic mode";
        generator.setClassicMode(!plain);
        Globals::_properties[Key::ScenesEnabled].setFloat(0.0f);
        ClassicWorld world;
        constexpr int MaxSteps = 20000;
        for (int i = 0; i < MaxSteps && (world.platforms.empty() || world.platforms.back().height < height);
             ++i) {
            EntityId made;
            if (plain) {
                // The normal step is bypassed here, so the test records the height, adds the
                // platform to the scene and refreshes the active entities itself. With 3000 points
                // scrolled and the platform at y 900, the height is 3900.
                made = generator.generateRandomClassic(scene);
                Entity::setFloatProperty(
                    made, Key::ObjectGlobalHeight, generator.getScrolledHeight() + nodePosition(made).y);
                scene.addEntityToScene(made);
                scene.evaluateActiveEntities();
            } else {
                made = step();
            }
            if (!made.isSet() || !isPlatform(made)) {
                continue;
            }
            const float at = Entity::getFloatProperty(made, Key::ObjectGlobalHeight);
            world.platforms.push_back({typeOf(made), nodePosition(made).x, at});
            // Pick-ups are children of the platform that carries them, so a jetpack is recorded at
            // its platform's height.
            for (const EntityId child : Entity::getChildren(made)) {
                switch (typeOf(child)) {
                case EntityType::JetpackBonus:
                    world.jetpacks.push_back(at);
                    break;
                case EntityType::PropellerHatBonus:
                    ++world.propellerHats;
                    break;
                case EntityType::Trampoline:
                    ++world.trampolines;
                    break;
                default:
                    break;
                }
            }
            if (const float above = nodePosition(made).y - 960.0f; above > 0.0f) {
                scroll(above);
            }
        }
        return world;
    }
};

TEST_F(ClassicModeTest, TheClassicModeSpacesItsBoostersByScrollAndKeepsEveryStepWithinAJump)
{
    // The order matters: the mode's own world comes first, because the check for an early jetpack
    // holds only for the first world climbed.
    for (const bool plain : {false, true}) {
        const ClassicWorld world = climbClassic(3, 45000.0f, plain);
        ASSERT_GT(world.platforms.size(), 100u) << plain;
        // These routines do not shorten the gap over a platform that carries a pick-up when a broken
        // one follows, so only single steps are sure to be within a jump.
        float lastStep = 0.0f;
        int moving = 0;
        for (const Placed& platform : world.platforms) {
            EXPECT_GE(platform.x, 56.0f);
            EXPECT_LE(platform.x, 584.0f);
            moving += platform.type == EntityType::MovingPlatform ? 1 : 0;
            // Every platform counts as a step here, broken ones included, unlike in the test of
            // the ordinary world.
            EXPECT_LT(platform.height - lastStep, jumpHeight()) << plain << " at " << platform.height;
            EXPECT_GE(platform.height, lastStep);
            lastStep = platform.height;
        }
        EXPECT_GT(moving, 0) << plain;
        // A jetpack waits 10000 to 20000 half-scale units of scroll after the last; generation runs a
        // screen ahead of the scroll.
        ASSERT_GE(world.jetpacks.size(), 2u) << plain;
        if (!plain) {
            // The countdowns outlive `prepare`, so only the first world gets its jetpack at once.
            EXPECT_LT(world.jetpacks.front(), 1000.0f);
        }
        for (std::size_t i = 1; i < world.jetpacks.size(); ++i) {
            // The shortest wait of 10000 half-scale units is 20000 points. The bound is 1000 lower
            // to allow for platforms being made up to about a screen ahead.
            EXPECT_GT(world.jetpacks[i] - world.jetpacks[i - 1], 19000.0f) << plain << " " << i;
        }
        EXPECT_GT(world.propellerHats, 0) << plain;
        // Compares two truths: the mode must deal at least one trampoline, and the plain routine
        // none.
        EXPECT_EQ(world.trampolines > 0, !plain) << "only the classic mode deals trampolines";
    }

    // The generator learns of used boosters from these messages. The count has to outlast the
    // reset and the preparation that the next climb begins with.
    for (int i = 0; i < 3; ++i) {
        MsgWithInt started(Msg_Booster_Started, EntityType::Jetpack);
        sendMessage(started);
    }
    MsgWithInt hat(Msg_Booster_Started, EntityType::PropellerHat);
    sendMessage(hat);
    EXPECT_TRUE(climbClassic(3, 10000.0f, false).jetpacks.empty()) << "three jetpacks a game at most";
}

TEST(PlacementMathTest, ClassicModeGapsAreCappedByTheJumpAndTheTopPlatform)
{
    constexpr float J = 363.0f; // ceil(J * 0.52) / 2 = 94.5, ceil(J * 0.17) / 2 = 31, ceil(J * 0.29) / 2 = 53
    struct Case {
        int roll;
        bool safe;
        bool broken;
        int modeGap;
        int plainGap;
    };
    // Without a cap the gap is the roll plus 25, so 10 gives 35. A roll of 80 would give 105 and
    // is cut to 94.5, or to 65 + 25 = 90 in the plain version. When kept safe, the larger of the
    // safe cap and half the capped gap counts: for a roll of 100, 94.5 / 2 gives 47 and 90 / 2
    // gives 45.
    const Case cases[] = {
        {10, false, false, 35, 35},
        {80, false, false, 94, 90}, // the jump caps the mode, 65 caps the plain roll
        {40, false, true, 53, 50}, // over a broken platform
        {10, false, true, 35, 35},
        {10, true, false, 31, 30}, // kept safe
        {100, true, false, 47, 45},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(classicModeGap(J, c.roll, c.safe, c.broken), c.modeGap) << c.roll << c.safe << c.broken;
        EXPECT_EQ(classicGap(c.roll, c.safe, c.broken), c.plainGap) << c.roll << c.safe << c.broken;
    }
}

TEST(PlacementMathTest, GapsFollowTheJumpHeightAndTheTopPlatform)
{
    GapTuning tuning;
    tuning.maxDistanceCoeff = 0.48f;
    tuning.maxSafeAreaDistanceCoeff = 0.17f;
    tuning.maxBrokenDistanceCoeff = 0.26f;
    tuning.constantDistance = 25.0f;
    tuning.randomDistanceAddition = 150.0f;
    tuning.randomDistanceDenominator = 150.0f;
    constexpr float J = 363.0f; // ceil(J * 0.48) / 2 = 87, ceil(J * 0.17) / 2 = 31, ceil(J * 0.26) / 2 = 47.5
    struct Case {
        int random;
        bool safe;
        bool broken;
        int gap;
    };
    // The constant distance of 25 is added to the random part, so 100 gives 125 before the caps.
    // In the last case half of the capped 87.5 is 43, which is more than the safe-area 31.
    const Case cases[] = {
        {10, false, false, 35}, {100, false, false, 87}, // capped by the jump
        {100, false, true, 47}, {10, false, true, 35}, // under the broken cap already
        {10, true, false, 31}, {100, true, false, 43}, // half the gap beats the safe-area gap
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platformGap(tuning, J, c.random, c.safe, c.broken), c.gap)
            << c.random << c.safe << c.broken;
    }
    // 3000 divided by the denominator of 150 is 20, and the expected range is one more.
    EXPECT_EQ(randomGapRange(tuning, 3000.0f), 21);
    // A zero denominator must not lead to a division; the range is 0 instead.
    tuning.randomDistanceDenominator = 0.0f;
    EXPECT_EQ(randomGapRange(tuning, 3000.0f), 0) << "a missing denominator gives no random part";
}

TEST(PlacementMathTest, PickUpsOnTheTopPlatformRaiseTheNextOne)
{
    struct Case {
        std::int32_t bonus;
        int gap;
        int q;
        int extra;
    };
    // Without a pick-up nothing is added. For a spring the value q decides: at the same gap of 40,
    // a q of 10 adds 55 and a q of 70 only 15.
    const Case cases[] = {
        {0, 40, 0, 0},
        {EntityType::Spring, 40, 10, 55},
        {EntityType::Spring, 40, 70, 15},
        {EntityType::HelicopterBonus, 40, 10, 100}, // gap plus extra is always 125 + 15
        {EntityType::TelePortalPlatform, 30, 45, 75}, // gap plus extra held at 90 + 15
        {EntityType::TelePortalPlatform, 50, 0, 65},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(extraForBonus(c.bonus, c.gap, c.q), c.extra) << c.bonus << " " << c.q;
    }
}

TEST(PlacementMathTest, FreeStretchesAvoidObstaclesAndTheColumnBelow)
{
    std::vector<GenerateObstacle> obstacles(3);
    obstacles[0].rect = {100, 90, 40, 20}; // meets the band at y 100
    obstacles[1].rect = {200, 95, 20, 10};
    // Its top edge is at 20, below the band at 100, and its flag is set, so the call removes it
    // from the vector itself.
    obstacles[2].rect = {10, 0, 20, 20}; // passed: dropped
    obstacles[2].dropWhenPassed = true;
    GenerateDesc desc;
    desc.y = 100;
    bool blocked = false;
    // The obstacles are passed in order of their left edge, the order in which the generator keeps
    // its own.
    std::sort(obstacles.begin(), obstacles.end(),
        [](const auto& a, const auto& b) { return a.rect.minX() < b.rect.minX(); });
    const auto free = freeIntervals(obstacles, desc, 10, blocked);
    EXPECT_TRUE(blocked);
    EXPECT_EQ(obstacles.size(), 2u);
    // The margin of 10 widens every obstacle on both sides: 100 to 140 blocks 90 to 150, and 200
    // to 220 blocks 190 to 230. What remains lies between 10 and 310.
    EXPECT_EQ(free, (std::vector<Interval> {{10, 90}, {150, 190}, {230, 310}}));
    const auto cut = cutInterval(free, 160, 240);
    // The cut from 160 to 240 shortens the second stretch to 150 to 160 and starts the third at
    // 240, which leaves 80 + 10 + 70 = 160 in all.
    EXPECT_EQ(cut, (std::vector<Interval> {{10, 90}, {150, 160}, {240, 310}}));
    EXPECT_FLOAT_EQ(totalLength(cut), 160);
    // The first stretch uses up 80 of the 85, and the other 5 lead from 150 to 155.
    EXPECT_FLOAT_EQ(positionAlong(cut, 85), 155);
    EXPECT_FLOAT_EQ(positionAlong(cut, 200), 0) << "past the end";
    EXPECT_EQ(cutInterval({{10, 20}}, 0, 30), (std::vector<Interval> {})) << "inside the cut";
}

TEST(PlacementMathTest, SafeAreasBlockByTypeAndHeight)
{
    struct Case {
        std::int32_t type;
        float start;
        float release;
        bool objects;
        bool platforms;
    };
    // The limit is 300 and includes 300 itself. Object areas are judged by their start and block
    // both kinds, while a spring's area is judged by its release and blocks only platforms. A
    // pushed area blocks wherever it lies.
    const Case cases[] = {
        {SafeArea::Pushed, 900, 900, true, true},
        {SafeArea::Objects, 301, 900, false, false},
        {SafeArea::Objects, 300, 900, true, true},
        {SafeArea::Spring, 0, 300, false, true},
        {SafeArea::Spring, 0, 301, false, false},
        {SafeArea::Copter, 0, 0, false, false},
    };
    for (const auto& c : cases) {
        SafeArea area {c.type, c.start, 1000, c.release};
        EXPECT_EQ(area.blocksObjects(), c.objects) << c.type << " " << c.start;
        EXPECT_EQ(area.blocksPlatforms(), c.platforms) << c.type << " " << c.start;
    }
    EXPECT_FALSE((SafeArea {SafeArea::Pushed, 0, 0, 0}.isPassed())) << "pushed areas wait for their pop";
    EXPECT_TRUE((SafeArea {SafeArea::Copter, 0, 300, 0}.isPassed()));
}

TEST(PlacementMathTest, ASplineThatStartsAboveTheHeightGivesItsFirstPointAndStepsBack)
{
    GenerateObstacle obstacle;
    obstacle.controlPoints = {{100, 200}, {150, 300}};
    obstacle.width = 10;
    // The height of 150 lies below the first control point at 200, so the answer is a span around
    // that point's x of 100.
    const auto [left, right] = obstacle.getIntersection(150);
    EXPECT_LT(left, 100);
    EXPECT_GT(right, 100);
    // The cursor stands one step before the start, so that the next step begins at the curve's
    // first point.
    EXPECT_FLOAT_EQ(obstacle.splineCursor, -GenerateObstacle::SplineStep);
    obstacle.moveWithOffset(-40);
    // Offsets are given in points and control points in half of that: moving by -40 lowers 300 by
    // 20.
    EXPECT_FLOAT_EQ(obstacle.controlPoints[1].y, 280);
}

TEST_F(WorldTest, SafeAreasFollowTheScrollAndPushedOnesWaitForTheirPop)
{
    generator.prepare();
    MsgSafeArea copter(Msg_Add_Copter_Safe_Area, 500, 960);
    center.sendMessage(copter);
    Message push(Msg_Push_Safe_Area);
    center.sendMessage(push);
    // Two pushes add two separate areas, which makes three with the copter's.
    center.sendMessage(push);
    ASSERT_EQ(generator.getSafeAreas().size(), 3u);
    EXPECT_FALSE(generator.isSceneGenerationAllowed());
    generator.moveWithOffset(-250);
    EXPECT_EQ(generator.getSafeAreas().size(), 2u) << "the copter's area ended at 250 above the top";
    Message pop(Msg_Pop_Safe_Area);
    // A single pop clears both pushed areas, and with the last area gone scenes may be generated
    // again.
    center.sendMessage(pop);
    EXPECT_TRUE(generator.getSafeAreas().empty());
    EXPECT_TRUE(generator.isSceneGenerationAllowed());
    EXPECT_FLOAT_EQ(generator.getScrolledHeight(), 250);
}

TEST_F(WorldTest, QueuedBalloonsAndCoinsBecomeObstaclesThatTheScrollAndRemovalsClear)
{
    generator.prepare();
    MsgQueueSceneObjects queued;
    queued.requests.push_back({{}, {200, 400}, {}, 0, EntityType::Balloon});
    queued.requests.push_back({{}, {100, 600}, {}, 0, EntityType::SceneCoin});
    // A platform among the requests is no obstacle, so only two of the three are expected.
    queued.requests.push_back({{}, {100, 600}, {}, 0, EntityType::StaticPlatform});
    center.sendMessage(queued);
    ASSERT_EQ(generator.getObstacles().size(), 2u);
    // The requested point (200, 400) is halved to (100, 200). The balloon's box is 114 wide and
    // centred on that x, so it starts at 100 - 57 = 43, with its bottom at 200.
    EXPECT_EQ(generator.getObstacles()[0].rect, (eng::Rect {43, 200, 114, 130})) << "sorted by left edge";
    EXPECT_EQ(generator.getObstacles()[1].rect, (eng::Rect {50, 300, 40, 40}));
    generator.moveWithOffset(-200);
    // A scroll of 200 points lowers the box by 100.
    EXPECT_FLOAT_EQ(generator.getObstacles()[0].rect.minY(), 100);
    generator.moveWithOffset(-800);
    generator.moveWithOffset(-10);
    EXPECT_TRUE(generator.getObstacles().empty());
}

TEST_F(WorldTest, AFleeingPickUpGetsStillPlatformsAcrossTheScreenUntilItsEscapesAreLaid)
{
    // The item's position, and the range in which the first escape platform may stand.
    struct Case {
        float itemX; // points
        float fromX, toX; // points, where its first escape platform may stand
    };
    // A path that ends right of the left quarter goes on at the left, any other at the right.
    for (const Case c : {Case {500, 56, 200}, Case {100, 440, 582}}) {
        // Both cases are built from the same seed, so they differ only in where the item stands.
        scene.destroyAllEntities();
        generator.reset();
        Globals::Randomizer.reset(7);
        generator.prepare();
        Globals::_properties[Key::ScenesEnabled].setFloat(0.0f);
        step();
        const EntityId item = Entity::create();
        Entity::getTransform(item)->getNode()->setPosition({c.itemX, 0});
        auto* chasing = createComponent<ChasingObjectBehaviorComponent>(item);
        // Equal bounds fix the number of escapes at two, which the loop and the final checks rely
        // on.
        chasing->setProjectedChasesRange(2, 2);
        chasing->awake();
        std::vector<EntityId> escapes;
        EntityId pathTop = item;
        for (int i = 0; i < 60; ++i) {
            const EntityId top = ClassicWorldGenerator::getTopPlatform(scene);
            // Worked out before the step, because the step may change the top platform. An escape
            // is due once the top stands more than 300 points above the path's end, until two have
            // been laid.
            const bool due = nodePosition(top).y - nodePosition(pathTop).y > 300.0f && escapes.size() < 2;
            const EntityId made = step();
            if (!made.isSet() || !isPlatform(made) || Entity::isValid(Entity::getParent(made))) {
                continue;
            }
            // Platforms laid for an escape carry this property, which tells them from ordinary
            // ones.
            const bool escape = Entity::getBoolProperty(made, Key::HasCollectible);
            EXPECT_EQ(escape, due) << "step " << i;
            if (escape) {
                EXPECT_EQ(typeOf(made), EntityType::StaticPlatform);
                EXPECT_FLOAT_EQ(Entity::getFloatProperty(made, Key::OffsetHeight), 35.0f);
                EXPECT_EQ(chasing->getTopEntityOfGeneratedPath(), made);
                escapes.push_back(made);
                // The next escape is measured from this platform, not from the item.
                pathTop = made;
            }
        }
        ASSERT_EQ(escapes.size(), 2u) << c.itemX;
        EXPECT_GE(nodePosition(escapes[0]).x, c.fromX);
        EXPECT_LE(nodePosition(escapes[0]).x, c.toX);
        // The projected count ends at zero, so the generator goes back to ordinary platforms.
        EXPECT_EQ(chasing->getProjectedChases(), 0) << "no more platforms once every escape has one";
        // The component was woken by hand and is ended by hand before the next case builds its
        // world.
        chasing->destruct();
    }
}

TEST_F(WorldTest, CharactersAndTestGroupsSetTheirOwnGaps)
{
    struct Case {
        const char* character;
        int group;
        float denominator;
        float constant;
        float startHeight;
    };
    // Group 1 lowers the constant distance for the original character only. The space and miner
    // characters have denominators of their own, and the miner also starts at a height of 1000.
    const Case cases[] = {
        {"original", 0, 250, 25, 0},
        {"original", 1, 250, 23.5f, 0},
        {"rainy", 2, 250, 25, 0},
        {"space", 1, 300, 25, 0}, // the group counts only for the other characters
        {"miner", 2, 150, 25, 1000},
    };
    auto& defaults = eng::UserDefaults::getInstance();
    // The stored group outlives the test, so it is kept and written back at the end.
    const int savedGroup = defaults.getIntegerForKey("KZ10_testing_group");
    for (const auto& c : cases) {
        // The character and the group are read by prepare(), so both are set before it.
        Globals::ActiveCharacter = c.character;
        defaults.setIntegerForKey("KZ10_testing_group", c.group);
        generator.prepare();
        EXPECT_FLOAT_EQ(generator.getGapTuning().randomDistanceDenominator, c.denominator) << c.character;
        EXPECT_FLOAT_EQ(generator.getGapTuning().constantDistance, c.constant) << c.character << c.group;
        EXPECT_FLOAT_EQ(generator.getScrolledHeight(), c.startHeight) << c.character;
    }
    defaults.setIntegerForKey("KZ10_testing_group", savedGroup);
}

TEST_F(WorldTest, APlatformThatFindsNoRoomGivesUpAfterABoundedClimb)
{
    generator.prepare();
    Globals::_properties[Key::ScenesEnabled].setFloat(0.0f);
    const EntityId first = step();
    // Putting the first platform at y 0 makes the bound on the next one's height easy to work out.
    placeNode(first, {320, 0});
    // A wall across the whole world, far higher than any retry climbs.
    MsgSceneObstacles wall;
    // The wall reaches from -100 to 500 in half-scale units, wider than the world on both sides,
    // and 100000 high, which is 200000 points.
    wall.obstacles.push_back({{-100, 0, 600, 100000}, {}, 0.0f, {}});
    center.sendMessage(wall);
    const EntityId next = step();
    ASSERT_TRUE(next.isSet());
    EXPECT_TRUE(std::any_of(reports.begin(), reports.end(),
        [](const std::string& text) { return text.find("no free place") != std::string::npos; }));
    // The bound comes to 8080 points, far below the top of the wall, so the generator must have
    // stopped trying and placed the platform inside it.
    EXPECT_LT(nodePosition(next).y, 2 * 64 * 2 * 30 + 400) << "placed after the last try";
}

TEST_F(WorldTest, ASuitTransitionDealsTheThemesScenesAndTheWorldTopFollowsTheScene)
{
    // A library with a single scene of the rainy theme, which the easy deck refers to by its index
    // 0.
    const eng::ValueMap file {
        {"scenes",
            eng::ValueVector {eng::ValueMap {{"name", "rain_steps"}, {"theme", "rainy"},
                {"objects", eng::ValueVector {eng::ValueMap {{"factoryKey", "static"}, {"posY", 50}}}}}}},
        {"easy", eng::ValueVector {eng::Value(0)}},
    };
    SceneLibrary::initLibrary(file, "small");
    generator.prepare();
    const EntityId first = step();
    placeNode(first, {320, 300});
    // Asks for a scene at the next step. The request is made again after the suit change, and only
    // then does a deck hold a scene.
    generator.setSceneGenerationState(ClassicWorldGenerator::SceneDesired);
    step();
    EXPECT_EQ(generator.getSceneSerial(), 0) << "the original decks hold no scene";
    MsgTranstionSuit suit;
    suit.suit = {"rainy", "rainy", "rainy"};
    center.sendMessage(suit);
    generator.setSceneGenerationState(ClassicWorldGenerator::SceneDesired);
    // Read before the scene is dealt, since its platforms may become the new top.
    const float topY = nodePosition(ClassicWorldGenerator::getTopPlatform(scene)).y;
    step();
    EXPECT_EQ(generator.getSceneSerial(), 1);
    MsgWorldTop top;
    center.sendMessage(top);
    EXPECT_FLOAT_EQ(top.baseHeight, topY + 20);
}

// Answers the game-state query as a game scene in a run does.
class RunningScene : public MessageHandler {
public:
    void handleMessage(Message& message) override
    {
        if (auto* state = message.as<MsgGameState>()) {
            state->mode = static_cast<std::int32_t>(GameSceneMode::Gameplay);
        }
    }
};

TEST_F(WorldTest, WhatsNewDemoScenesJoinTheMinersDecksWhileTheCounterLasts)
{
    const eng::ValueMap file {
        {"scenes",
            eng::ValueVector {eng::ValueMap {{"name", "miner_easy_047"}, {"theme", "miner"},
                {"objects", eng::ValueVector {eng::ValueMap {{"factoryKey", "static"}, {"posY", 50}}}}}}},
    };
    SceneLibrary::initLibrary(file, "small");
    // The scene indexes are built from this global table, so it is filled first, and the old
    // indexes are cleared before new ones are prepared.
    Globals::PrebuiltScenes = {file.begin(), file.end()};
    clearSceneIndexes();
    prepareSceneIndexes("small");
    RunningScene running;
    // Registered so that a query for the game state is answered with the gameplay mode while the
    // test runs.
    center.registerHandler(&running);
    auto& defaults = eng::UserDefaults::getInstance();
    const int savedCounter = defaults.getIntegerForKey("KZ10-whatsnew-demo");
    defaults.setIntegerForKey("KZ10-whatsnew-demo", 2);

    // Starts a new game with the character and its suit, takes one ordinary step, then asks for a
    // scene. Returns how many scenes the second step dealt, from the difference of the serial
    // numbers.
    auto serialAfterASceneTry = [&](const char* character) {
        scene.destroyAllEntities();
        generator.reset();
        Globals::ActiveCharacter = character;
        generator.prepare();
        MsgTranstionSuit suit;
        suit.suit = {character, character, character};
        center.sendMessage(suit);
        step();
        const int before = generator.getSceneSerial();
        generator.setSceneGenerationState(ClassicWorldGenerator::SceneDesired);
        step();
        return generator.getSceneSerial() - before;
    };
    // The counter starts at 2. The rainy game takes it to 1 without a demo scene, the first miner
    // game takes it to 0 and gets one, and the second miner game finds it used up.
    EXPECT_EQ(serialAfterASceneTry("rainy"), 0) << "only the miner gets them";
    EXPECT_EQ(defaults.getIntegerForKey("KZ10-whatsnew-demo"), 1) << "but every game counts";
    EXPECT_EQ(serialAfterASceneTry("miner"), 1);
    EXPECT_EQ(defaults.getIntegerForKey("KZ10-whatsnew-demo"), 0);
    EXPECT_EQ(serialAfterASceneTry("miner"), 0) << "the counter ran out";

    defaults.setIntegerForKey("KZ10-whatsnew-demo", savedCounter);
    // The handler is a local variable, so it has to leave the centre before the test returns.
    center.unregisterHandler(&running);
    clearSceneIndexes();
    Globals::PrebuiltScenes.clear();
}

} // namespace
} // namespace kz2
