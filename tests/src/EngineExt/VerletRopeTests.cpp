/*
 * Tests a rope of points and sticks laid along a Box2D distance joint, which holds the rope's
 * greatest length. The fixture makes two bodies and a joint, and create builds the points from
 * them; the tests then shorten, cut, slide or pull the rope and compare points, sticks and joint.
 * Joint lengths and body positions are in metres but rope points are in points, so PointsPerMetre
 * stands between them. Plain tests of the point and stick arithmetic follow, and the last test
 * draws a sagging rope.
 */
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
    // The length sets what the joint allows, not where the bodies are: they stay 100 points apart
    // for each length. No test steps the world, so a body moves only if the rope code moves it.
    b2DistanceJoint* makeJoint(float lengthPoints)
    {
        b2BodyDef def;
        def.position = {0, 10};
        top = world.CreateBody(&def);
        // The definition is used twice: the top body keeps the default static type, and the bottom
        // one is dynamic.
        def.type = b2_dynamicBody;
        def.position = {0, 10 - 100 / VerletRope::PointsPerMetre};
        bottom = world.CreateBody(&def);
        b2DistanceJointDef joint;
        joint.bodyA = top;
        joint.bodyB = bottom;
        joint.minLength = 0;
        joint.maxLength = joint.length = lengthPoints / VerletRope::PointsPerMetre;
        // With no stiffness and a minimum below the maximum, Box2D applies just the limits. The
        // joint then acts like a rope, which can go slack but not stretch.
        joint.stiffness = 0;
        return static_cast<b2DistanceJoint*>(world.CreateJoint(&joint));
    }
    // The world is a member and is destroyed after this, so autoreleased ropes go while their
    // joints still exist.
    void TearDown() override { eng::AutoreleasePool::instance().drain(); }

    // Owns the bodies and joints, so the raw pointers below must not be used once it is gone.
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
    // The amount is in metres, the shortest and longest lengths in points. The 10 m rope has
    // segments of 0.5 m, so 1.2 m takes two of them off and leaves 0.2 m over: the joint goes to 9
    // and the rest is kept as the partial offset.
    EXPECT_TRUE(rope->moveRopeTopWithSpeed(1.2f, 32, 1000));
    EXPECT_LE(rope->getNumPoints(), before - 2);
    // Two whole segments go; the rest moves the first anchor down the rope.
    EXPECT_NEAR(rope->getJoint()->GetMaxLength(), 9, 1e-4);
    EXPECT_NEAR(rope->getPartialSegmentOffset(), 0.2f, 1e-4);

    // False reports that a limit stopped the move. The length still changes, but ends at the
    // limit: 32 points, or 1 m.
    EXPECT_FALSE(rope->moveRopeTopWithSpeed(20, 32, 1000));
    EXPECT_FLOAT_EQ(rope->getJoint()->GetMaxLength(), 1);

    // A negative amount lengthens the rope. The first metre fits; the next 100 run into the
    // longest length, here lowered to 500 points.
    EXPECT_TRUE(rope->moveRopeTopWithSpeed(-1.0f, 32, 1000));
    EXPECT_FALSE(rope->moveRopeTopWithSpeed(-100, 32, 500));
    EXPECT_FLOAT_EQ(rope->getJoint()->GetMaxLength(), 500 / VerletRope::PointsPerMetre);
}

TEST_F(RopeWorld, ShorteningToNothingKeepsBothEnds)
{
    eng::RefPtr<VerletRope> rope = VerletRope::create(makeJoint(64), nullptr);
    // The rope is 2 m long, so about four of these steps use it up. The others ask for more than
    // is left and must not take the two end points.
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
    // 5 points of rope are less than one segment of 16, but a rope needs both ends.
    ASSERT_EQ(rope->getNumPoints(), 2);
    // Both ends at one place: no stick has a direction.
    rope->resetWithPoints({50, 50}, {50, 50});
    // Repeated, because a value that is not finite would spread from point to point in later
    // frames.
    for (int frame = 0; frame < 10; ++frame) {
        rope->updateWithPoints({50, 50}, {50, 50}, 0, 0);
        rope->updateWithPointsAndGravity({50, 50}, {50, 50}, 0, 0.2f);
    }
    for (int i = 0; i < rope->getNumPoints(); ++i) {
        EXPECT_TRUE(std::isfinite(rope->getPoint(i).point().x) && std::isfinite(rope->getPoint(i).point().y));
    }
}

