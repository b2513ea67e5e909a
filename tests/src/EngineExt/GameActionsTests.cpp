/*
 * Starts the game's actions on a bare node, steps them by hand with chosen times, and reads back
 * the node, the elapsed time or a log filled by callbacks. No action manager is involved, so the
 * sum of the steps is all the time an action sees. How the first step is counted differs between
 * actions: the shake and the callback action take it as time zero, while the sequence spends it in
 * full.
 */
#include "EngineExt/GameActions.h"

#include "Actions/InstantActions.h"
#include "Actions/IntervalActions.h"
#include "Base/Random.h"
#include "Base/Report.h"
#include "Timeline/Timeline.h"

#include <gtest/gtest.h>

#include <string>

namespace kz2 {
namespace {

constexpr float Frame = 1.0f / 60.0f;

class GameActions : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Turns every engine report into a test failure, so a test that passes has also run
        // without reports.
        _previous = eng::setReportSink([](std::string_view text) { ADD_FAILURE() << "report: " << text; });
        node = eng::Node::create();
        eng::seedRandomEngine(7);
    }
    void TearDown() override
    {
        // Drained before the old sink returns, so a report made while pooled objects are released
        // still fails the test.
        eng::AutoreleasePool::instance().drain();
        eng::setReportSink(_previous);
    }

    eng::RefPtr<eng::Node> node;

private:
    eng::ReportSink _previous;
};

TEST_F(GameActions, ShakeNoiseIsTheLatticeAtIntegersAndBlendsBetween)
{
    double origin = ActionShake::noise(0, 0);
    double right = ActionShake::noise(1, 0);
    // The quotient is about 1.28179, which gives the -0.28179 of the next check.
    EXPECT_NEAR(origin, 1 - 1376312589.0 / 1073741824.0, 1e-5);
    EXPECT_NEAR(origin, -0.28179, 1e-5);
    double half = ActionShake::noise(0.5, 0);
    // Halfway between two lattice points a linear and a cosine blend both give the plain mean, so
    // this does not pin down the curve between them.
    EXPECT_NEAR(half, (origin + right) / 2, 1e-6);
    for (double x : {-3.0, 2.0, 517.0, 9999.0}) {
        double value = ActionShake::noise(x, 0);
        EXPECT_GT(value, -1);
        EXPECT_LE(value, 1);
    }
}

TEST_F(GameActions, ShakeRunsOnItsOwnClockFourTimesAndEndsAtRest)
{
    // Each update adds its progress to the elapsed time, so a run ends well before its duration.
    constexpr float Duration = 1.2f;
    eng::RefPtr<ActionShake> shake = ActionShake::create(Duration, 0.5f, 3);
    node->setPosition({0, 0});
    shake->startWithTarget(node);
    shake->step(Frame);
    EXPECT_FLOAT_EQ(shake->getElapsed(), 0);
    shake->step(Frame);
    // With a duration of 1.2 the second step adds 0.01667 for the frame and 0.01389 for the
    // progress, about 0.03056 in all.
    EXPECT_FLOAT_EQ(shake->getElapsed(), Frame + Frame / Duration);

    int frames = 0;
    float largest = 0;
    // The cap makes a shake that never finishes fail below instead of hanging the run.
    while (!shake->isDone() && frames < 10000) {
        shake->step(Frame);
        largest = std::max(largest, node->getPosition().length());
        ++frames;
    }
    EXPECT_TRUE(shake->isDone());
    EXPECT_EQ(shake->getRepeatsLeft(), 0);
    // Four runs on an ordinary clock would take 4 * 1.2 * 60 = 288 frames.
    EXPECT_LT(frames, 4 * Duration * 60);
    EXPECT_GT(largest, 0.5f);
    EXPECT_EQ(node->getPosition(), (eng::Vec2 {0, 0}));
}

TEST_F(GameActions, CallbackUpdateNeedsACallbackAndHandsOnEveryUpdate)
{
    EXPECT_EQ(CallbackUpdateAction::create(1, nullptr), nullptr);
    std::vector<float> seen;
    eng::RefPtr<CallbackUpdateAction> action
        = CallbackUpdateAction::create(1, [&](float t, CallbackUpdateAction* self) {
              seen.push_back(t);
              EXPECT_NE(self, nullptr);
          });
    action->startWithTarget(node);
    for (int i = 0; i < 3; ++i) {
        action->step(0.5f);
    }
    // The first 0.5 is swallowed as time zero, so three steps report 0, 0.5 and 1.
    EXPECT_EQ(seen, (std::vector<float> {0, 0.5f, 1}));
}

TEST_F(GameActions, SequenceModChainsCallbacksInOrderAndCountsTheFirstFrame)
{
    // A null in first place leaves an empty list, which gives no sequence at all.
    EXPECT_EQ(SequenceMod::create({nullptr, eng::CallFunc::create([] {})}), nullptr);

    std::string order;
    auto mark = [&](char c) { return eng::CallFunc::create([&order, c] { order += c; }); };
    // Everything after the first null is left out.
    eng::RefPtr<SequenceMod> sequence = SequenceMod::create(
        {mark('a'), eng::DelayTime::create(0.5f), mark('b'), mark('c'), nullptr, mark('x')});
    sequence->startWithTarget(node);
    sequence->step(0.25f);
    EXPECT_EQ(order, "a");
    EXPECT_FLOAT_EQ(sequence->getElapsed(), 0.25f);
    sequence->step(0.25f);
    // The second quarter completes the 0.5 delay, and both callbacks behind it run within that
    // same step.
    EXPECT_EQ(order, "abc");
    EXPECT_TRUE(sequence->isDone());

    // A single action gets a filler, and runs on its own.
    eng::RefPtr<SequenceMod> single = SequenceMod::create({mark('d')});
    ASSERT_NE(single, nullptr);
    EXPECT_EQ(single->size(), 2u);
    single->startWithTarget(node);
    single->step(Frame);
    EXPECT_EQ(order, "abcd");
    EXPECT_TRUE(single->isDone());
}

TEST_F(GameActions, TimelineActionLastsItsClipAndShowsTheFrameOfItsProgress)
{
    eng::RefPtr<eng::Timeline> timeline = eng::Timeline::create();
    timeline->setDuration(60);
    timeline->addAnimationInfo({"hop", 0, 60});
    EXPECT_EQ(TimelineAction::create(timeline, "missing"), nullptr);
    eng::RefPtr<TimelineAction> action = TimelineAction::create(timeline, "hop");
    ASSERT_NE(action, nullptr);
    EXPECT_FLOAT_EQ(action->getDuration(), 1);
    action->startWithTarget(node);
    action->step(0);
    // After the zero step, half of the one-second clip is frame 30 of 60, whether or not the
    // action counts its first frame.
    action->step(0.5f);
    EXPECT_EQ(timeline->getCurrentFrame(), 30);
}

} // namespace
} // namespace kz2
