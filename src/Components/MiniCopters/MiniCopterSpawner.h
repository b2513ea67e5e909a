#pragma once

#include "Core/Component.h"

#include <cstdint>

namespace kz2 {

// An invisible marker in the world: once the hero comes within reach below it, it asks for a
// formation at its place, makes the formation's copters and adds everything to the scene. It acts
// at most once.
class MiniCopterSpawnerComponent
    : public ComponentType<MiniCopterSpawnerComponent, "MiniCopterSpawnerComponent"> {
public:
    enum Mode : std::int32_t { Steady = 0, Zigzag = 1 };

    // Keeps the spawner with a chance of `percent` in 101 (a draw of 0 to 100 below it).
    void setProbabilityToBeSpawned(std::int32_t percent);
    // A template path; a positive index also starts the formation at the nearer screen edge.
    void setPathIndex(std::int32_t index);
    void spawnMiniCopter();

    bool isSpawned() const { return spawned; }
    std::int32_t getPathIndex() const { return pathIndex; }
    bool snapsToSide() const { return snapToSide; }

    std::int32_t copterCount = 1;
    float triggerDistance = 400.0f; // points above the hero
    std::int32_t mode = Steady;
    float flightSpeed = 11.0f; // points a frame

private:
    bool spawned = false;
    std::int32_t pathIndex = 0;
    bool snapToSide = false;
};

} // namespace kz2
