#include "EngineExt/VerletRope.h"

#include "Base/Report.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <cmath>

namespace kz2 {
namespace {

// Two bodies 100 points apart, held by a rope joint of the given length.
class RopeWorld : public ::testing::Test {
protected:
    b2DistanceJoint* makeJoint(float lengthPoints)
    {
        b2BodyDef def;
        def.position = {0, 10};
        top = world.CreateBody(&def);
        def.type = b2_dynamicBody;
        def.position = {0, 10 - 100 / VerletRope::PointsPerMetre};
        bottom = world.CreateBody(&def);
        b2DistanceJointDef joint;
        joint.bodyA = top;
        joint.bodyB = bottom;
        joint.minLength = 0;
        joint.maxLength = joint.length = lengthPoints / VerletRope::PointsPerMetre;
        joint.stiffness = 0;
        return static_cast<b2DistanceJoint*>(world.CreateJoint(&joint));
    }
    void TearDown() override { eng::AutoreleasePool::instance().drain(); }

    b2World world {{0, -10}};
    b2Body* top = nullptr;
    b2Body* bottom = nullptr;
};

TEST_F(RopeWorld, LaysOnePointPerSegmentAlongTheJoint)
{
    eng::RefPtr<VerletRope> rope = VerletRope::create(makeJoint(100), nullptr);
    ASSERT_TRUE(rope);
    ASSERT_EQ(rope->getNumPoints(), 6);
    EXPECT_EQ(rope->getNumSticks(), 5);
    for (int i = 0; i + 1 < rope->getNumPoints(); ++i) {
        EXPECT_NEAR(rope->getPoint(i).distance(rope->getPoint(i + 1)), 20, 1e-3);
    }
    EXPECT_NEAR(rope->getRopeLength(), 100, 1e-3);
}

TEST_F(RopeWorld, ShorteningRemovesWholeSegmentsAndStopsAtTheShortestLength)
{
    eng::RefPtr<VerletRope> rope = VerletRope::create(makeJoint(320), nullptr);
    int before = rope->getNumPoints();
    EXPECT_TRUE(rope->moveRopeTopWithSpeed(1.2f, 32, 1000));
    EXPECT_LE(rope->getNumPoints(), before - 2);
    // Two whole segments go; the rest moves the first anchor down the rope.
    EXPECT_NEAR(rope->getJoint()->GetMaxLength(), 9, 1e-4);
    EXPECT_NEAR(rope->getPartialSegmentOffset(), 0.2f, 1e-4);

    EXPECT_FALSE(rope->moveRopeTopWithSpeed(20, 32, 1000));
    EXPECT_FLOAT_EQ(rope->getJoint()->GetMaxLength(), 1);

    EXPECT_TRUE(rope->moveRopeTopWithSpeed(-1.0f, 32, 1000));
    EXPECT_FALSE(rope->moveRopeTopWithSpeed(-100, 32, 500));
    EXPECT_FLOAT_EQ(rope->getJoint()->GetMaxLength(), 500 / VerletRope::PointsPerMetre);
}

TEST_F(RopeWorld, ShorteningToNothingKeepsBothEnds)
{
    eng::RefPtr<VerletRope> rope = VerletRope::create(makeJoint(64), nullptr);
    for (int i = 0; i < 10; ++i) {
        rope->moveRopeTopWithSpeed(0.5f, 0, 1000);
        ASSERT_GE(rope->getNumPoints(), 2);
    }
    rope->update(0, {}, 4);
    for (int i = 0; i < rope->getNumPoints(); ++i) {
        EXPECT_TRUE(std::isfinite(rope->getPoint(i).point().x) && std::isfinite(rope->getPoint(i).point().y));
    }
}

TEST_F(RopeWorld, ARopeTooShortForASegmentOrWithCoincidentPointsStaysFinite)
{
    eng::RefPtr<VerletRope> rope = VerletRope::create(makeJoint(5), nullptr);
    ASSERT_EQ(rope->getNumPoints(), 2);
    // Both ends at one place: no stick has a direction.
    rope->resetWithPoints({50, 50}, {50, 50});
    for (int frame = 0; frame < 10; ++frame) {
        rope->updateWithPoints({50, 50}, {50, 50}, 0, 0);
        rope->updateWithPointsAndGravity({50, 50}, {50, 50}, 0, 0.2f);
    }
    for (int i = 0; i < rope->getNumPoints(); ++i) {
        EXPECT_TRUE(std::isfinite(rope->getPoint(i).point().x) && std::isfinite(rope->getPoint(i).point().y));
    }
}

TEST(VerletStickTest, ContractionRestoresTheRestLengthAndSkipsCoincidentPoints)
{
    VerletPoint a;
    VerletPoint b;
    a.setPos(0, 0);
    b.setPos(10, 0);
    VerletStick stick(&a, &b);
    b.setPos(14, 0);
    stick.contract();
    EXPECT_FLOAT_EQ(a.point().x, 2);
    EXPECT_FLOAT_EQ(b.point().x, 12);
    b.setPos(2, 0);
    stick.contract();
    EXPECT_TRUE(std::isfinite(a.point().x));
    EXPECT_EQ(a.point(), b.point());
}

} // namespace
} // namespace kz2

#include "../../engine/RenderTestSupport.h"

#include "Render/RenderTexture.h"
#include "Render/SpriteBatchNode.h"
#include "Render/Texture2D.h"

namespace kz2 {
namespace {

class RopeRender : public eng::test::RenderTest { };

TEST_F(RopeRender, SegmentsFollowTheSaggingRope)
{
    b2World world {{0, -10}};
    b2BodyDef def;
    def.position = {1, 3.5f};
    b2Body* left = world.CreateBody(&def);
    def.position = {3, 3.5f};
    b2Body* right = world.CreateBody(&def);
    b2DistanceJointDef joint;
    joint.bodyA = left;
    joint.bodyB = right;
    joint.minLength = 0;
    joint.maxLength = joint.length = 112 / VerletRope::PointsPerMetre;
    auto* rope = static_cast<b2DistanceJoint*>(world.CreateJoint(&joint));

    std::vector<std::uint8_t> strand(4 * 4 * 4, 0);
    for (std::size_t i = 0; i < strand.size(); i += 4) {
        strand[i] = 230;
        strand[i + 1] = 170;
        strand[i + 2] = 60;
        strand[i + 3] = 255;
    }
    eng::RefPtr<eng::Texture2D> texture = eng::Texture2D::createWithPixels(strand.data(), 4, 4, true);
    eng::RefPtr<eng::SpriteBatchNode> batch = eng::SpriteBatchNode::createWithTexture(texture);
    eng::RefPtr<VerletRope> verlet = VerletRope::create(rope, batch);
    ASSERT_EQ(verlet->getNumSprites(), static_cast<std::size_t>(verlet->getNumSticks()));
    for (int frame = 0; frame < 120; ++frame) {
        verlet->updateWithPreIntegratedGravity(1.0f / 60, {});
    }
    verlet->updateSprites();
    // The middle hangs below the anchors.
    EXPECT_LT(verlet->getPoint(verlet->getNumPoints() / 2).point().y, 3.5f * VerletRope::PointsPerMetre);

    eng::RefPtr<eng::RenderTexture> target = eng::RenderTexture::create(128, 128);
    target->beginWithClear(0.1f, 0.1f, 0.15f, 1);
    target->visitNode(batch);
    target->end();
    auto folder = std::filesystem::temp_directory_path() / "kz2-render-tests";
    std::filesystem::create_directories(folder);
    target->saveToFile((folder / "rope.png").string());
}

} // namespace
} // namespace kz2
