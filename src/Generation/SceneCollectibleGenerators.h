#pragma once

#include "Generation/SceneEntityGenerator.h"
#include "Generation/SceneObjectMakers.h"

#include <string>

namespace kz2 {

// Once the world has climbed past its mark, a chasing star that flees from the hero on the newest
// static platform; a moving one is made static first.
class SceneChasingObjectGenerator : public SceneEntityGenerator {
public:
    SceneChasingObjectGenerator();

    EntityId generateRandomObject(std::int32_t type, Scene& scene, bool springsOnly) override;
    void reset() override;

    float nextHeight = 0.0f; // points
};

// Once the world has climbed past its mark, a wanted gem of the current set riding on the newest
// platform, never the same gem twice in a row while another can be drawn.
class SceneGemsGenerator : public SceneEntityGenerator {
public:
    SceneGemsGenerator();

    EntityId generateRandomObject(std::int32_t type, Scene& scene, bool springsOnly) override;
    void reset() override;

    // An empty gem when there is nothing to draw.
    GemDef randomizeGem();
    EntityId createGem(const GemDef* def, EntityId host);

    std::string lastGemName;
    float nextHeight = 0.0f; // points
};

// Rolls percent from 0 to 100 inclusive.
std::int32_t percentRoll(DeterministicRandomHelper& random);

// A collectible rides on its host: placed in the host's node, a child entity of the host, scrolled
// with it, and the host marked as carrying it.
void rideOnHost(EntityId host, EntityId item, eng::Vec2 at, std::int32_t itemType);

} // namespace kz2