TEST_F(RopeWorld, CuttingSplitsPointsSticksAndLengthBetweenTwoJoints)
{
    // 176 points: 11 points, one per 16 points of rope, 17.6 points apart.
    eng::RefPtr<VerletRope> rope = VerletRope::create(makeJoint(176), nullptr);
    ASSERT_EQ(rope->getNumPoints(), 11);
    b2BodyDef def;
    def.type = b2_dynamicBody;
    b2Body* upperEnd = world.CreateBody(&def);
    b2Body* lowerStart = world.CreateBody(&def);
    // Copied before the cut, which takes the rope's points apart.
    eng::Vec2 breakPoint = rope->getPoint(5).point();

    // Stick 4 joins points 4 and 5, and the rope parts at point 5. The upper rope keeps points 0
    // to 5, the lower one gets 5 to 10: the break point is in both, so 11 points become 6 and 6,
    // while the 10 sticks split into 5 and 5.
    eng::RefPtr<VerletRope> lower = rope->cutRopeInStick(rope->getStick(4), lowerStart, upperEnd, {});
    ASSERT_TRUE(lower);
    EXPECT_EQ(rope->getNumPoints(), 6);
    EXPECT_EQ(rope->getNumSticks(), 5);
    EXPECT_EQ(lower->getNumPoints(), 6);
    EXPECT_EQ(lower->getNumSticks(), 5);
    EXPECT_EQ(rope->getPoint(5).point(), breakPoint);
    // Sticks hold addresses of points. After the cut, the sticks of each rope have to point into
    // that rope's own points, or they would move points of the other rope or ones that no longer
    // exist.
    EXPECT_EQ(rope->getStick(4)->getPointB(), &rope->getPoint(5));
    EXPECT_EQ(lower->getStick(0)->getPointA(), &lower->getPoint(0));

    // Five of the ten segments each way.
    EXPECT_NEAR(rope->getJoint()->GetMaxLength(), 176 / VerletRope::PointsPerMetre / 2, 1e-5);
    EXPECT_NEAR(lower->getJoint()->GetMaxLength(), 176 / VerletRope::PointsPerMetre / 2, 1e-5);
    // The old ends stay with their halves, and the two new bodies take the loose ends. The checks
    // below show that both were moved to the break point.
    EXPECT_EQ(rope->getJoint()->GetBodyA(), top);
    EXPECT_EQ(rope->getJoint()->GetBodyB(), upperEnd);
    EXPECT_EQ(lower->getJoint()->GetBodyA(), lowerStart);
    EXPECT_EQ(lower->getJoint()->GetBodyB(), bottom);
    EXPECT_NEAR(upperEnd->GetPosition().y * VerletRope::PointsPerMetre, breakPoint.y, 1e-3);
    EXPECT_NEAR(lowerStart->GetPosition().y * VerletRope::PointsPerMetre, breakPoint.y, 1e-3);
    int joints = 0;
    for (b2Joint* joint = world.GetJointList(); joint; joint = joint->GetNext()) {
        ++joints;
    }
    EXPECT_EQ(joints, 2) << "the old joint is gone";

    // The stick belongs to the lower rope, so the upper one refuses it and returns null.
    EXPECT_EQ(rope->cutRopeInStick(lower->getStick(0), lowerStart, upperEnd, {}), nullptr);
}

TEST_F(RopeWorld, CuttingAtTheLastStickLeavesTwoEndsOnTheLowerRope)
{
    eng::RefPtr<VerletRope> rope = VerletRope::create(makeJoint(64), nullptr);
    const int last = rope->getNumSticks() - 1;
    b2BodyDef def;
    // The far end of the last stick is the rope's last point, which alone would be a rope without
    // a stick. The lower rope still has to get two points, and the calls below must stay finite
    // even with both ends in one place.
    eng::RefPtr<VerletRope> lower
        = rope->cutRopeInStick(rope->getStick(last), world.CreateBody(&def), world.CreateBody(&def), {});
    ASSERT_TRUE(lower);
    ASSERT_EQ(lower->getNumPoints(), 2);
    lower->update(0, {}, 4);
    lower->resetWithPoints({3, 3}, {3, 3});
    lower->moveChainsAlongRope(5, {});
    for (int i = 0; i < lower->getNumPoints(); ++i) {
        EXPECT_TRUE(
            std::isfinite(lower->getPoint(i).point().x) && std::isfinite(lower->getPoint(i).point().y));
    }
}

