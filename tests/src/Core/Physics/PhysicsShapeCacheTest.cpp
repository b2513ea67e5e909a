/*
 * Loads small shape files into the shape cache and checks what it keeps: sizes in metres, boxes,
 * fixture order and the points-to-metres ratio. ShapeFile writes the input, the cache reads it by
 * path, and lookups use the hash of the body's name. Faulty input has to be reported and skipped
 * without disturbing what was loaded before. The cache is a singleton, so it is reset around each
 * test.
 */
#include "Core/Physics/PhysicsShapeCache.h"
#include "PhysicsTestShapes.h"
#include "Utils/Hash.h"

#include <gtest/gtest.h>

namespace kz2::physics {
namespace {

using testing::body;
using testing::boxFixture;
using testing::polygonFixture;
using testing::ReportLog;
using testing::ShapeFile;

class ShapeCacheTest : public ::testing::Test {
protected:
    // Reset before as well as after, so shapes and a ratio left by another suite cannot reach
    // these tests.
    void SetUp() override { cache.reset(); }
    void TearDown() override { cache.reset(); }
    PhysicsShapeCache& cache = PhysicsShapeCache::getInstance();
};

std::vector<b2Fixture*> fixturesOf(b2Body* target)
{
    std::vector<b2Fixture*> list;
    for (b2Fixture* fixture = target->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
        list.insert(list.begin(), fixture); // the body lists its fixtures newest first
    }
    return list;
}

TEST_F(ShapeCacheTest, ConvertsPointsToMetresAndBoxesTheShapeFromTheOrigin)
{
    // At 32 points per metre, radius 32 and centre (32, 0) become 1 and (1, 0). The box in points
    // then runs from 0 to 64 in x and from -32 to 32 in y.
    const eng::Value circle = eng::ValueMap {{"fixture_type", "CIRCLE"}, {"id", 7},
        {"circle", eng::ValueMap {{"radius", 32.0f}, {"position", "{32,0}"}}}};
    // Both polygons lie far from the origin; the box still reaches it.
    const eng::Value twoPolygons
        = polygonFixture({{{320, 320}, {352, 320}, {352, 352}}, {{400, 400}, {432, 400}, {432, 432}}});
    ShapeFile file("convert", {{"round", body({circle})}, {"far", body({twoPolygons})}});
    cache.addShapesWithFile(file.path());

    const BodyDef* round = cache.find(sdbm("round"));
    ASSERT_NE(round, nullptr);
    ASSERT_EQ(round->fixtures.size(), 1u);
    const auto& shape = static_cast<const b2CircleShape&>(*round->fixtures[0].shape);
    EXPECT_FLOAT_EQ(shape.m_radius, 1.0f);
    EXPECT_FLOAT_EQ(shape.m_p.x, 1.0f);
    EXPECT_EQ(round->fixtures[0].id, 7);
    const eng::Rect box = cache.aabbForShape(sdbm("round"));
    EXPECT_FLOAT_EQ(box.origin.x, 0.0f);
    EXPECT_FLOAT_EQ(box.origin.y, -32.0f);
    EXPECT_FLOAT_EQ(box.size.width, 64.0f);
    EXPECT_FLOAT_EQ(box.size.height, 64.0f);
    EXPECT_EQ(cache.anchorPointForShape(sdbm("round")), eng::Vec2(0.5f, 0.5f));

    const BodyDef* far = cache.find(sdbm("far"));
    ASSERT_NE(far, nullptr);
    // polygonFixture writes no id, so this is the value for a missing one.
    EXPECT_EQ(far->fixtures[0].id, 0);
    EXPECT_FLOAT_EQ(far->aabb.lowerBound.x, 0.0f);
    EXPECT_FLOAT_EQ(far->aabb.lowerBound.y, 0.0f);
    // 432 / 32 is 13.5 metres; the tolerance leaves room for the skin around a polygon.
    EXPECT_NEAR(far->aabb.upperBound.x, 432.0f / 32.0f, 0.02f);

    // A private world is enough here, as the cache adds its fixtures to whichever body it is
    // given.
    b2World world(b2Vec2_zero);
    b2BodyDef definition;
    b2Body* built = world.CreateBody(&definition);
    cache.addFixturesToBody(built, sdbm("far"));
    const std::vector<b2Fixture*> fixtures = fixturesOf(built);
    // The file holds one fixture entry with two polygons, and each polygon becomes a fixture of
    // its own.
    ASSERT_EQ(fixtures.size(), 2u);
    b2AABB first;
    fixtures[0]->GetShape()->ComputeAABB(&first, built->GetTransform(), 0);
    EXPECT_NEAR(first.lowerBound.x, 10.0f, 0.02f); // the first polygon of the file comes first
}

// A file from elsewhere may hold polygons that would stop the process in the physics library.
TEST_F(ShapeCacheTest, SkipsAndReportsPolygonsThePhysicsLibraryCannotTake)
{
    const std::vector<std::pair<float, float>> good {{0, 0}, {32, 0}, {0, 32}};
    // Points on a line enclose no area, and the coincident set below has only two distinct points.
    const std::vector<std::pair<float, float>> collinear {{0, 0}, {16, 0}, {32, 0}};
    const std::vector<std::pair<float, float>> coincident {{0, 0}, {0, 0}, {32, 0}};
    const std::vector<std::pair<float, float>> twoPoints {{0, 0}, {32, 0}};
    std::vector<std::pair<float, float>> ninePoints;
    for (int i = 0; i < 9; ++i) {
        // Steps of 0.698 radians, about 40 degrees, give a regular convex nonagon. Its fault is
        // the count alone: the physics library takes at most eight vertices.
        ninePoints.emplace_back(32.0f * std::cos(i * 0.698f), 32.0f * std::sin(i * 0.698f));
    }
    // The good polygon stands between bad ones, so the test fails if reading stops at the first
    // bad polygon.
    ShapeFile file(
        "bad", {{"mixed", body({polygonFixture({collinear, good, ninePoints, coincident, twoPoints})})}});
    ReportLog log;
    cache.addShapesWithFile(file.path());
    // One report for each skipped polygon: five were given and one was kept.
    EXPECT_EQ(log.lines.size(), 4u);
    const BodyDef* mixed = cache.find(sdbm("mixed"));
    ASSERT_NE(mixed, nullptr);
    ASSERT_EQ(mixed->fixtures.size(), 1u);
    EXPECT_EQ(static_cast<const b2PolygonShape&>(*mixed->fixtures[0].shape).m_count, 3);
}

TEST_F(ShapeCacheTest, AMissingFileOrRatioKeepsTheRatioInForce)
{
    // The ratio differs from the helper's 32, so falling back to that value would show. The
    // 32-point box is half a metre wide at this ratio.
    ShapeFile first("first", {{"box", body({boxFixture(16, 16)})}}, 64.0f);
    cache.addShapesWithFile(first.path());
    ASSERT_FLOAT_EQ(cache.getPtmRatio(), 64.0f);

    ReportLog log;
    cache.addShapesWithFile("/nonexistent/shapes.plist");
    // A null value makes ShapeFile leave the ratio out altogether, unlike the zero written further
    // down.
    ShapeFile noRatio("noratio", {{"other", body({boxFixture(16, 16)})}}, eng::Value());
    cache.addShapesWithFile(noRatio.path());
    ShapeFile zeroRatio("zeroratio", {{"other", body({boxFixture(16, 16)})}}, 0.0f);
    cache.addShapesWithFile(zeroRatio.path());

    EXPECT_EQ(log.lines.size(), 3u);
    EXPECT_FLOAT_EQ(cache.getPtmRatio(), 64.0f);
    // A file without a usable ratio is refused as a whole, so its shapes are not loaded under the
    // old ratio.
    EXPECT_EQ(cache.find(sdbm("other")), nullptr);
    // Polygon boxes include the skin on both sides.
    EXPECT_FLOAT_EQ(
        cache.aabbForShape(sdbm("box")).size.width, (32.0f / 64.0f + 2.0f * b2_polygonRadius) * 64.0f);
    EXPECT_EQ(cache.aabbForShape(sdbm("unknown")).size.width, 0.0f);
}

TEST_F(ShapeCacheTest, ASecondFileReplacesAShapeOfTheSameNameAndSkipsBodiesWithoutFixtures)
{
    ShapeFile first("one", {{"box", body({boxFixture(16, 16)})}});
    ShapeFile second("two", {{"box", body({boxFixture(16, 16), boxFixture(8, 8)})}, {"empty", body({})}});
    cache.addShapesWithFile(first.path());
    cache.addShapesWithFile(second.path());
    // Two fixtures, not three: the later body takes the place of the earlier one and is not merged
    // with it.
    EXPECT_EQ(cache.find(sdbm("box"))->fixtures.size(), 2u);
    EXPECT_EQ(cache.find(sdbm("empty")), nullptr);
}

} // namespace
} // namespace kz2::physics
