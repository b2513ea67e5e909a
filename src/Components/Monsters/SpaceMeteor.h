#pragma once

#include "Core/Component.h"
#include "Platform/AudioManager.h"

namespace kz2 {

// A meteor that enters from one side high on the screen on a slanted downward line and explodes on
// the first whole platform it touches, leaving a crack in it and shaking the screen.
class SpaceMeteorComponent : public ComponentType<SpaceMeteorComponent, "SpaceMeteorComponent"> {
public:
    static constexpr const char* MeteorNodeName = "meteorNode";
    static constexpr const char* FlightSound = "audio-ogg/monster/ot_meteor_flight.ogg";
    static constexpr const char* HitSound = "audio-ogg/monster/ot_meteor_hit.ogg";
    static constexpr const char* CrackFrameFormat = "meteor/crack-{}.png";
    static constexpr const char* ExplosionFrameFormat = "meteor/explode-{}.png";
    static constexpr int ExplosionFrames = 5;
    static constexpr float ExplosionFrameSeconds = 0.04f;
    static constexpr float Speed = 10.0f; // points per frame
    static constexpr float LeastSlant = 30.0f; // degrees off the vertical
    static constexpr float SlantSpread = 15.0f;
    static constexpr float OffScreen = 50.0f; // points beside the screen where it starts
    static constexpr float LowestStart = 0.6f; // of the visible height
    static constexpr float CrackHalfWidth = 27.0f; // points either side of the platform's middle
    static constexpr float CrackHeight = 18.0f; // points up the platform's node

    void awake() override;
    void handleMessage(Message& message) override;

    bool exploded = false;
    AudioManager::SoundId flightSoundId = AudioManager::INVALID_SOUND_ID;

private:
    void explode(EntityId platform, const char* crackFrame);
    void crack(EntityId platform, const char* crackFrame) const;
    void showExplosion();
};

} // namespace kz2
