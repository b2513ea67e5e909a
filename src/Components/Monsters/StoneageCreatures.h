#pragma once

#include "Base/Ref.h"
#include "Core/Component.h"
#include "Math/Geometry.h"
#include "Platform/AudioManager.h"
#include "Timeline/Timeline.h"

#include <array>
#include <cstdint>

namespace kz2 {

// The T-rex's two stomp sounds, by name; they take turns.
inline constexpr std::array<const char*, 2> trexAudio {
    "monster/mo_dino_trex_stomp_1_v4", "monster/mo_dino_trex_stomp_2_v4"};

// The cave creatures are driven by their editor timelines; each runs its own copy on the creature's
// named node. The instances are pooled, so each creature hands its node back as drawn.

// A T-rex stamping in a loop: every stomp of a leg shakes both screen cameras (unless the run has
// ended or the T-rex stands free) and plays the next stomp sound.
class TRexShakeComponent : public ComponentType<TRexShakeComponent, "TRexShakeComponent"> {
public:
    static constexpr const char* SceneName = "trex";
    static constexpr eng::Vec2 WakeOffset {65.0f, 30.0f}; // points from where the recipe placed it
    static constexpr float TimeSpeed = 0.95f;

    void awake() override;
    void destruct() override;
    void handleMessage(Message& message) override;

    bool shakesScreen = true; // also moves the T-rex by the wake offset
    std::int32_t stompSoundIndex = 0;
    eng::Timeline* getTimeline() const { return timeline.get(); }

private:
    void onFrameEvent(const eng::FrameEvent& event, eng::Node* node);
    void onLastFrame();

    eng::RefPtr<eng::Timeline> timeline;
    eng::RefPtr<eng::Node> node;
    eng::Vec2 placedAt;
};

// A triceratops that walks once toward the screen's middle with a walking loop, then stands idle.
class TriceratopWalkComponent : public ComponentType<TriceratopWalkComponent, "TriceratopWalkComponent"> {
public:
    static constexpr const char* SceneName = "triceratops";
    static constexpr const char* NodeName = "triceratop";
    static constexpr const char* WalkLoop = "audio-ogg/monster/mo_dino_triceratops_walk_loop.ogg";
    static constexpr float WalkSeconds = 2.5f;
    static constexpr float WalkDistance = 55.0f; // points
    static constexpr float DefaultWalkVolume = 0.6f;

    void awake() override;
    void destruct() override;
    void handleMessage(Message& message) override;

    void startWalkingSound();
    void stopWalkingSound();

    AudioManager::SoundId walkSoundId = AudioManager::INVALID_SOUND_ID;
    float walkVolume = DefaultWalkVolume;
    bool isWalking = false;
    eng::Timeline* getTimeline() const { return timeline.get(); }

private:
    void play(const char* clip, bool loop) const;
    void beginWalk();
    void endWalk();

    eng::RefPtr<eng::Timeline> timeline;
    eng::RefPtr<eng::Node> node;
    eng::Vec2 placedAt;
};

// A turtle ducking into its shell and coming out again in a loop, a sound at the end of each.
class TurtleWakeComponent : public ComponentType<TurtleWakeComponent, "TurtleWakeComponent"> {
public:
    static constexpr const char* SceneName = "turtle";
    static constexpr const char* DownSound = "audio-ogg/monster/mo_dino_turtle_down_v2.ogg";
    static constexpr const char* UpSound = "audio-ogg/monster/mo_dino_turtle_up_v2.ogg";
    static constexpr eng::Vec2 WakeOffset {60.0f, 30.0f}; // points

    void awake() override;
    void destruct() override;
    eng::Timeline* getTimeline() const { return timeline.get(); }

private:
    eng::RefPtr<eng::Timeline> timeline;
    eng::RefPtr<eng::Node> node;
    eng::Vec2 placedAt;
};

// A heavy rolling boulder: it knocks out a hero it falls on fast, rolls away from a triceratops that
// touches it, and grinds once each time something starts touching it.
class StoneWheelComponent : public ComponentType<StoneWheelComponent, "StoneWheelComponent"> {
public:
    static constexpr const char* TouchSound = "audio-ogg/stone-wheel.ogg";
    static constexpr float KnockOutFallSpeed = -15.0f; // metres per second, downward
    static constexpr float PushSpin = 5.0f; // angular impulse a triceratops gives each frame it touches

    void handleMessage(Message& message) override;

    ComponentId physicsComponent; // the wheel's rolling body
    std::vector<EntityId> contacts; // what touches the wheel now
};

} // namespace kz2
