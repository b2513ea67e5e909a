#pragma once

#include "Generation/SceneEntityGenerator.h"
#include "Generation/SceneObjectMakers.h"

#include <string>
#include <utility>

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

// Once the world has climbed past its mark, and only while letters are placed automatically, a
// wanted letter of the current word on the newest platform: plain, blinking, or fleeing the hero.
class SceneLettersGenerator : public SceneEntityGenerator {
public:
    SceneLettersGenerator();

    EntityId generateRandomObject(std::int32_t type, Scene& scene, bool springsOnly) override;
    void reset() override;

    // An empty letter when there is nothing to draw.
    WantedLetter randomizeLetter();
    EntityId createLetter(const WantedLetter* def, EntityId host);

    std::string lastLetter;
    float nextHeight = 0.0f; // points
    bool autoLetters = false;

private:
    EntityId plainLetter(const WantedLetter& def);
    EntityId hidingLetter(const WantedLetter& def);
    EntityId chasingLetter(const WantedLetter& def, EntityId host, std::int32_t hostType);
};

// How many times a chasing letter escapes, fewest and most, by its hiding chance in percent.
std::pair<std::int32_t, std::int32_t> letterEscapes(std::int32_t hideChance);

} // namespace kz2
