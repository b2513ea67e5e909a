/*
 * Checks what interval, instant, eased and composite actions do to a node's position, opacity,
 * colour, scale and visibility. Most tests start actions on the fixture's node, take one step that
 * counts no time, then jump by chosen amounts, often across several inner actions at once.
 * Callbacks append to logs, so a call that is lost, doubled or out of order shows up. The easing
 * curves are also tested alone as plain functions.
 */
#include "ActionTestSupport.h"

#include "Actions/ActionEase.h"
#include "Actions/CompositeActions.h"
#include "Actions/InstantActions.h"
#include "Actions/IntervalActions.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

using namespace eng;
using eng::testing::ActionFixture;
using eng::testing::Frame;

namespace {

using ActionTest = ActionFixture;

TEST_F(ActionTest, MovesStackOnOneNodeAndKeepOutsideMoves)
{
    node->setPosition(100, 100);
    node->runAction(MoveBy::create(1, {10, 0}));
    node->runAction(MoveTo::create(1, {100, 150}));
    node->runAction(BezierBy::create(1, {{0, -20}, {5, 5}, {-5, 5}}));
    step(Frame);
    step(0.5f);
    // Code that moves the node meanwhile keeps its effect.
    node->setPosition(node->getPosition() + Vec2 {0, 1000});
    // The total is now 1.1 s, past the end of all three moves. The x shifts are 10, 0 and 0; the y
    // shifts are 0, 50 and -20, as MoveTo covers the distance from its start at 100 to 150.
    step(0.6f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 110);
    EXPECT_FLOAT_EQ(node->getPositionY(), 100 + 50 - 20 + 1000);
}

TEST_F(ActionTest, BezierToFollowsItsAbsolutePathFromWhereItStarts)
{
    node->setPosition(10, 10);
    node->runAction(BezierTo::create(1, {{50, 10}, {10, 40}, {50, 40}}));
    step(Frame);
    step(0.5f);
    // The expected curve is the same path relative to the start: {50, 10} less {10, 10} is {40,
    // 0}, and the two control points become {0, 30} and {40, 30}.
    Vec2 middle = Vec2 {10, 10} + bezierPoint({{40, 0}, {0, 30}, {40, 30}}, 0.5f);
    EXPECT_NEAR(node->getPositionX(), middle.x, 1e-3);
    EXPECT_NEAR(node->getPositionY(), middle.y, 1e-3);
    step(0.5f);
    EXPECT_EQ(node->getPosition(), (Vec2 {50, 10}));
}

// Every curve must be exact at both ends and finite for the values that wrapped easings pass on.
TEST(EasingCurves, ExactAtTheEndsAndFiniteBeyondThem)
{
    using Curve = float (*)(float);
    // Curves with a further parameter are wrapped in lambdas without captures, because those
    // convert to the one-argument function pointer.
    const Curve curves[] = {ease::sineIn, ease::sineOut, ease::sineInOut, ease::quadIn, ease::quadOut,
        ease::quadInOut, ease::cubicIn, ease::cubicOut, ease::cubicInOut, ease::quartIn, ease::quartOut,
        ease::quartInOut, ease::expoIn, ease::expoOut, ease::expoInOut, ease::circleIn, ease::circleOut,
        ease::circleInOut, ease::backIn, ease::backOut, ease::backInOut, ease::bounceIn, ease::bounceOut,
        ease::bounceInOut, [](float t) { return ease::elasticIn(t); },
        [](float t) { return ease::elasticOut(t); }, [](float t) { return ease::elasticInOut(t); },
        [](float t) { return ease::elasticOut(t, 0.7f); }, [](float t) { return ease::rateIn(t, 2.5f); },
        [](float t) { return ease::rateOut(t, 3); }, [](float t) { return ease::rateInOut(t, 2); }};
    for (std::size_t i = 0; i < std::size(curves); ++i) {
        SCOPED_TRACE(i);
        // The ends are compared without tolerance, since an eased action must finish on its exact
        // target.
        EXPECT_EQ(curves[i](0), 0);
        EXPECT_EQ(curves[i](1), 1);
        // Multiples of 0.125 are exact in a float, so the loop really visits 0, 1 and 1.5.
        for (float t = -0.5f; t <= 1.5f; t += 0.125f) {
            EXPECT_TRUE(std::isfinite(curves[i](t))) << t;
        }
    }
    // By hand, 4 * 0.25 cubed is 0.0625, and the mirrored point at 0.75 gives 1 - 0.0625 = 0.9375.
    EXPECT_FLOAT_EQ(ease::cubicInOut(0.25f), 4 * 0.25f * 0.25f * 0.25f);
    EXPECT_FLOAT_EQ(ease::cubicInOut(0.75f), 1 + 4 * -0.25f * 0.25f * 0.25f);
    EXPECT_GT(ease::elasticOut(0.2f, 0.3f), 1); // it overshoots
    EXPECT_LT(ease::backIn(0.2f), 0); // it starts backwards
}

TEST_F(ActionTest, ElasticMoveAndItsReverseEndExactlyWhereTheyBegan)
{
    // Two overlapping dips, as a platform landed on twice gets.
    node->setPosition(320, 517);
    // Each dip goes down for 0.9 s and back up for 0.9 s, so its net move is zero once the 1.8 s
    // are over.
    auto dip = [] {
        auto* down = MoveBy::create(0.9f, {0, -7});
        return EaseElasticOut::create(Sequence::create({down, down->reverse()}), 0.7f);
    };
    node->runAction(dip());
    step(Frame, 20);
    node->runAction(dip());
    for (int i = 0; i < 200; ++i) {
        step(Frame);
        if (i == 10) {
            EXPECT_LT(node->getPositionY(), 517);
        }
    }
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    // Exact equality on purpose: two overlapping relative moves may leave no rounding residue
    // behind, or repeated dips would make the node drift.
    EXPECT_EQ(node->getPosition(), (Vec2 {320, 517}));
}

TEST_F(ActionTest, SequenceCallsFireOnceEachInOrderOverALongFrame)
{
    std::vector<int> log;
    auto call = [&](int id) { return CallFunc::create([&log, id] { log.push_back(id); }); };
    // The calls sit at 0, 0.1, 0.3 and 0.3 s. The last two share a time, parted by a delay of zero
    // length, and must still keep their order.
    node->runAction(Sequence::create({call(1), DelayTime::create(0.1f), call(2),
        MoveBy::create(0.2f, {10, 0}), call(3), DelayTime::create(0), call(4)}));
    step(Frame);
    EXPECT_EQ(log, std::vector<int> {1});
    step(5);
    EXPECT_EQ(log, (std::vector<int> {1, 2, 3, 4}));
    EXPECT_FLOAT_EQ(node->getPositionX(), 10);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, EasedSequenceGoingBelowZeroAndBeyondOneFiresEachCallOnce)
{
    std::vector<int> backLog;
    std::vector<int> elasticLog;
    auto body = [](std::vector<int>& log) {
        auto call = [&log](int id) { return CallFunc::create([&log, id] { log.push_back(id); }); };
        return Sequence::create(
            {call(1), MoveBy::create(0.5f, {0, 10}), call(2), MoveBy::create(0.5f, {0, 10}), call(3)});
    };
    // Eased progress can cross the time of a call, fall back and cross it again. The log shows
    // that a call which has fired is not repeated on the second crossing.
    node->runAction(EaseBackInOut::create(body(backLog)));
    node->runAction(EaseElasticOut::create(body(elasticLog), 0.1f));
    step(Frame, 120);
    EXPECT_EQ(backLog, (std::vector<int> {1, 2, 3}));
    EXPECT_EQ(elasticLog, (std::vector<int> {1, 2, 3}));
    // Two bodies with two moves of 10 each add up to 40, so the swings back and forth cancel out.
    EXPECT_FLOAT_EQ(node->getPositionY(), 40);
}

TEST_F(ActionTest, ZeroAndNegativeDurationsFinishAtTheFirstStep)
{
    std::vector<float> values;
    // With no duration the callback gets the end value 8 once, without the start value 3. Each
    // round of the Repeat below adds a -1, and all three rounds fit into the same step.
    node->runAction(ActionFloat::create(0, 3, 8, [&](float v) { values.push_back(v); }));
    node->runAction(MoveBy::create(-1, {5, 0}));
    node->runAction(FadeTo::create(0, 10));
    node->runAction(Repeat::create(CallFunc::create([&] { values.push_back(-1); }), 3));
    step(Frame);
    EXPECT_EQ(values, (std::vector<float> {8, -1, -1, -1}));
    EXPECT_FLOAT_EQ(node->getPositionX(), 5);
    EXPECT_EQ(node->getOpacity(), 10);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, LongSequenceDoesNotRecurse)
{
    constexpr int Items = 500;
    std::vector<std::uintptr_t> frames;
    std::vector<FiniteTimeAction*> items;
    for (int i = 0; i < Items; ++i) {
        items.push_back(CallFunc::create([&frames] {
            // The address of a local variable stands for the stack depth. If the sequence were run
            // as nested pairs, it would shift from item to item.
            int marker = 0;
            frames.push_back(reinterpret_cast<std::uintptr_t>(&marker));
        }));
        items.push_back(DelayTime::create(0.001f));
    }
    auto* sequence = Sequence::create(items);
    node->runAction(sequence);
    // The clone is built by another route, so it runs too; that is why twice the number of items
    // is expected.
    node->runAction(sequence->clone());
    step(Frame);
    step(10);
    ASSERT_EQ(frames.size(), 2u * Items);
    // Every call runs at the same stack depth.
    EXPECT_EQ(
        *std::min_element(frames.begin(), frames.end()), *std::max_element(frames.begin(), frames.end()));
}

TEST_F(ActionTest, ToActionsReadTheirStartWhenTheyStart)
{
    node->setOpacity(255);
    node->setRotation(350);
    node->runAction(Sequence::create({DelayTime::create(0.5f), FadeOut::create(1)}));
    node->runAction(RotateTo::create(1, 10));
    step(Frame);
    step(0.25f);
    // Set during the delay, before the fade starts. Half-way through the fade the opacity must
    // then be 50, not the 127 or so that a start value of 255 would give.
    node->setOpacity(100);
    step(0.25f);
    // Half of the turn: the short way passes 0, not 180.
    EXPECT_NEAR(node->getRotation(), 0, 1e-3);
    step(0.25f, 2);
    EXPECT_NEAR(node->getOpacity(), 50, 1);
    EXPECT_EQ(node->getRotation(), 10);
    step(0.5f);
    EXPECT_EQ(node->getOpacity(), 0);
}

TEST_F(ActionTest, EasedValuesBeyondTheEndsClampColourChannels)
{
    // The start values lie close to the limits of a channel. If eased progress reached 1.1, the
    // opacity would be 250 + 5 * 1.1 = 255.5; progress below zero pushes red the wrong way,
    // towards 249.
    node->setOpacity(250);
    node->setColor({250, 5, 128});
    node->runAction(EaseBackOut::create(FadeTo::create(1, 255)));
    node->runAction(EaseBackIn::create(TintTo::create(1, {255, 0, 128})));
    std::vector<int> opacities;
    for (int i = 0; i < 70; ++i) {
        step(Frame);
        opacities.push_back(node->getOpacity());
        EXPECT_GE(node->getColor().r, 249);
        EXPECT_LE(node->getColor().g, 6);
    }
    // An 8-bit wrap would show as a sudden drop near full opacity.
    EXPECT_GE(*std::min_element(opacities.begin(), opacities.end()), 250);
    EXPECT_EQ(node->getOpacity(), 255);
}

TEST_F(ActionTest, RepeatsFinishEveryRoundThatALongFrameSkips)
{
    int repeated = 0;
    int forever = 0;
    node->runAction(Repeat::create(
        Sequence::create({DelayTime::create(0.1f), CallFunc::create([&] { ++repeated; })}), 5));
    node->runAction(RepeatForeverAction::create(
        Sequence::create({DelayTime::create(0.1f), CallFunc::create([&] { ++forever; })})));
    step(Frame);
    // 0.35 s holds three rounds of 0.1 s, which both repeats must play in full within one step.
    step(0.35f);
    EXPECT_EQ(repeated, 3);
    EXPECT_EQ(forever, 3);
    step(0.1f);
    EXPECT_EQ(forever, 4); // the 0.05 s left over carried into the fourth round
    // The total is 1.45 s: the endless repeat has completed 14 rounds, while the counted one
    // stopped at its limit of 5.
    step(1);
    EXPECT_EQ(repeated, 5);
    EXPECT_EQ(forever, 14);
}

TEST_F(ActionTest, RepeatForeverOfAnInstantFiresOnceAFrame)
{
    int calls = 0;
    // A round of zero length uses up no time, so repeating until the frame time is spent would not
    // end. One round per step is the rule, and the first step counts as well.
    node->runAction(RepeatForeverAction::create(Sequence::create({CallFunc::create([&] { ++calls; })})));
    step(Frame, 4);
    EXPECT_EQ(calls, 4);
}

TEST_F(ActionTest, SpawnFinishesShortActionsAndSpeedScalesTime)
{
    node->runAction(Speed::create(
        Spawn::create({MoveBy::create(0.5f, {10, 0}), MoveBy::create(2, {0, 20}), ScaleTo::create(0, 3)}),
        2));
    step(Frame);
    EXPECT_EQ(node->getScale(), 3);
    // At double speed this is 0.5 s for the inner actions: the short move is complete, and the 2 s
    // move has done a quarter of its 20.
    step(0.25f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 10);
    EXPECT_NEAR(node->getPositionY(), 5, 1e-3);
    step(1);
    EXPECT_FLOAT_EQ(node->getPositionY(), 20);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// A game-side move that counts its first frame in full, as the paged views' moves do.
class MoveToCountingFirstFrame : public MoveTo {
public:
    static MoveToCountingFirstFrame* create(float duration, Vec2 end)
    {
        return createAutoreleased<MoveToCountingFirstFrame>(duration, end);
    }
    void startWithTarget(Node* target) override
    {
        MoveTo::startWithTarget(target);
        // These two writes follow the base call so that nothing it sets can replace them. With the
        // first-tick flag cleared, the next step adds its full frame time.
        setElapsed(0);
        _firstTick = false;
    }
};

TEST_F(ActionTest, SubclassesMayWriteTheElapsedTime)
{
    node->runAction(MoveToCountingFirstFrame::create(1, {100, 0}));
    step(0.25f);
    // The very first step already covers a quarter of the 1 s move; a plain MoveTo would still be
    // at 0 here.
    EXPECT_FLOAT_EQ(node->getPositionX(), 25);
}

TEST_F(ActionTest, BlinkRestoresVisibilityAndReversesComposeBackwards)
{
    node->runAction(Blink::create(1, 5));
    std::vector<bool> seen;
    for (int i = 0; i < 30; ++i) {
        step(Frame);
        seen.push_back(node->isVisible());
    }
    EXPECT_NE(std::count(seen.begin(), seen.end(), false), 0);
    // Stops the blink about half-way, when the node may be hidden; the stop itself has to make it
    // visible again.
    node->stopAllActions();
    EXPECT_TRUE(node->isVisible());

    node->setPosition(0, 0);
    auto* path = Sequence::create({MoveBy::create(0.5f, {10, 0}),
        BezierBy::create(0.5f, {{0, 10}, {5, 0}, {5, 10}}), ScaleBy::create(0.5f, 2)});
    // The path ends at {10, 10} with scale 2. Its reverse must undo the scale first, then the
    // curve, then the move, which brings everything back to the start.
    node->runAction(Sequence::create({path, path->reverse()}));
    step(Frame);
    // Steps of 1.1 s do not line up with the 0.5 s parts, so single steps finish one part and
    // enter another. Four of them pass the total of 3 s.
    step(1.1f, 4);
    EXPECT_NEAR(node->getPositionX(), 0, 1e-4);
    EXPECT_NEAR(node->getPositionY(), 0, 1e-4);
    EXPECT_FLOAT_EQ(node->getScale(), 1);
}

} // namespace
