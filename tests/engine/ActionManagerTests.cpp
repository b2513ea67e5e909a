/*
 * Pins down when the action manager starts, steps, stops and releases the actions of a node,
 * including changes made from a callback while an update is under way. A probe action counts the
 * calls it receives, and string logs record the order of callbacks. Most timings follow from one
 * rule: running an action starts it at once, but its first step reports progress 0 whatever the
 * frame time.
 */
#include "ActionTestSupport.h"

#include "Actions/CompositeActions.h"
#include "Actions/InstantActions.h"
#include "Actions/IntervalActions.h"

#include <string>
#include <vector>

using namespace eng;
using eng::testing::ActionFixture;
using eng::testing::Frame;

namespace {

// Counts its starts, updates and stops.
class ProbeAction : public ActionInterval {
public:
    static ProbeAction* create(float duration) { return createAutoreleased<ProbeAction>(duration); }
    bool init(float duration) { return initWithDuration(duration); }
    void startWithTarget(Node* target) override
    {
        ActionInterval::startWithTarget(target);
        ++starts;
    }
    void update(float t) override
    {
        ++updates;
        lastT = t;
    }
    void stop() override
    {
        ++stops;
        ActionInterval::stop();
    }
    // The copy starts with fresh counters, so counts read from the original cover just the runs of
    // that very object.
    ProbeAction* clone() const override { return create(_duration); }

