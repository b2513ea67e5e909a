#pragma once

#include "Core/Component.h"

namespace kz2 {

// The fireman's wood platform: the first landing bounces the hero as usual, then the wood crumbles
// to ash and later landings fall through.
class DisappearingWoodPlatformComponent
    : public ComponentType<DisappearingWoodPlatformComponent, "DisappearingWoodPlatformComponent"> {
public:
    static constexpr const char* FrameFormat = "disappearing-wood-platform/wood-{}.png";
    static constexpr const char* FirstFrame = "disappearing-wood-platform/wood-1.png";
    static constexpr const char* AshFrame = "invisible.png";
    static constexpr int CrumbleFrames = 7;
    static constexpr float FrameSeconds = 0.05f; // with the ash frame the crumble takes 0.4 s
    static constexpr const char* CrumbleSound = "audio-ogg/ash-disappearing.ogg";

    void handleMessage(Message& message) override;
    bool hasDisappeared() const { return _disappeared; }

private:
    bool _disappeared = false;
};

// The rear half of the fire-truck ladder: the first landing on it slides it up.
class FiremansBackLadderBehaviorComponent
    : public ComponentType<FiremansBackLadderBehaviorComponent, "FiremansBackLadderBehaviorComponent"> {
public:
    static constexpr float SlideHeight = 250.0f; // points
    static constexpr float SlideSeconds = 0.3f;

    void handleMessage(Message& message) override;
    bool isRaised() const { return _raised; }

private:
    bool _raised = false;
};

} // namespace kz2
