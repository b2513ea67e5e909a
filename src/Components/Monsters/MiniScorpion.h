#pragma once

#include "Base/Ref.h"
#include "Core/Component.h"
#include "Platform/AudioManager.h"
#include "Timeline/Timeline.h"

namespace kz2 {

// The small scorpion on a sand platform: it walks once across the platform towards the middle of the
// screen, then idles. Touching it only scares the hero; a landing crushes it for good.
class MiniScorpionComponent : public ComponentType<MiniScorpionComponent, "MiniScorpionComponent"> {
public:
    static constexpr const char* SceneName = "mini-scorpion";
    static constexpr const char* CrushSound = "audio-ogg/platform-break.ogg";
    static constexpr float WalkSeconds = 4.5f;
    static constexpr float WalkDistance = 40.0f; // points
    static constexpr float StandCentre = 65.0f; // points along the platform, between both starts
    static constexpr float StartFromCentre = 20.0f;
    static constexpr float StandHeight = 30.0f; // points above the platform's origin
    static constexpr float PickSide = 0.1f; // a direction smaller than this lets the scorpion choose
    static constexpr int CrushClips = 4;

    void awake() override;
    void destruct() override;
    void handleMessage(Message& message) override;

    // The way a designed scene sends it: -1 left, +1 right; near 0 lets it pick at awake.
    void setDirection(float value) { direction = value; }
    void startWalkingSound() { }
    void stopWalkingSound();

    float direction = 0.0f;
    float walkingVolume = 0.6f;
    bool crushed = false;

private:
    void walk();
    void crush();
    void placeBody();

    eng::RefPtr<eng::Timeline> timeline;
    AudioManager::SoundId walkingSoundId = AudioManager::INVALID_SOUND_ID;
};

} // namespace kz2
