/*
 * Checks the arithmetic behind jumps and the searches that pick a platform to jump to. One group
 * compares the closed formulas for height, time and take-off speed with a jump added up frame by
 * frame; another covers plain geometry. The last group fills a scene with platforms and other
 * entities and runs each search on it. The model works through global constants and the active
 * scene, so the fixtures set these up and clear them again after each test.
 */
#include "Components/Player/JumpModel.h"

#include "Core/Entity.h"
#include "Core/Globals.h"
#include "Core/Scene.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "Scene/Node.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace kz2 {
namespace {

constexpr float NormalSpeed = 20.57f; // points per frame
constexpr float NormalGravity = 0.6f; // points per frame squared
// The normal jump tops out at about 362.964, only 0.036 short of this, so a slight change of speed
// or gravity can break the ordering.
constexpr float ContentGuideRise = 363.0f; // points: the rise the level tuning assumes a jump falls short of

// Steps the model frame by frame: the body rises v, then v - g, ...; heights after 0, 1, 2 ... frames.
std::vector<float> simulateFrames(float v, float g, int frames)
{
    std::vector<float> heights {0.0f};
    double y = 0.0;
    double speed = v;
    for (int i = 0; i < frames; ++i) {
        y += speed;
        speed -= g;
        heights.push_back(static_cast<float>(y));
    }
    return heights;
}

class JumpModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Globals::DeviceScreenCoefficient = 2.0f;
        configureConstantsForJumpPhysics();
    }
    void TearDown() override
    {
        // These are globals shared by the whole test program; zeroing them makes a later test
        // configure its own.
        Globals::JumpOffset = Globals::SpringJumpOffset = Globals::TrampolineJumpOffset = 0.0f;
        Globals::GravityOffset = Globals::ScrollingThreshold = Globals::DeviceScreenCoefficient = 0.0f;
        Globals::_properties.clear();
    }
};

TEST_F(JumpModelTest, ConfiguredConstantsGiveTheApexHeightsAndProperties)
{
    EXPECT_FLOAT_EQ(Globals::ScrollingThreshold, 490.0f);
    EXPECT_FLOAT_EQ(Entity::readFloat(Globals::_properties, Key::Threshold), 490.0f);
    EXPECT_FLOAT_EQ(Entity::readFloat(Globals::_properties, Key::JumpPhysicsConstant), 33.5f);

    const float maxJump = Entity::readFloat(Globals::_properties, Key::MaxJumpDistance);
    // The apex is (v + g/2)² / (2g). For 20.57 and 0.6 that is 20.87² / 1.2, about 362.964.
    EXPECT_FLOAT_EQ(maxJump, 362.96405f);
    EXPECT_LT(maxJump, ContentGuideRise);

    struct Case {
        float speed;
        float apex;
    };
    for (const Case& c : {Case {Globals::JumpOffset, 362.96405f}, Case {Globals::SpringJumpOffset, 1060.909f},
             Case {Globals::TrampolineJumpOffset, 1431.061f}}) {
        SCOPED_TRACE(c.speed);
        EXPECT_NEAR(findMaxDistanceForJumpOffset(c.speed), c.apex, 1e-3f);
        // The optional second argument is an acceleration, so gravity is passed as a negative
        // number; leaving it out must mean the configured gravity.
        EXPECT_FLOAT_EQ(findMaxDistanceForJumpOffset(c.speed, -Globals::GravityOffset),
            findMaxDistanceForJumpOffset(c.speed));
    }

    // Comes last because it replaces the global constants that the checks above rely on.
    configureConstantsForJumpPhysicsForReferenceDevice();
    EXPECT_NEAR(findMaxDistanceForJumpOffset(Globals::JumpOffset, -Globals::GravityOffset), 346.56f, 1e-3f);
    EXPECT_FLOAT_EQ(Globals::TrampolineJumpOffset, 41.14f);
    EXPECT_FLOAT_EQ(Globals::ScrollingThreshold, 460.0f);
}

