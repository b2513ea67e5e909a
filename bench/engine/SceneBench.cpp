#include "Scene/Node.h"
#include "Scene/Scheduler.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

constexpr int Layers = 6;
constexpr float ScrollPoints = 3.5f; // the world moves this far down each frame
constexpr float Frame = 1.0f / 60.0f; // seconds

// The shape of a run: layers of entities, each a node with a child or two.
eng::RefPtr<eng::Node> buildWorld(
    int entities, std::vector<eng::Node*>& leaves, std::vector<eng::Node*>& layers)
{
    eng::RefPtr<eng::Node> root = eng::Node::create();
    for (int l = 0; l < Layers; ++l) {
        auto* layer = eng::Node::create();
        root->addChild(layer, l);
        layers.push_back(layer);
    }
    for (int i = 0; i < entities; ++i) {
        auto* body = eng::Node::create();
        body->setPosition(static_cast<float>(i % 640), static_cast<float>(i * 7 % 960));
        body->setRotation(static_cast<float>(i % 360));
        auto* part = eng::Node::create();
        part->setPosition(4, 10);
        body->addChild(part);
        layers[static_cast<std::size_t>(i % Layers)]->addChild(body);
        leaves.push_back(part);
    }
    eng::AutoreleasePool::instance().drain();
    return root;
}

// The game scrolls by moving the layers, then reads the world place of hundreds of nodes.
void worldTransformsAfterScroll(benchmark::State& state)
{
    std::vector<eng::Node*> leaves;
    std::vector<eng::Node*> layers;
    auto root = buildWorld(static_cast<int>(state.range(0)), leaves, layers);
    for (auto _ : state) {
        for (eng::Node* layer : layers) {
            layer->setPositionY(layer->getPositionY() - ScrollPoints);
        }
        float sum = 0;
        for (eng::Node* leaf : leaves) {
            sum += leaf->convertToWorldSpace({}).y;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(worldTransformsAfterScroll)->Arg(500)->Arg(2000);

// A frame of per-frame updates and keyed timers, as components and widgets schedule them.
void schedulerFrame(benchmark::State& state)
{
    eng::Scheduler scheduler;
    std::vector<int> targets(static_cast<std::size_t>(state.range(0)));
    int calls = 0;
    for (std::size_t i = 0; i < targets.size(); ++i) {
        scheduler.scheduleUpdate(&targets[i], static_cast<int>(i % 3) - 1, [&calls](float) { ++calls; });
        scheduler.schedule(
            &targets[i], "tick", [&calls](float) { ++calls; }, 0.1f, eng::RepeatForever, 0);
    }
    for (auto _ : state) {
        scheduler.update(Frame);
    }
    benchmark::DoNotOptimize(calls);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(schedulerFrame)->Arg(100)->Arg(1000);

} // namespace
