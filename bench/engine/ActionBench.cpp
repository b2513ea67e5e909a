// A busy frame of actions: 2,000 nodes each running an eased sequence of moves and a call, and
// 200 timelines posing scenes of 10 animated nodes, stepped as the director steps them.
#include "Actions/ActionEase.h"
#include "Actions/ActionManager.h"
#include "Actions/CompositeActions.h"
#include "Actions/InstantActions.h"
#include "Actions/IntervalActions.h"
#include "Base/Ref.h"
#include "Scene/Director.h"
#include "Scene/Node.h"
#include "Timeline/Timeline.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <string>
#include <vector>

namespace {

constexpr int MovingNodes = 2000;
constexpr int Timelines = 200;
constexpr int NodesPerTimeline = 10;
constexpr int TimelineFrames = 60;
constexpr float FrameSeconds = 1.0f / 60;

// One cycle lasts 1.8 seconds: 0.9 down, 0.9 back up, then the call, which takes no time. The
// reverse move cancels the first, so a node does not drift as the cycle repeats. The callback
// keeps a reference to calls, so that counter must outlive the action.
eng::FiniteTimeAction* dip(int& calls)
{
    auto* down = eng::MoveBy::create(0.9f, {0, -7});
    return eng::EaseElasticOut::create(
        eng::Sequence::create({down, down->reverse(), eng::CallFunc::create([&calls] { ++calls; })}), 0.7f);
}

void easedSequences(benchmark::State& state)
{
    auto* actions = eng::Director::getInstance()->getActionManager();
    eng::RefPtr<eng::Node> root = eng::Node::create();
    int calls = 0;
    for (int i = 0; i < MovingNodes; ++i) {
        eng::Node* node = eng::Node::create();
        root->addChild(node);
        // The cast is unchecked and rests on dip returning an ease, which is an interval action;
        // its declared return type is the wider base.
        actions->addAction(
            eng::RepeatForeverAction::create(static_cast<eng::ActionInterval*>(dip(calls))), node, false);
    }
    for (auto _ : state) {
        // The manager is stepped directly, so neither drawing nor the rest of the main loop is
        // timed.
        actions->update(FrameSeconds);
    }
    benchmark::DoNotOptimize(calls);
    // The manager belongs to the director and outlives this function, while the callbacks write to
    // the local calls, so the nodes are taken down before returning.
    root->removeAllChildren();
    eng::AutoreleasePool::instance().drain();
}

// Each update poses 200 x 10 nodes with two tracks apiece, 4,000 tracks in all.
void playingTimelines(benchmark::State& state)
{
    auto* actions = eng::Director::getInstance()->getActionManager();
    eng::RefPtr<eng::Node> root = eng::Node::create();
    for (int t = 0; t < Timelines; ++t) {
        eng::Node* scene = eng::Node::create();
        root->addChild(scene);
        auto* timeline = eng::Timeline::create();
        timeline->setDuration(TimelineFrames);
        for (int n = 0; n < NodesPerTimeline; ++n) {
            // The id, such as "t3.7", is what ties a track to its node. It is given to both and
            // differs for each node.
            std::string id = fmt::format("t{}.{}", t, n);
            eng::Node* part = eng::Node::create();
            part->setTimelineId(id);
            scene->addChild(part);
            eng::Keyframe from;
            eng::Keyframe to;
            to.frame = TimelineFrames;
            to.value = {20, 40, 0};
            from.easing = eng::KeyEasing::SineInOut;
            timeline->addTrack({id, eng::TrackProperty::Position, {from, to}});
            timeline->addTrack({id, eng::TrackProperty::Rotation, {from, to}});
        }
        actions->addAction(timeline, scene, false);
        timeline->gotoFrameAndPlay(0, true);
    }
    for (auto _ : state) {
        actions->update(FrameSeconds);
    }
    root->removeAllChildren();
    eng::AutoreleasePool::instance().drain();
}

} // namespace

BENCHMARK(easedSequences)->Name("2000 eased move sequences, one frame")->Unit(benchmark::kMicrosecond);
BENCHMARK(playingTimelines)->Name("200 timelines of 10 nodes, one frame")->Unit(benchmark::kMicrosecond);