TEST_F(JumpModelTest, ApexAndFramesAgreeWithAFrameByFrameJump)
{
    const float g = Globals::GravityOffset;
    for (float v : {Globals::JumpOffset, Globals::SpringJumpOffset, Globals::TrampolineJumpOffset}) {
        SCOPED_TRACE(v);
        const std::vector<float> heights = simulateFrames(v, g, 400);
        const float apex = findMaxDistanceForJumpOffset(v);
        const float highest = *std::max_element(heights.begin(), heights.end());
        // The apex belongs to a smooth curve while the body stops only at whole frames, so the
        // highest frame may lie a little lower: 362.95 against 362.964 for the normal jump.
        EXPECT_LE(highest, apex + 1e-3f);
        EXPECT_GT(highest, apex - g);

        // A target above the apex is never reached, which is answered with -1, not with a frame
        // count.
        EXPECT_EQ(framesToReachTarget(apex + 1.0f, v, 0.0f), -1);
        for (float target : {-200.0f, 0.0f, 100.0f, apex * 0.8f}) {
            SCOPED_TRACE(target);
            const int frames = framesToReachTarget(target, v, 0.0f);
            ASSERT_GT(frames, 0);
            ASSERT_LT(frames + 1, static_cast<int>(heights.size()));
            // The answer is the last frame at or above the target on the way down: that frame
            // still holds it and the next one is below. The jump passes most of these heights
            // twice, and the rising pass doesn't count.
            EXPECT_GE(heights[frames], target - 1e-3f);
            EXPECT_LT(heights[frames + 1], target);
        }
        // Starting higher shifts only the target.
        EXPECT_EQ(framesToReachTarget(150.0f, v, 50.0f), framesToReachTarget(100.0f, v, 0.0f));
    }
    // Back at the starting height: after 69 frames the body is still 11.7 points up, and after 70
    // it is 9.1 below.
    EXPECT_EQ(framesToReachTarget(0.0f, NormalSpeed, 0.0f), 69);
}

TEST_F(JumpModelTest, PositionOverTimeIsTheFrameModelAndIndependentOfTheFrameRate)
{
    const eng::Vec2 start {120.0f, 40.0f};
    // The functions of time take a signed acceleration, while simulateFrames and the reach
    // functions take gravity as a positive number.
    const float a = -NormalGravity;
    const float toTop = findTimeToTopOfJump(NormalSpeed, a);
    // In frames this is v/g - 1/2, or 33.78; divided by 60 it is 0.563 seconds.
    EXPECT_NEAR(toTop, 0.56305557f, 1e-7f);
    const eng::Vec2 top = calcJumpPositionForTime(toTop, NormalSpeed, a, start);
    EXPECT_FLOAT_EQ(top.x, start.x);
    EXPECT_NEAR(top.y - start.y, 362.964f, 1e-3f);

    // At whole reference frames the curve is the frame-by-frame jump, one frame ahead.
    const std::vector<float> heights = simulateFrames(NormalSpeed, NormalGravity, 70);
    // At time 0 the curve has already made the first frame's move, so k = 0 is compared with
    // heights[1], 20.57 points above the start.
    for (int k : {0, 1, 20, 34, 69}) {
        EXPECT_NEAR(
            calcJumpPositionForTime(k / 60.0f, NormalSpeed, a, start).y - start.y, heights[k + 1], 2e-3f)
            << k;
    }

    // Sampling at any display rate walks the same curve and never overshoots its top.
    for (int fps : {30, 60, 120, 144}) {
        SCOPED_TRACE(fps);
        float highest = -1e9f;
        float atHalfSecond = 0.0f;
        // One second is enough, since the top comes at about 0.563 s. Both ends are sampled, so
        // the middle frame falls on exactly half a second for these even rates.
        for (int frame = 0; frame <= fps; ++frame) {
            const float y = calcJumpPositionForTime(static_cast<float>(frame) / fps, NormalSpeed, a, start).y;
            highest = std::max(highest, y);
            if (2 * frame == fps) {
                atHalfSecond = y;
            }
        }
        EXPECT_LE(highest, top.y + 1e-3f);
        // The coarsest sampling, 30 a second, comes within one reference frame of the top and so
        // loses about 0.3 points at most; 3 leaves room to spare.
        EXPECT_GT(highest, top.y - 3.0f);
        EXPECT_NEAR(atHalfSecond, calcJumpPositionForTime(0.5f, NormalSpeed, a, start).y, 1e-3f);
    }
}

