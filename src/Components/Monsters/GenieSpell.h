#pragma once

#include "Base/Ref.h"
#include "Core/Component.h"
#include "Math/Geometry.h"
#include "Timeline/Timeline.h"
#include "Utils/Hash.h"

#include <array>
#include <cstdint>

namespace eng {
class Node;
}

namespace kz2 {

// The creatures a spell turns the hero into, and each one's own jump sounds, in one order.
inline constexpr const char* SpellSuitFolder = "spell-creatures/";
inline constexpr std::array<const char*, 4> spellCreatureNames {"ballerina", "carrot", "cow", "mouse"};
inline constexpr std::array<std::array<const char*, 3>, 4> spellCreatureJumpSounds {{
    {"character/mo_genie_balerina_jump_1", "character/mo_genie_balerina_jump_2",
        "character/mo_genie_balerina_jump_3"},
    {"character/mo_genie_carrot_jump_1_v2", "character/mo_genie_carrot_jump_2_v2",
        "character/mo_genie_carrot_jump_3_v2"},
    {"character/mo_genie_cow_jump_1", "character/mo_genie_cow_jump_2", "character/mo_genie_cow_jump_3"},
    {"character/mo_genie_mouse_jump_1", "character/mo_genie_mouse_jump_2", "character/mo_genie_mouse_jump_3"},
}};
// The hero knows each creature by the hash of its bare name.
static_assert(constexpr_sdbm(spellCreatureNames[0]) == 0x686bae10);
static_assert(constexpr_sdbm(spellCreatureNames[1]) == 0x702636bd);
static_assert(constexpr_sdbm(spellCreatureNames[2]) == 0x3b0850ab);
static_assert(constexpr_sdbm(spellCreatureNames[3]) == 0xecdd72e5);

// The sparkle a lamp genie throws: it homes in on the hero and turns it into a creature for a while.
class GenieLampMonsterSparkleComponent
    : public ComponentType<GenieLampMonsterSparkleComponent, "GenieLampMonsterSparkleComponent"> {
public:
    static constexpr const char* SceneName = "desertgenie_sparkle";
    static constexpr const char* FlightKey = "flightToPlayer";
    static constexpr float StartScale = 0.6f;
    static constexpr float SecondsPer420 = 0.15f; // flight time for 420 points
    static constexpr float ShortestFlight = 0.01f; // seconds
    static constexpr float SpellSeconds = 25.0f;
    static constexpr float SpriteShowSeconds = 0.25f; // after each change of suit

    // The creature of the last spell in this process, -1 before the first.
    static inline std::int32_t spellCreatureId = -1;

    void awake() override;
    void destruct() override;
    void flightToPlayer(float dt);

    // The sparkle's scale at t of its flight: it shrinks to the middle, then swells as it lands.
    static float flightScale(float t);

    float flightTime = 0.0f;
    float flightDuration = 0.1f;
    eng::Vec2 startPosition;

private:
    void castSpell();

    eng::RefPtr<eng::Timeline> timeline;
    eng::RefPtr<eng::Node> rootNode;
};

} // namespace kz2
