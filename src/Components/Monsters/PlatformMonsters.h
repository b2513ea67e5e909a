#pragma once

#include "Base/Ref.h"
#include "Core/Component.h"
#include "Math/Geometry.h"
#include "Platform/AudioManager.h"
#include "Timeline/Timeline.h"

#include <cstdint>

namespace kz2 {

// The two space monsters that take platforms away: each works only on platforms whose
// `isMonsterDestroyablePlatform` is set. Both are driven by chains of actions on their root node whose
// calls find the component again by id; they search for a target only at the end of an idle pass.

// An alien at its console: it idles, turns its gun to a destroyable platform (never the one it shot at
// last) and fires a laser shot down the gun's line, then idles again.
class SpacePlatformDestroyingMonsterComponent : public ComponentType<SpacePlatformDestroyingMonsterComponent,
                                                    "SpacePlatformDestroyingMonsterComponent"> {
public:
    enum class State : std::int32_t { None = 0, Aim = 2, Fire = 3 };

    static constexpr const char* SceneName = "spaceplatformdestroyingmonster";
    static constexpr const char* GunNodeName = "gun";
    static constexpr const char* EyeNodeName = "EyeRotationReferenceNode";
    static constexpr const char* IdleClip = "idle";
    static constexpr const char* ShootClip = "shoot";
    static constexpr const char* ComputerLoop = "audio-ogg/monster/mo_pink_alien_computer_loop.ogg";
    static constexpr const char* KeyboardLoop = "audio-ogg/monster/mo_pink_alien_keyboard_loop.ogg";
    static constexpr const char* ShotSound = "audio-ogg/monster/mo_pink_alien_shot.ogg";
    static constexpr float TurnSeconds = 0.4f;
    static constexpr float EyeLimit = 60.0f; // degrees either way
    static constexpr float MuzzleDistance = 33.0f; // points from the gun along its line
    static constexpr float ShotSpeed = 14.0f; // points per frame

    void awake() override;
    void destruct() override;
    void handleMessage(Message& message) override;

    void startAudioEffects();
    void stopAudioEffects();
    void playIdleAnimationForDelay();
    void playIdleAnimation();
    void evaluateState();

    State state = State::None;
    float idleDelay = 0.75f; // seconds of idling before each aim; a scene may set it
    EntityId lastTargetId;
    float computerLoopVolume = 0.7f;
    float keyboardLoopVolume = 0.15f;
    AudioManager::SoundId computerLoopSoundId = AudioManager::INVALID_SOUND_ID;
    AudioManager::SoundId keyboardLoopSoundId = AudioManager::INVALID_SOUND_ID;

private:
    void endDelayedIdle();
    void endIdle();
    void aim();
    void fire();

    eng::RefPtr<eng::Node> rootNode;
    eng::RefPtr<eng::Node> eyeNode;
    eng::RefPtr<eng::Node> gunNode;
    eng::RefPtr<eng::Timeline> timeline;
};

// A monster that glides to the nearest destroyable platform above it from its own designed scene,
// below the top margin of the screen, eats it when its eating clip says so, and looks again.
class SpacePlatformEatingMonsterComponent
    : public ComponentType<SpacePlatformEatingMonsterComponent, "SpacePlatformEatingMonsterComponent"> {
public:
    enum class State : std::int32_t { None = 0, Search = 1, Approach = 2, EatRequested = 3, Eating = 4 };

    static constexpr const char* SceneName = "platformeatingmonster";
    static constexpr const char* IdleClip = "idle";
    static constexpr const char* EatClip = "consumeplatform";
    static constexpr const char* ConsumedEvent = "platform_consumed";
    static constexpr const char* Loop = "audio-ogg/monster/mo_platform_eating_loop.ogg";
    static constexpr const char* EatSound = "audio-ogg/monster/mo_platform_eating_eating.ogg";
    static constexpr float GlideSeconds = 0.4f;
    static constexpr float BiteHeight = 6.35f; // points above the platform's middle

    void awake() override;
    void destruct() override;

    void onFrameEvent(const eng::FrameEvent& event, eng::Node* node);
    void playIdleAnimation();
    void evaluateState();

    State state = State::None;
    EntityId lastTargetId;
    float topMarginPercent = 5.0f; // of the visible height, where no platform is chosen; a scene may set it
    float heightLimit = 0.0f; // points; worked out at awake
    AudioManager::SoundId loopSoundId = AudioManager::INVALID_SOUND_ID;

private:
    void search();
    void arrived();
    void eaten();

    eng::RefPtr<eng::Node> rootNode;
    eng::RefPtr<eng::Timeline> timeline;
};

// The aim of a gun at g for a target at t: the angle in degrees between the line to the target and
// the vertical, 0 to 90, negative for a target to the right. A target level with the gun is 90 degrees
// off the vertical; one on the gun itself needs no turn.
float platformMonsterAimAngle(eng::Vec2 gun, eng::Vec2 target);

// The vector turned counter-clockwise by `degrees`.
eng::Vec2 turnedBy(eng::Vec2 vector, float degrees);

} // namespace kz2