TEST_F(JumpModelTest, ReachAtAGivenRiseAndTheSpeedThatJustReachesIt)
{
    const eng::Vec2 from {300.0f, 1000.0f};
    struct Case {
        float dx;
        float rise;
        bool reachable;
    };
    // Only the rise decides. The limit lies between 362.9 and 363, a target far to the side is as
    // reachable as one straight up, and one below the start is within reach.
    for (const Case& c : {Case {0.0f, 362.9f, true}, Case {0.0f, 363.0f, false},
             Case {-5000.0f, 362.9f, true}, Case {0.0f, -800.0f, true}, Case {0.0f, 1000.0f, false}}) {
        SCOPED_TRACE(c.rise);
        EXPECT_EQ(isLocationReachable(from, {from.x + c.dx, from.y + c.rise}, NormalSpeed, NormalGravity),
            c.reachable);
    }

    // The exact answer is sqrt(2 * 0.6 * 362.964) - 0.3, or 20.57. The expected 20.571 lies just
    // above it, on the side where the rise is reached.
    EXPECT_NEAR(FindInitialVelocityForFastestReachToDistance(362.964f, NormalGravity), 20.571f, 1e-4f);
    for (float rise : {10.0f, 150.0f, 363.0f, 1400.0f}) {
        SCOPED_TRACE(rise);
        const float speed = FindInitialVelocityForFastestReachToDistance(rise, NormalGravity);
        EXPECT_TRUE(isLocationReachable(from, {from.x, from.y + rise}, speed, NormalGravity));
        // A speed lower by a hundredth must fail, which shows that the answer is close to the
        // least possible and not merely sufficient.
        EXPECT_FALSE(isLocationReachable(from, {from.x, from.y + rise}, speed - 0.01f, NormalGravity));
        EXPECT_GE(findMaxDistanceForJumpOffset(speed), rise);
    }
}

TEST(JumpModelGeometryTest, ClosestPointOnLine)
{
    // The point is projected on the endless line through a and b. In the third case it lies
    // 100/200 = 0.5 of the way along, which gives (5, 5); in the last the line has no length to
    // divide by.
    struct Case {
        eng::Vec2 a, b, p, expected;
    };
    for (const Case& c : {
             Case {{0, 0}, {10, 0}, {4, 7}, {4, 0}},
             Case {{0, 0}, {10, 0}, {25, -3}, {25, 0}}, // beyond b: not clamped
             Case {{0, 0}, {10, 10}, {10, 0}, {5, 5}},
             Case {{3, 4}, {3, 4}, {9, 9}, {3, 4}}, // a degenerate line answers its point
         }) {
        const eng::Vec2 got = computeClosetPointOnLine(c.a, c.b, c.p);
        EXPECT_FLOAT_EQ(got.x, c.expected.x);
        EXPECT_FLOAT_EQ(got.y, c.expected.y);
    }
}

