#pragma once

#include "Actions/Animate.h"
#include "Base/Ref.h"
#include "Core/Component.h"
#include "Core/EntityId.h"
#include "Timeline/Timeline.h"

#include <array>
#include <cstdint>
#include <string>

namespace eng {
class Node;
} // namespace eng

namespace kz2 {

// The mine's rock monster's two footstep sounds, by name; they take turns.
inline constexpr std::array<const char*, 2> monsterAudio {
    "monster/mo_dino_trex_stomp_1_v4", "monster/mo_dino_trex_stomp_2_v4"};

// A rock monster stamping its feet in a loop: every footstep shakes both screen cameras (until the
// run ends) and plays the next footstep sound (while it is shown).
class MinerRockMonsterShakeComponent
    : public ComponentType<MinerRockMonsterShakeComponent, "MinerRockMonsterShakeComponent"> {
public:
    static constexpr const char* SceneName = "minermonster-rockmonster";
    static constexpr const char* NodeName = "rockmonster";
    static constexpr float TimeSpeed = 0.95f;

    void awake() override;
    void destruct() override;
    void handleMessage(Message& message) override;

    bool inGameplay = true;
    std::int32_t stepSoundIndex = 0;
    eng::Timeline* getTimeline() const { return timeline.get(); }

private:
    void onFrameEvent(const eng::FrameEvent& event, eng::Node* node);
    void onLastFrame();

    eng::RefPtr<eng::Node> node; // runs the timeline
    eng::RefPtr<eng::Timeline> timeline;
};

// Blinks a miner's eyes once, when the hero comes within 200 points below it (or is above it).
class MinerMonsterBlinkEyeComponent : public ComponentType<MinerMonsterBlinkEyeComponent,
                                          "MinerMonsterBlinkEyeComponent", BehaviorComponent> {
public:
    static constexpr const char* EyesName = "eyesSprite";
    static constexpr float BlinkDistance = 200.0f; // points below the miner
    static constexpr float SecondsPerFrame = 0.056f;

    void setSpritePrefix(std::string prefix) { spritePrefix = std::move(prefix); }
    void awake() override;
    void destruct() override;
    void startBlink();

    bool blinked = false;
    std::string spritePrefix = "m1_eye";

private:
    eng::RefPtr<eng::Animate> blinkAnimation;
    eng::RefPtr<eng::Node> eyesSprite;
};

// The stomp of a miner riding a basket: it is knocked out of the basket, loses the basket's front
// and handle, and drops away in an arc of its own for as long as it lives.
class MinerMonsterHeadBounceComponent : public ComponentType<MinerMonsterHeadBounceComponent,
                                            "MinerMonsterHeadBounceComponent", BehaviorComponent> {
public:
    static constexpr const char* BounceSound = "audio-ogg/monster-bounce.ogg";
    static constexpr float StartSpeed = -7.0f; // half-scale points a reference frame, upward positive
    static constexpr float Gravity = -0.1f; // its negation is added to the speed each reference frame

    void handleMessage(Message& message) override;
    void performBehavior();

    bool stomped = false;
    float speed = StartSpeed;
    float gravity = Gravity;
    EntityId basket; // the basket it rides

private:
    void knockOut();
};

// The miner in a swinging mine wagon plays its wagon's idle clip; armed, it swings at the next end.
class MinerMonsterInWagonComponent
    : public ComponentType<MinerMonsterInWagonComponent, "MinerMonsterInWagonComponent"> {
public:
    static constexpr const char* SceneName = "minermonster-wagon_2";
    static constexpr const char* WireName = "wire";
    static constexpr const char* MonsterName = "monster";
    static constexpr const char* BodyAnchorName = "monster-body"; // made by the recipe under "monster"
    static constexpr float SwingDistance = 375.0f; // points from the hero

    void awake() override;
    void destruct() override;
    void startSwingLoop();

    bool swingArmed = false;
    eng::Timeline* getTimeline() const { return timeline.get(); }

private:
    void swingAtLastFrame();

    eng::RefPtr<eng::Node> wagonNode;
    eng::RefPtr<eng::Timeline> timeline;
};

} // namespace kz2