TEST_F(RopeWorld, ChainsSlideAlongTheRopeAndWrapEverySegment)
{
    // 100 points: 6 points 20 apart between anchors 100 points apart, straight down.
    eng::RefPtr<VerletRope> rope = VerletRope::create(makeJoint(100), nullptr);
    const eng::Vec2 topAnchor = rope->getPoint(0).point();
    // The offset carries over from one case to the next and wraps at the segment length of 20: 0 +
    // 5 = 5, 5 + 12 = 17, 17 + 8 = 25 leaves 5, and 5 + 45 = 50 leaves 10.
    for (const auto& [distance, offset] :
        {std::pair {5.0f, 5.0f}, {12.0f, 17.0f}, {8.0f, 5.0f}, {45.0f, 10.0f}}) {
        rope->moveChainsAlongRope(distance, {});
        EXPECT_NEAR(rope->getChainOffset(), offset, 1e-4) << distance;
        // The anchors are 100 points apart straight down, so the pattern moves up by the offset.
        EXPECT_NEAR(rope->getPoint(0).point().y, topAnchor.y + offset, 1e-3);
        EXPECT_NEAR(rope->getPoint(5).point().y, topAnchor.y - 100 + offset, 1e-3);
    }
}

TEST_F(RopeWorld, PullTowardsTheLineGrowsWithThePullAndTheOriginGravity)
{
    const eng::Vec2 a {0, 0};
    const eng::Vec2 b {0, -100};
    float bentBy = 0;
    float residue[2] = {};
    for (const float pull : {0.0f, 24.0f}) {
        eng::RefPtr<VerletRope> rope = VerletRope::create(makeJoint(100), nullptr);
        rope->resetWithPoints(a, b);
        // A sideways push bends the rope; then one straightening step.
        rope->updateWithPointsAndGravity(a, b, -10, 0);
        // Both passes start from a fresh rope and get the same push, so this is the same bend each
        // time.
        bentBy = rope->getPoint(2).point().x;
        rope->updateWithPoints(a, b, 0, pull);
        // The comparison serves as the index: slot 0 is the pass without a pull, slot 1 the pass
        // with 24.
        residue[pull > 0] = rope->getPoint(2).point().x;
    }
    // Makes sure that the rope was bent at all; on a straight rope the checks below would pass
    // without showing anything.
    ASSERT_GT(bentBy, 1);
    EXPECT_NEAR(residue[1], 0, 1e-4) << "a pull of 24 lays the points on the line, which the sticks keep";
    // Without a pull the step takes away part of the bend but not all of it.
    EXPECT_GT(residue[0], 0.1f);
    EXPECT_LT(residue[0], bentBy);

    // Above the origin the pull is ten times the gravity.
    eng::RefPtr<VerletRope> byOrigin = VerletRope::create(makeJoint(100), nullptr);
    eng::RefPtr<VerletRope> byPull = VerletRope::create(makeJoint(100), nullptr);
    eng::RefPtr<VerletRope> unpulled = VerletRope::create(makeJoint(100), nullptr);
    // Both ends lie above y = 0, since the origin pull is meant to be tested there.
    const eng::Vec2 upper {0, 10 * VerletRope::PointsPerMetre};
    const eng::Vec2 lower {0, upper.y - 100};
    // The three ropes get the same bend, so later differences come from the pull alone.
    for (VerletRope* rope : {byOrigin.get(), byPull.get(), unpulled.get()}) {
        rope->updateWithPointsAndGravity(upper, lower, -10, 0);
    }
    byOrigin->updateWithPreIntegratedOriginGravity(1.2f);
    // 1.2 * 10 = 12, the pull that the origin gravity should amount to.
    byPull->updateWithPreIntegratedGravity(12, 0, 1);
    unpulled->updateWithPreIntegratedGravity(0, 0, 1);
    // A pull of 12 has to change the shape visibly. Otherwise the two ropes compared below could
    // agree just because neither was pulled.
    EXPECT_GT(std::abs(unpulled->getPoint(2).point().x - byPull->getPoint(2).point().x), 0.1f);
    for (int i = 0; i < byOrigin->getNumPoints(); ++i) {
        EXPECT_NEAR(byOrigin->getPoint(i).point().x, byPull->getPoint(i).point().x, 1e-4);
        EXPECT_NEAR(byOrigin->getPoint(i).point().y, byPull->getPoint(i).point().y, 1e-4);
    }
}

