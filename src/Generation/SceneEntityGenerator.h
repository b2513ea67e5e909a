#pragma once

#include "Core/EntityId.h"
#include "Generation/DesiredObjectType.h"
#include "Utils/Random.h"

#include <cstdint>
#include <map>
#include <memory>

namespace kz2 {

struct Message;
class Scene;

// The newest platform of the scene that no other entity carries, or invalid. With `skipDisabled`
// a platform whose `isDisabled` is set does not count.
EntityId findTopPlatform(const Scene& scene, bool skipDisabled);

// A maker of the single objects that sit on or above the newest platform. Its own draws continue
// the shared sequence from the moment it was made, without disturbing it.
class SceneEntityGenerator {
public:
    SceneEntityGenerator();
    SceneEntityGenerator(const SceneEntityGenerator&) = delete;
    SceneEntityGenerator& operator=(const SceneEntityGenerator&) = delete;
    virtual ~SceneEntityGenerator() = default;

    // The invalid id for every type the generator does not answer.
    virtual EntityId generateRandomObject(std::int32_t type, Scene& scene, bool springsOnly);
    virtual void reset() { }
    virtual void handleMessage(Message& /*message*/) { }
    virtual void moveWithOffset(float /*offset*/) { }

    static EntityId getTopPlatform(const Scene& scene) { return findTopPlatform(scene, false); }

    std::int32_t weight = 0;
    // Only generators that clear this take part in the weighted pick.
    bool disabled = true;

protected:
    // a + (b - a) u with u one 32-bit output of the own engine.
    float randomReal(float a, float b);

    DeterministicRandomHelper randomHelper;
};

// The scene entity generators of the world generator, by key.
class GeneratorsFactory {
public:
    static constexpr std::int32_t GeneratorWeight = 33; // percent of the weighted pick
    static constexpr int WeightRollMax = 100;

    // Fresh generators, whose engines copy Globals::Randomizer now.
    void initFactory();
    // Asks every generator in key order, disabled or not; the first valid answer.
    EntityId generateRandomObject(std::int32_t type, Scene& scene, bool springsOnly);
    // A weighted roll picks one enabled generator, or none.
    EntityId generateSceneObject(std::int32_t type, Scene& scene);
    void reset();
    void moveWithOffset(float offset);
    void handleMessage(Message& message);

    std::size_t size() const { return generators.size(); }
    SceneEntityGenerator* find(std::uint64_t key) const;

private:
    std::map<std::uint64_t, std::unique_ptr<SceneEntityGenerator>> generators;
};

} // namespace kz2