TEST(JumpModelGeometryTest, LateralPositionsZigZagAcrossTheBand)
{
    struct Case {
        unsigned n;
        float x0;
        float step;
        float expected;
    };
    // The position start + n * step is folded back into the band from 56 to 584 and rounded down.
    // Ten steps of 50 from 100 reach 600, 16 too far, so 568; 21 steps reach 1150, which is two
    // full widths of 528 and 38 more, so 94.
    for (const Case& c : {
             Case {0, 100, 50, 100},
             Case {10, 100, 50, 568}, // bounced off the right end
             Case {21, 100, 50, 94}, // and back off the left end
             Case {0, 100, -50, 100},
             Case {1, 100, -50, 62},
             Case {2, 100, -50, 112},
             Case {0, 300.7f, 10, 300},
         }) {
        EXPECT_FLOAT_EQ(findLateralObjectPositionInSceneSpace(c.n, c.x0, c.step), c.expected)
            << c.n << " " << c.x0 << " " << c.step;
    }
    // Here the step's sign is opposite to the one in the function's name, and the start comes back
    // unchanged. The general function would fold 100 - 250 to 262 for the first call.
    EXPECT_FLOAT_EQ(findLateralObjectPositionInSceneSpaceInitialPositive(5, 100, -50), 100);
    EXPECT_FLOAT_EQ(findLateralObjectPositionInSceneSpaceInitialNegative(5, 100, 50), 100);
    // Steps far past the range still land whole and inside the band.
    for (float step : {1e12f, -1e12f, NAN}) {
        const float x = findLateralObjectPositionInSceneSpace(3, 100, step);
        EXPECT_GE(x, 56.0f);
        EXPECT_LE(x, 584.0f);
        EXPECT_EQ(x, std::floor(x));
    }
}

class PlatformScene : public Scene {
public:
    void update() override { }
    void load() override { }
    void unload() override { }
    bool isLoaded() override { return true; }
};

class PlatformSearchTest : public ::testing::Test {
protected:
    // The searches take no scene as an argument and look through the active one, so it must be set
    // before they run.
    void SetUp() override { Globals::setActiveScene(&scene); }
    void TearDown() override
    {
        scene.destroyAllEntities();
        Globals::setActiveScene(nullptr);
        Entity::clear();
    }
    // A negative proxyFor leaves the property unset, while 0 is a value and is written, so a test
    // can tell a missing proxy type from one of 0. The entity becomes active at once and can be
    // found by the next search.
    EntityId add(std::int32_t type, eng::Vec2 position, std::int32_t proxyFor = -1)
    {
        const EntityId id = Entity::create();
        Entity::setIntegerProperty(id, Key::Type, type);
        if (proxyFor >= 0) {
            Entity::setIntegerProperty(id, Key::ProxyForType, proxyFor);
        }
        Entity::getTransform(id)->getNode()->setPosition(position);
        scene.addEntityToScene(id);
        scene.evaluateActiveEntities();
        return id;
    }

    PlatformScene scene;
};