    int starts = 0;
    int updates = 0;
    int stops = 0;
    // An ordinary run reports 0 to 1, so -1 marks a probe that has had no update.
    float lastT = -1;
};

using ActionManagerTest = ActionFixture;

TEST_F(ActionManagerTest, RunningCountsAtOnceButStepsNextFrameWithoutConsumingTime)
{
    auto* probe = ProbeAction::create(1);
    probe->setTag(7);
    node->runAction(probe);
    EXPECT_EQ(probe->starts, 1);
    EXPECT_EQ(probe->updates, 0);
    EXPECT_EQ(node->getActionByTag(7), probe);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(node->getNumberOfRunningActionsByTag(7), 1u);

    // Three steps of 0.5 s give progress 0, 0.5 and 1, because the first one consumes no time. The
    // action is stopped and dropped in the same step that completes it.
    step(0.5f);
    EXPECT_EQ(probe->updates, 1);
    EXPECT_NEAR(probe->lastT, 0, 1e-5);
    step(0.5f);
    EXPECT_FLOAT_EQ(probe->lastT, 0.5f);
    step(0.5f);
    EXPECT_FLOAT_EQ(probe->lastT, 1);
    EXPECT_EQ(probe->stops, 1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionManagerTest, NodeOutsideTheSceneWaitsAndStillCounts)
{
    // No parent holds this node yet, so the test keeps its own reference.
    RefPtr<Node> loose = Node::create();
    auto* probe = ProbeAction::create(1);
    loose->runAction(probe);
    step(Frame, 5);
    EXPECT_EQ(probe->updates, 0);
    EXPECT_EQ(loose->getNumberOfRunningActions(), 1u);

    scene->addChild(loose);
    step();
    EXPECT_EQ(probe->updates, 1);
}

TEST_F(ActionManagerTest, EarlyRemovalStopsOnceAndReachesInnerActions)
{
    auto* inner = ProbeAction::create(1);
    // The stop has to travel from the repeat through the sequence to the probe. Three frames count
    // as two, about 0.03 s, so the probe is still in its 1 s run.
    auto* forever = RepeatForeverAction::create(Sequence::create({inner, DelayTime::create(1)}));
    forever->setTag(3);
    node->runAction(forever);
    step(Frame, 3);
    node->stopActionByTag(3);
    EXPECT_EQ(inner->stops, 1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);

    // Clean-up on removal stops too.
    auto* probe = ProbeAction::create(1);
    node->runAction(probe);
    // The probe has not been stepped yet; an action that was started is stopped even if it had no
    // update.
    node->removeFromParent();
    EXPECT_EQ(probe->stops, 1);
}

TEST_F(ActionManagerTest, StopByTagDropsTheRestOfASequence)
{
    std::vector<std::string> log;
    auto* sequence = Sequence::create({CallFunc::create([&] { log.push_back("a"); }), DelayTime::create(1),
        CallFunc::create([&] { log.push_back("b"); })});
    sequence->setTag(0);
    node->runAction(sequence);
    step(Frame, 2);
    node->stopAllActionsByTag(0);
    // Each of these frames is longer than the 1 s delay, so "b" would be logged if the sequence
    // were still running.
    step(2, 3);
    EXPECT_EQ(log, std::vector<std::string> {"a"});
}

TEST_F(ActionManagerTest, CallbackMayStopItsOwnActionAndStartOthersThatWaitForTheNextFrame)
{
    std::vector<std::string> log;
    Action* self = nullptr;
    // A target stepped after this node in the same update.
    Node* later = Node::create();
    scene->addChild(later);
    // The long delays make both nodes targets of the manager before the callback runs, and keep
    // them so after the sequence is stopped.
    node->runAction(DelayTime::create(10));
    later->runAction(DelayTime::create(10));
    auto* sequence
        = Sequence::create({CallFunc::create([&] {
                                log.push_back("first");
                                node->stopAction(self);
                                node->runAction(CallFunc::create([&] { log.push_back("started here"); }));
                                later->runAction(CallFunc::create([&] { log.push_back("started later"); }));
                            }),
            CallFunc::create([&] { log.push_back("dropped"); })});
    // The callbacks capture self by reference. Assigning it here is early enough, since running an
    // action does not update it before the next step.
    self = node->runAction(sequence);
    step();
    EXPECT_EQ(log, std::vector<std::string> {"first"});
    step();
    EXPECT_EQ(log, (std::vector<std::string> {"first", "started here", "started later"}));
}

TEST_F(ActionManagerTest, CallbackMayReleaseItsNodeMidStep)
{
    std::int64_t before = Ref::liveObjects();
    int calls = 0;
    Node* doomed = Node::create();
    scene->addChild(doomed);
    // Drops the pool's reference, which leaves the scene as the owner of the node.
    AutoreleasePool::instance().drain();
    // Moves before and after the sequence put the removal in the middle of the node's list of
    // actions, with one still to be stepped.
    doomed->runAction(MoveBy::create(1, {10, 0}));
    doomed->runAction(Sequence::create({CallFuncN::create([&](Node* self) {
                                            ++calls;
                                            // The scene holds the last reference: the node dies once the step
                                            // lets go of it.
                                            self->removeFromParent();
                                        }),
        CallFunc::create([&] { ++calls; })}));
    doomed->runAction(MoveBy::create(1, {0, 10}));
    step(Frame, 3);
    AutoreleasePool::instance().drain();
    EXPECT_EQ(calls, 1);
    // The bound is not an equality because draining the pool may also free objects that were
    // counted in the baseline.
    EXPECT_LE(Ref::liveObjects(), before);
}

TEST_F(ActionManagerTest, TargetIsHeldWhileItHasActions)
{
    RefPtr<Node> held = Node::create();
    AutoreleasePool::instance().drain();
    unsigned alone = held->referenceCount();
    scene->addChild(held);
    held->runAction(DelayTime::create(0.1f));
    // One extra reference comes from the scene and one from having a running action. Ten frames
    // count as nine, 0.15 s, which ends the 0.1 s delay and gives the second one back.
    EXPECT_EQ(held->referenceCount(), alone + 2);
    step(Frame, 10);
    EXPECT_EQ(held->referenceCount(), alone + 1);
}

TEST_F(ActionManagerTest, PausedTargetIsSkippedUntilResumed)
{
    auto* probe = ProbeAction::create(1);
    node->runAction(probe);
    node->pause();
    step(Frame, 3);
    EXPECT_EQ(probe->updates, 0);
    node->resume();
    step();
    EXPECT_EQ(probe->updates, 1);
}

} // namespace
