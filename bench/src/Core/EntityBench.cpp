/*
 * Times a round of making and destroying an entity with four components, and reports an error if
 * that round allocates too much once the pools are warm. makeAndDestroy serves three times: to
 * warm the pools, to count allocations and to be timed. The limit is not a fixed number but the
 * count for one bare node, measured by the same allocationsOf.
 */
#include "AllocationCounter.h"
#include "Core/ComponentPool.h"
#include "Core/Entity.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "Scene/Node.h"

#include <benchmark/benchmark.h>

namespace kz2 {
namespace {

struct Body : ComponentType<Body, "BenchBody"> {
    float x = 0;
    float y = 0;
};
// The node stays null here, so this component adds no node of its own to the count.
struct Look : ComponentType<Look, "BenchLook"> {
    eng::RefPtr<eng::Node> node;
};
struct Mind : ComponentType<Mind, "BenchMind", BehaviorComponent> {
    int state = 0;
};
struct Voice : ComponentType<Voice, "BenchVoice"> {
    int sound = -1;
};

void makeAndDestroy()
{
    const EntityId id = Entity::create();
    createComponent<Body>(id);
    createComponent<Look>(id);
    createComponent<Mind>(id);
    createComponent<Voice>(id);
    Entity::setIntegerProperty(id, Key::Type, 1);
    Entity::setIntegerProperty(id, Key::Class, 1);
    Entity::setIntegerProperty(id, Key::Layer, 1);
    Entity::destroy(id);
    // Frees what the round left in the autorelease pool, so that rounds do not pile up.
    eng::AutoreleasePool::instance().drain();
}

// The counter covers the whole program, so allocations on another thread during the work would be
// counted too.
long allocationsOf(void (*work)(), int times)
{
    const long before = bench::allocationCount();
    for (int i = 0; i < times; ++i) {
        work();
    }
    return bench::allocationCount() - before;
}

// Destroying an entity gives its record a fresh empty node; everything else comes from warm pools.
void BM_CreateAndDestroyEntityWithFourComponents(benchmark::State& state)
{
    constexpr int WarmUpRounds = 64;
    constexpr int CountedRounds = 1000;
    allocationsOf(makeAndDestroy, WarmUpRounds);
    // Whole-number division drops stray allocations: 1,003 over 1,000 rounds still counts as 1 per
    // entity.
    const long perEntity = allocationsOf(makeAndDestroy, CountedRounds) / CountedRounds;
    const long perNode = allocationsOf(
                             [] {
                                 eng::RefPtr<eng::Node> node(eng::Node::create());
                                 eng::AutoreleasePool::instance().drain();
                             },
                             CountedRounds)
        / CountedRounds;
    for (auto _ : state) {
        makeAndDestroy();
    }
    state.counters["allocations"] = static_cast<double>(perEntity);
    state.counters["node allocations"] = static_cast<double>(perNode);
    if (perEntity > perNode) {
        state.SkipWithError("an entity allocates more than its node once the pools are warm");
    }
}
BENCHMARK(BM_CreateAndDestroyEntityWithFourComponents);

} // namespace
} // namespace kz2

BENCHMARK_MAIN();
