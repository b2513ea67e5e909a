// What the data and particle modules do in a busy moment: a frame of the particle effects that a
// run can show at once (jetpack smoke, flame and stars, two landing puffs, rain), stepped and
// turned into quads; and reading a large property list such as the prebuilt-scene library.
#include "Files/PropertyList.h"
#include "Particles/ParticleSystemQuad.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <vector>

namespace {

constexpr float FrameSeconds = 1.0f / 60;
// At 60 frames a second this is 4 seconds, well past the longest particle life of 1.5 seconds plus
// its variance of 0.375, so births and deaths have evened out before timing starts.
constexpr int SettleFrames = 240;
constexpr int LibraryScenes = 150;
constexpr int ObjectsPerScene = 40;

struct Effect {
    int particles;
    float lifeSeconds;
};
// About 2,000 particles alive in all.
constexpr Effect Effects[] = {{400, 0.8f}, {500, 0.5f}, {150, 1.2f}, {60, 0.7f}, {60, 0.7f}, {900, 1.5f}};

eng::ParticleSystemQuad* effect(const Effect& shape)
{
    auto* system = eng::ParticleSystemQuad::createWithTotalParticles(shape.particles);
    system->setLife(shape.lifeSeconds);
    system->setLifeVar(shape.lifeSeconds / 4);
    // Emitting a full set of particles per lifetime keeps the system near its total: 400 particles
    // living 0.8 seconds need 500 a second.
    system->setEmissionRate(static_cast<float>(shape.particles) / shape.lifeSeconds);
    system->setSpeed(120);
    system->setSpeedVar(40);
    system->setAngleVar(30);
    system->setGravity({0, -200});
    system->setRadialAccel(-20);
    system->setStartSize(24);
    system->setEndSize(4);
    system->setStartSpinVar(180);
    system->setEndColor({1, 1, 1, 0});
    return system;
}

void particleFrame(benchmark::State& state)
{
    std::vector<eng::RefPtr<eng::ParticleSystemQuad>> systems;
    for (const auto& shape : Effects) {
        systems.emplace_back(effect(shape));
    }
    for (int frame = 0; frame < SettleFrames; ++frame) {
        for (auto& system : systems) {
            system->update(FrameSeconds);
        }
    }
    int alive = 0;
    for (auto _ : state) {
        // Reset on each pass, so the counter reports the particles of the last frame and not a sum
        // over the run. It shows whether the load is near the intended size, at most 2,070.
        alive = 0;
        for (auto& system : systems) {
            system->update(FrameSeconds);
            alive += system->getParticleCount();
        }
    }
    state.counters["particles"] = alive;
}

// Builds 150 scenes of 40 objects, 6,000 in all, and writes them out as text for the reader to
// parse.
std::string sceneLibrary()
{
    eng::ValueVector scenes;
    for (int s = 0; s < LibraryScenes; ++s) {
        eng::ValueVector objects;
        for (int o = 0; o < ObjectsPerScene; ++o) {
            // The values vary with the object: x runs from 60 to 567 and y from 240 to 6090.
            objects.emplace_back(
                eng::ValueMap {{"type", eng::Value("static")}, {"x", eng::Value(60 + o * 13 % 520)},
                    {"y", eng::Value(240 + o * 150)}, {"scale", eng::Value(1.0)}});
        }
        // The name is padded to three digits, as in original_easy_007, and the finished object
        // list is moved in to avoid copying it.
        scenes.emplace_back(eng::ValueMap {{"name", eng::Value(fmt::format("original_easy_{:03}", s))},
            {"objects", eng::Value(std::move(objects))}});
    }
    return eng::propertyListFromValueMap({{"scenes", eng::Value(std::move(scenes))}});
}

void readLibrary(benchmark::State& state)
{
    // Made once, outside the loop, so only the reading is timed.
    const auto text = sceneLibrary();
    for (auto _ : state) {
        auto library = eng::valueMapFromPropertyList(text, "scenes.plist");
        benchmark::DoNotOptimize(library);
    }
    // Total bytes over the whole run, from which the library works out a throughput.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

} // namespace

BENCHMARK(particleFrame)->Name("6 particle effects, one frame")->Unit(benchmark::kMicrosecond);
BENCHMARK(readLibrary)->Name("read a 6,000-object property list")->Unit(benchmark::kMillisecond);
