/*
 * Checks that running a pass over pooled components costs little more than a plain loop over a
 * vector of the same type. Each form has a benchmark of its own, and the pass benchmark also
 * measures the ratio of the two and reports an error above the allowed limit. makeDrifters fills
 * the pool that the pass walks, so it has to run before the pass is timed.
 */
#include "Core/ComponentPool.h"
#include "Core/Entity.h"
#include "Core/System.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace kz2 {
namespace {

constexpr int ComponentCount = 1000;
// A pass may cost this much more than the plain loop over the same type.
constexpr double AllowedRatio = 1.25;
// One sample is 2,000 rounds of 1,000 components, or 2 million calls to drift.
constexpr int RoundsPerSample = 2000;
constexpr int Samples = 31;

struct Drifter : ComponentType<Drifter, "BenchDrifter", BehaviorComponent> {
    float position = 0;
    float speed = 1;
    void drift() { position += speed; }
};

using DriftPass = Pass<PassRow<Drifter, &Drifter::drift>>;

void makeDrifters()
{
    // The components are never removed, so a second call finds the pool full and adds nothing.
    if (ComponentAllocator<Drifter>::slotCount() >= ComponentCount) {
        return;
    }
    const EntityId owner = Entity::create();
    for (int i = 0; i < ComponentCount; ++i) {
        createComponent<Drifter>(owner);
    }
    ComponentAllocator<Drifter>::reserve(ComponentCount);
}

void plainLoop(std::vector<Drifter>& drifters)
{
    for (Drifter& drifter : drifters) {
        drifter.drift();
    }
    // Makes the compiler treat memory as read here, so it cannot drop or merge the writes of a
    // round.
    benchmark::ClobberMemory();
}

void pass()
{
    DriftPass::run();
    benchmark::ClobberMemory();
}

template<class Work> double secondsPerRound(Work&& work)
{
    const auto start = std::chrono::steady_clock::now();
    for (int round = 0; round < RoundsPerSample; ++round) {
        work();
    }
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    return spent.count() / RoundsPerSample;
}

// The fastest of several samples of each, taken in turn so that a busy machine slows both alike.
double passToLoopRatio()
{
    makeDrifters();
    std::vector<Drifter> drifters(ComponentCount);
    // Larger than any real sample, so the first one replaces it.
    double loopBest = 1e9;
    double passBest = 1e9;
    for (int sample = 0; sample < Samples; ++sample) {
        loopBest = std::min(loopBest, secondsPerRound([&] { plainLoop(drifters); }));
        passBest = std::min(passBest, secondsPerRound(pass));
    }
    return passBest / loopBest;
}

void BM_PlainVectorLoopOverThousandComponents(benchmark::State& state)
{
    std::vector<Drifter> drifters(ComponentCount);
    for (auto _ : state) {
        plainLoop(drifters);
    }
}
BENCHMARK(BM_PlainVectorLoopOverThousandComponents);

void BM_PassOverThousandComponents(benchmark::State& state)
{
    // The library may call this function several times while it settles on an iteration count; a
    // static measures the ratio once. It also fills the pool before the loop below.
    static const double ratio = passToLoopRatio();
    for (auto _ : state) {
        pass();
    }
    state.counters["ratio to plain loop"] = ratio;
    if (ratio > AllowedRatio) {
        state.SkipWithError("a pass is more than 1.25 times slower than a plain loop over the same type");
    }
}
BENCHMARK(BM_PassOverThousandComponents);

} // namespace
} // namespace kz2
