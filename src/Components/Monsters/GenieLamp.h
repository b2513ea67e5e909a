#pragma once

#include "Base/Ref.h"
#include "Components/Monsters/HeldLoopSound.h"
#include "Core/Component.h"
#include "Timeline/Timeline.h"

namespace eng {
class Node;
}

namespace kz2 {

enum class GenieLampState : std::int32_t {
    Waiting, // wiggles above the screen
    Releasing, // in view: the genie comes out when the running clip ends
    Released, // the genie is out
};

// A magic lamp on a sand platform: it wiggles while it waits above the screen, and once in view it
// lets out its genie. While lamps are about, hats and jetpacks are not placed.
class GenieLampComponent : public ComponentType<GenieLampComponent, "GenieLampComponent"> {
public:
    static constexpr const char* SceneName = "desertgenie_lamp";
    static constexpr float MirrorFromX = 320.0f; // world points: the lamp faces the other way beyond
    static constexpr float ReleaseBelowTop = 110.0f; // points below the screen's top edge
    static constexpr float WiggleSeconds = 0.5f; // the shortest pause between wiggles
    static constexpr float WiggleSpread = 1.0f; // seconds added at random

    void awake() override;
    void destruct() override;
    void handleMessage(Message& message) override;
    void evaluate();

    void playLampWiggleAnimation();
    void playSmokeAnimation();
    void spawnIntoView();
    // While it has not let its genie out, or while that genie is level with or above the hero.
    bool isGenieAhead() const;
    void startAudioEffect();
    void stopAudioEffect();

    GenieLampState state = GenieLampState::Waiting;
    bool genieReleased = false;
    EntityId genieEntity;

private:
    void wiggleOnce() const;

    eng::RefPtr<eng::Timeline> timeline;
    eng::RefPtr<eng::Node> rootNode;
    HeldLoopSound loopSound;
};

// Whether any lamp in play still has a genie ahead of the hero; `ending` names a lamp on its way out,
// which counts only when it let its genie out.
bool isGenieMonsterAhead(const ComponentId* ending = nullptr);

enum class GenieLampMonsterState : std::int32_t {
    PoppingIn,
    Ready, // waits for the hero below
    Casting,
    DroppingSparkle,
    Recharging,
};

// The genie out of a lamp: it floats on its figure-eight and casts a sparkle at a hero who passes
// below, then rests before it casts again.
class GenieLampMonsterComponent
    : public ComponentType<GenieLampMonsterComponent, "GenieLampMonsterComponent"> {
public:
    static constexpr const char* SceneName = "desertgenie_body";
    static constexpr const char* HandNode = "sparkle";
    static constexpr const char* ProximityKey = "proximityCheckToPlayer";
    static constexpr const char* InSound = "audio-ogg/monster/mo_appearing_scorpion_in.ogg";
    static constexpr const char* TailLoop = "audio-ogg/monster/mo_appearing_scorpion_tail_loop.ogg";
    static constexpr const char* AttackSound = "audio-ogg/monster/mo_genie_attack_v3.ogg";
    static constexpr float NearestBelow = 40.0f; // points: the hero must be further below than this
    static constexpr float FarthestBelow = 420.0f; // and nearer than this
    static constexpr float RechargeSeconds = 7.0f;
    static constexpr eng::Vec2 SparkleInHand {65.0f, 68.0f}; // in the hand node

    void awake() override;
    void destruct() override;
    void handleMessage(Message& message) override;

    void spawnIntoView();
    void checkProximityToPlayer();
    void dropSparkle();
    void startRecharging();
    void startAudioEffect();
    void stopAudioEffect();

    GenieLampMonsterState state = GenieLampMonsterState::PoppingIn;

private:
    void popped();
    void handsDown();
    void recharged() { state = GenieLampMonsterState::Ready; }

    eng::RefPtr<eng::Timeline> timeline;
    eng::RefPtr<eng::Node> rootNode;
    HeldLoopSound loopSound;
    AudioManager::SoundId attackSoundId = AudioManager::INVALID_SOUND_ID;
};

} // namespace kz2
