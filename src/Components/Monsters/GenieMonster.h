#pragma once

#include "Actions/Animate.h"
#include "Base/Ref.h"
#include "Components/Monsters/HeldLoopSound.h"
#include "Core/Component.h"
#include "Math/Geometry.h"
#include "Timeline/Timeline.h"

#include <functional>

namespace eng {
class Node;
}

namespace kz2 {

enum class GenieMonsterState : std::int32_t {
    Created,
    Appearing, // in its puff, shown halfway
    Visible, // can hurt and be hurt
    Vanishing, // in its puff, hidden halfway
    Hidden, // waits at its next spot
};

// The scorpion genie: it floats where it stands, and when the hero comes close it vanishes in a
// puff and shows itself again at the next landmark of its scene above. Only while it is fully
// shown can it be stomped or shot.
class GenieMonsterComponent : public ComponentType<GenieMonsterComponent, "GenieMonsterComponent"> {
public:
    static constexpr const char* SceneName = "desertmonsterscorpion";
    static constexpr const char* GenieNodeName = "genie";
    static constexpr const char* PuffNodeName = "puff";
    static constexpr const char* InSound = "audio-ogg/monster/mo_appearing_scorpion_in.ogg";
    static constexpr const char* OutSound = "audio-ogg/monster/mo_appearing_scorpion_out.ogg";
    static constexpr const char* TailLoop = "audio-ogg/monster/mo_appearing_scorpion_tail_loop.ogg";
    static constexpr float PuffFrameSeconds = 0.01667f;
    static constexpr float VanishBelow = 100.0f; // points: the hero nearer below than this sends it on
    static constexpr float AppearBelow = 350.0f; // the hero nearer below than this brings it back
    static constexpr float SearchScreens = 1.5f; // visible heights up to the farthest landmark

    void awake() override;
    void destruct() override;
    void handleMessage(Message& message) override;
    void evaluate();

    void spawnIntoView();
    void spawnOutOfView();
    bool findNext();
    void startAudioEffect();
    void stopAudioEffect();

    GenieMonsterState state = GenieMonsterState::Created;
    EntityId targetLandmark;
    eng::Vec2 targetPosition;

private:
    // The puff: its first half, `midway`, its second half, `end`.
    void runPuff(std::function<void()> midway, std::function<void()> end);
    void setBodyCollisions(bool enabled) const;
    void setGenieShown(bool shown) const;

    eng::RefPtr<eng::Timeline> timeline;
    eng::RefPtr<eng::Animation> appearAnimation;
    eng::RefPtr<eng::Animation> vanishAnimation;
    eng::RefPtr<eng::Node> genieNode;
    eng::RefPtr<eng::Node> puffNode;
    HeldLoopSound loopSound;
};

// An unseen mark in a designed scene that lets out a scorpion genie when the hero comes near.
class GenieSpawnerComponent : public ComponentType<GenieSpawnerComponent, "GenieSpawnerComponent"> {
public:
    static constexpr float TriggerBelow = 300.0f; // points below the mark
    static constexpr eng::Vec2 GenieOffset {60.0f, 60.0f}; // from the mark

    void spawnGenie();

    bool genieSpawned = false;
};

} // namespace kz2