TEST(VerletPointTest, LerpProjectionAndNormalization)
{
    VerletPoint a;
    VerletPoint b;
    a.setPos(0, 0);
    a.setPos(VerletPoint {}); // copies the current position only
    a.moveWithOffset({2, 2});
    b.setPos(10, 4);
    VerletPoint half = lerpVerletPoint(a, b, 0.5f);
    // The current position is halfway between (2, 2) and (10, 4). The previous position is not
    // blended but taken from the first point.
    EXPECT_EQ(half.point(), (eng::Vec2 {6, 3}));
    EXPECT_EQ(half.previous(), a.previous());
    // 2 * 10 + 2 * 4 = 28, from the current positions.
    EXPECT_FLOAT_EQ(VerletPoint::dot(a, b), 28);

    // The projection is held to the segment: x = 4 falls inside it, while -4 and 14 fall outside
    // and give the nearer end.
    EXPECT_EQ(getPointProjection({0, 0}, {10, 0}, {4, 7}), (eng::Vec2 {4, 0}));
    EXPECT_EQ(getPointProjection({0, 0}, {10, 0}, {-4, 7}), (eng::Vec2 {0, 0}));
    EXPECT_EQ(getPointProjection({0, 0}, {10, 0}, {14, 7}), (eng::Vec2 {10, 0}));
    // End points whose dot product is 0 are an ordinary segment.
    EXPECT_EQ(getPointProjection({0, 5}, {5, 0}, {5, 5}), (eng::Vec2 {2.5f, 2.5f}));
    // A segment without length has no direction to project on, so its one place is the answer.
    EXPECT_EQ(getPointProjection({3, 3}, {3, 3}, {9, 9}), (eng::Vec2 {3, 3}));

    b.normalize();
    EXPECT_NEAR(b.point().length(), 1, 1e-6);
    // A point at the origin has no direction and stays where it is, with no division by its length
    // of 0.
    VerletPoint zero;
    zero.normalize();
    EXPECT_EQ(zero.point(), (eng::Vec2 {0, 0}));
}

TEST(VerletStickTest, ContractionRestoresTheRestLengthAndSkipsCoincidentPoints)
{
    VerletPoint a;
    VerletPoint b;
    a.setPos(0, 0);
    b.setPos(10, 0);
    // The rest length of 10 is taken from the positions at this moment, so the points have to be
    // placed before the stick is made.
    VerletStick stick(&a, &b);
    b.setPos(14, 0);
    // The stick is 14 long, 4 too many. Each end moves half of that inwards, from 0 to 2 and from
    // 14 to 12, which gives 10 again.
    stick.contract();
    EXPECT_FLOAT_EQ(a.point().x, 2);
    EXPECT_FLOAT_EQ(b.point().x, 12);
    // Puts b exactly on a. There is no direction to push them apart in, so contract leaves both in
    // place instead of dividing by 0.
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
    // The anchors are 2 m, or 64 points, apart and the rope is 112 points long, so the slack lets
    // it sag.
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
    // One sprite for each stick, placed in the batch that is drawn below.
    ASSERT_EQ(verlet->getNumSprites(), static_cast<std::size_t>(verlet->getNumSticks()));
    // Two seconds of frames, enough time for the straight rope to fall into its sag.
    for (int frame = 0; frame < 120; ++frame) {
        verlet->updateWithPreIntegratedGravity(1.0f / 60, {});
    }
    // Carries the points' final positions over to the sprites. The batch is drawn without the
    // rope, so without this call the picture could lag behind the points.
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
