#pragma once

#include "Core/EntityId.h"
#include "Math/Geometry.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kz2 {

// What the objects generator needs of a mini-copter formation that was made.
struct CopterFormation {
    EntityId root;
    std::int32_t pattern = 0; // which slots the formation's copters take
    float lastPathY = 0.0f; // points: where the formation's flight path ends
};

// A gem of the current gem set that the player still wants, with its chance in percent.
struct GemDef {
    std::string name;
    std::string face; // sprite frame name
    float weight = 0.0f; // percent
};

// A letter of the current word that the player still wants: its chance and how hard it is to take.
struct WantedLetter {
    std::string letter; // one character
    std::int32_t weight = 0; // percent
    std::int32_t hideChance = 0; // percent: 10 to 100 while missing, 0 once collected
};

// What the scene entity generators take from outside world generation: formations on a template
// path or on a steady generated path, the aviator world's cloud fog, the wanted gems and letters,
// the gem, letter and chasing-star recipes and a chasing item's escapes. A maker that is not installed makes
// nothing; the game installs each one with the subsystem that answers it.
struct SceneObjectMakers {
    std::function<std::optional<CopterFormation>(eng::Vec2 position)> templateFormation;
    std::function<std::optional<CopterFormation>(
        eng::Vec2 position, std::int32_t unused, float speed, std::int32_t slots)>
        simpleFormation;
    std::function<EntityId()> cloudFog;
    std::function<std::vector<GemDef>()> wantedGems;
    std::function<EntityId()> sceneGem;
    std::function<EntityId(EntityId host)> chasingStar;
    std::function<std::vector<WantedLetter>()> wantedLetters;
    std::function<EntityId(const std::string& letter)> sceneLetter;
    // How many times a chasing item escapes the hero, drawn between the two counts.
    std::function<void(EntityId item, std::int32_t fewest, std::int32_t most)> chaseEscapes;
};
SceneObjectMakers& sceneObjectMakers();

} // namespace kz2