TEST_F(PlatformSearchTest, SearchesWalkTheSceneInTheirOrderAndSkipWhatIsNoPlatform)
{
    EntityId out;
    // An empty scene must give false, not an entity.
    EXPECT_FALSE(findNearestPlatformToLocation({0, 0}, out));

    // The order of these calls matters: the tie case below depends on a being added before the
    // proxy.
    const EntityId a = add(EntityType::StaticPlatform, {100, 200});
    add(EntityType::Player, {100, 155}); // nearer, but no platform
    // A player by type, yet it counts as a platform because it stands in for one.
    const EntityId proxy = add(EntityType::Player, {300, 250}, EntityType::MovingPlatform);
    add(EntityType::MovingLoopPlatform, {100, 700}, 0); // judged by its type; out of reach from 0
    const EntityId e = add(EntityType::StaticPlatform, {500, 300});
    // The only entity lower than 100; its proxy type of 0 is no platform, so the search downwards
    // from there must find nothing.
    add(EntityType::Player, {100, 50}, 0);

    const float v = NormalSpeed;
    const float g = NormalGravity;
    using Search = std::function<bool(EntityId&)>;
    struct Case {
        const char* name;
        Search search;
        EntityId expected; // an invalid id when nothing may be found
    };
    const Case cases[] = {
        {"nearest to",
            [](EntityId& o) {
                // The player at 155 is only 5 points away and the platform a is 40 away, so
                // choosing a shows that the type is checked before the distance.
                return findNearestPlatformToLocation({100, 160}, o);
            },
            a},
        {"nearest to, a tie keeps the first",
            [](EntityId& o) {
                // Both a and the proxy lie 100 across and 25 up or down from here, so the
                // distances are equal.
                return findNearestPlatformToLocation({200, 225}, o);
            },
            a},
        {"farthest reachable above",
            [&](EntityId& o) {
                // The jump rises about 363 points, which rules out the platform at 700; e at 300
                // is the farthest of the rest.
                return findFarthestReachablePlatformAboveLocation({100, 0}, v, g, o, 640);
            },
            e},
        {"farthest reachable above, narrow",
            [&](EntityId& o) {
                // The last number limits the distance to the side: e is 400 away and drops out,
                // while the proxy at 200 stays.
                return findFarthestReachablePlatformAboveLocation({100, 0}, v, g, o, 250);
            },
            proxy},
        {"farthest reachable above, none",
            [&](EntityId& o) {
                return findFarthestReachablePlatformAboveLocation({100, 800}, v, g, o, 640);
            },
            {}},
        {"nearest reachable above",
            [&](EntityId& o) {
                return findNearestReachablePlatformAboveLocation({100, 0}, v, g, o, 640);
            },
            a},
        {"nearest reachable above, past the first",
            [&](EntityId& o) {
                // From 210 the platform a at 200 is already below, so the next one up is taken.
                return findNearestReachablePlatformAboveLocation({100, 210}, v, g, o, 640);
            },
            proxy},
        {"reachable under",
            [&](EntityId& o) {
                return findNearestReachablePlatformUnderLocation({100, 1000}, v, g, o);
            },
            e},
        {"reachable under, none",
            [&](EntityId& o) {
                return findNearestReachablePlatformUnderLocation({100, 100}, v, g, o);
            },
            {}},
        {"above by node",
            [](EntityId& o) {
                // This search takes no speed or gravity, so reach plays no part in it; a at 200 is
                // below the start of 220.
                return findNearestPlatformAboveLocation({0, 220}, o);
            },
            proxy},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EntityId found;
        // Tests the returned flag in every case; the entity is compared only where one is
        // expected, so its value after a failed search is left open.
        EXPECT_EQ(c.search(found), c.expected.isSet());
        if (c.expected.isSet()) {
            EXPECT_EQ(found, c.expected);
        }
    }
}

TEST_F(PlatformSearchTest, ReachUsesWorldPositionsAndTheLastSearchNodePositions)
{
    eng::RefPtr<eng::Node> raised(eng::Node::create());
    raised->setPosition({0, 1000});
    const EntityId inRaisedLayer = add(EntityType::StaticPlatform, {100, 50});
    // The platform keeps its own position of (100, 50) but now stands at (100, 1050) in the world.
    raised->addChild(Entity::getTransform(inRaisedLayer)->getNode());
    const EntityId plain = add(EntityType::StaticPlatform, {100, 500});

    EntityId out;
    // From 900 the raised platform is a rise of 150 in world terms, well within reach; by its own
    // position it would lie below the start.
    ASSERT_TRUE(findNearestReachablePlatformAboveLocation({100, 900}, NormalSpeed, NormalGravity, out, 640));
    EXPECT_EQ(out, inRaisedLayer);
    // Measured by node positions, the raised platform at 50 lies under the start of 100, which
    // leaves the plain one at 500.
    ASSERT_TRUE(findNearestPlatformAboveLocation({100, 100}, out));
    EXPECT_EQ(out, plain);
}

} // namespace
} // namespace kz2
