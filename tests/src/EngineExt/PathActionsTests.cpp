/*
 * Steps the path-following actions by hand on a bare node and compares its position with values
 * worked out from the path. Some of them keep state between updates, such as a travelled length or
 * a start that follows the node, so the result depends on the order of updates and on who moves
 * the node in between. The tests therefore cover frame rate, outside repositioning and degenerate
 * paths as well as the end point.
 */
#include "EngineExt/PathActions.h"

#include "Base/Report.h"
#include "Scene/Node.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kz2 {
namespace {

constexpr float Frame = 1.0f / 60.0f;

class PathActions : public ::testing::Test {
protected:
    void SetUp() override
    {
        _previous = eng::setReportSink([](std::string_view text) { ADD_FAILURE() << "report: " << text; });
        node = eng::Node::create();
    }
    void TearDown() override
    {
        eng::AutoreleasePool::instance().drain();
        eng::setReportSink(_previous);
    }

    eng::RefPtr<eng::Node> node;

private:
    eng::ReportSink _previous;
};

// The end point comes first, then the two control points. With these evenly spaced the curve is a
// straight line of length 300 run at constant speed.
const eng::BezierConfig Straight {{300, 0}, {100, 0}, {200, 0}};

TEST_F(PathActions, UniformBezierLastsLengthOverSpeedAndRefusesNoSpeed)
{
    // Length over speed gives no usable duration for a speed of zero or less, so the factory
    // returns null and callers have to check.
    EXPECT_EQ(BezierByUniform::create(0, Straight, {}), nullptr);
    EXPECT_EQ(BezierByUniform::create(-5, Straight, {}), nullptr);
    auto* action = BezierByUniform::create(150, Straight, {});
    ASSERT_NE(action, nullptr);
    EXPECT_NEAR(action->getTotalLength(), 300, 0.01);
    // 300 / 150 = 2 seconds.
    EXPECT_NEAR(action->getDuration(), 2, 0.001);
}

TEST_F(PathActions, UniformBezierTravelsItsShareOfTheLengthAtAnyFrameRate)
{
    // A curve whose parameter runs unevenly along it: a plain Bezier would bunch up near the ends.
    eng::BezierConfig bent {{200, 0}, {0, 150}, {200, 150}};
    for (float frame : {Frame, 1.0f / 23}) {
        eng::RefPtr<BezierByUniform> action = BezierByUniform::create(100, bent, {});
        node->setPosition({0, 0});
        action->startWithTarget(node);
        // This first step only starts the clock at zero; travel begins with the next one.
        action->step(frame);
        // The owner puts the node back at its base before every frame, as the copter's guide does.
        for (int i = 0; i < 30; ++i) {
            node->setPosition({0, 0});
            action->step(frame);
            float t = action->getElapsed() / action->getDuration();
            // The path is longer than the 200 between its ends, so it lasts over 2 seconds. Thirty
            // steps are 0.5 or about 1.3 seconds, so each sample falls in mid-path, where uneven
            // speed would show.
            EXPECT_NEAR(action->getTravelledLength(), action->getTotalLength() * t, 0.5);
        }
        while (!action->isDone()) {
            node->setPosition({0, 0});
            action->step(frame);
        }
        EXPECT_FLOAT_EQ(node->getPosition().x, 200);
        EXPECT_FLOAT_EQ(node->getPosition().y, 0);
    }
}

TEST_F(PathActions, UniformBezierOnAPathOfNoLengthOrOneThatComesToRestStaysFinite)
{
    const eng::BezierConfig paths[] = {
        {{0, 0}, {0, 0}, {0, 0}}, // no length at all
        {{100, 0}, {100, 0}, {100, 0}}, // comes to rest at its end
    };
    for (const auto& path : paths) {
        // The first path has a duration of 0 / 60 = 0. In the second, both control points lie on
        // the end, so the curve's derivative is zero there. Dividing by either would send the node
        // to infinity or NaN.
        eng::RefPtr<BezierByUniform> action = BezierByUniform::create(60, path, {});
        ASSERT_NE(action, nullptr);
        node->setPosition({10, 10});
        action->startWithTarget(node);
        // The longer path takes 100 / 60 seconds, about 100 frames, so 200 steps are ample and the
        // loop cannot hang.
        for (int i = 0; i < 200 && !action->isDone(); ++i) {
            action->step(Frame);
            ASSERT_TRUE(std::isfinite(node->getPosition().x) && std::isfinite(node->getPosition().y));
        }
        EXPECT_TRUE(action->isDone());
    }
}

TEST_F(PathActions, MoveByCustomAddsItsOffsetFromTheSecondUpdateOn)
{
    eng::RefPtr<MoveByCustom> action = MoveByCustom::create(1, {60, 0}, {0, 5});
    node->setPosition({100, 100});
    action->startWithTarget(node);
    action->update(0.25f);
    // 60 * 0.25 = 15 along x; the extra (0, 5) is not applied yet.
    EXPECT_EQ(node->getPosition(), (eng::Vec2 {115, 100}));
    action->update(0.5f);
    // The start follows the node, so the moves pile up: 115 + 30 and 100 + 5.
    EXPECT_EQ(node->getPosition(), (eng::Vec2 {145, 105}));
}

TEST_F(PathActions, BezierToCustomWrapsTheNodeAndItsPathAcrossTheEdges)
{
    struct Case {
        float x;
        float expected;
    };
    for (Case c : {Case {650, 10}, Case {-5, 635}, Case {320, 320}, Case {640, 640}, Case {0, 0}}) {
        // The path lies wholly at the node's x, so node and path have to wrap together: 650 - 640
        // = 10 and -5 + 640 = 635, while 0 and 640 themselves stay.
        eng::RefPtr<BezierToCustom> action = BezierToCustom::create(1, {{c.x, 0}, {c.x, 0}, {c.x, 0}});
        node->setPosition({c.x, 0});
        action->startWithTarget(node);
        action->step(Frame);
        EXPECT_FLOAT_EQ(node->getPosition().x, c.expected) << c.x;
    }
}

TEST_F(PathActions, MoveToWithCallbackCountsTheFirstFrameAndCallsEveryUpdate)
{
    int calls = 0;
    eng::RefPtr<MoveToWithCallback> action = MoveToWithCallback::create(1, {40, 0}, [&] { ++calls; });
    node->setPosition({0, 0});
    action->startWithTarget(node);
    action->step(0.25f);
    // A quarter of 40 is reached on the very first step, so no step is lost to starting the clock.
    EXPECT_FLOAT_EQ(node->getPosition().x, 10);
    while (!action->isDone()) {
        action->step(0.25f);
    }
    // Four quarter steps fill the one second, and the finishing step calls back too.
    EXPECT_EQ(calls, 4);
    EXPECT_FLOAT_EQ(node->getPosition().x, 40);
}

TEST_F(PathActions, LimaconStartsAtTheOriginAndClosesItsLoop)
{
    eng::RefPtr<LimaconMove> action = LimaconMove::create(1, 30, 20);
    EXPECT_NEAR(action->getPositionOnCurve(0).length(), 0, 1e-4);
    EXPECT_NEAR(action->getPositionOnCurve(1).length(), 0, 1e-3);
    node->setPosition({50, 50});
    action->startWithTarget(node);
    while (!action->isDone()) {
        action->step(Frame);
    }
    // The curve is an offset from where the node started, so a closed loop brings it back to (50,
    // 50) and not to the origin.
    EXPECT_NEAR(node->getPosition().x, 50, 0.01);
    EXPECT_NEAR(node->getPosition().y, 50, 0.01);
    // There is no reversed form, so a caller that reverses actions has to expect null.
    EXPECT_EQ(action->reverse(), nullptr);
}

} // namespace
} // namespace kz2
