#pragma once

#include "Core/Component.h"
#include "Platform/AudioManager.h"

namespace kz2 {

// Carries the hero once, then fades away and lets everything through.
class DisappearingPlatformComponent
    : public ComponentType<DisappearingPlatformComponent, "DisappearingPlatformComponent"> {
public:
    static constexpr const char* VanishSound = "audio-ogg/platform/pl_dissappearing_platform.ogg";

    void handleMessage(Message& message) override;
    bool hasVanished() const { return _vanished; }

private:
    bool _vanished = false;
};

// One link of a chain of platforms that appear one at a time: hidden and pass-through until revealed,
// then blinking and solid until landed on, when it fades and reveals the next hidden one above it.
class InvisiblePlatformComponent
    : public ComponentType<InvisiblePlatformComponent, "InvisiblePlatformComponent"> {
public:
    static constexpr const char* AppearSound = "audio-ogg/platform/pl_blinking_appear.ogg";
    static constexpr const char* BlinkSound = "audio-ogg/platform/pl_blinking_loop.ogg";

    void awake() override;
    void handleMessage(Message& message) override;
    void destruct() override;
    void makeRevealOnAwake() { _revealOnAwake = true; }
    void revealPlatform(bool withSound);

    float _vanishDuration = 0.05f; // seconds: half of it blinking on, half fading out; written by recipes

private:
    void vanish();
    void fadeOut();
    void revealNextAbove() const;

    bool _revealOnAwake = false;
    AudioManager::SoundId _blinkSoundId = AudioManager::INVALID_SOUND_ID;
};

} // namespace kz2
