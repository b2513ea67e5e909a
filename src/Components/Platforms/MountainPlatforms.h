#pragma once

#include "Core/Component.h"

namespace kz2 {

// A platform that loses the loose things lying on it: at each landing on it, and at each quake,
// every child that can fall drops with the set chance and leaves the platform where it stands.
class MakeChildrenFallOnContactComponent
    : public ComponentType<MakeChildrenFallOnContactComponent, "MakeChildrenFallOnContactComponent"> {
public:
    void setFallProbability(float chance) { _fallProbability = chance; }
    float getFallProbability() const { return _fallProbability; }
    void handleMessage(Message& message) override;

private:
    void shakeOff() const;

    float _fallProbability = 1.0f; // from 0 to 1, at one trigger
};

// A mountain platform that shows itself crumbling at its first landing and then holds as before.
class CrumblePlatformBehaviorComponent
    : public ComponentType<CrumblePlatformBehaviorComponent, "CrumblePlatformBehaviorComponent"> {
public:
    static constexpr const char* FrameFormat = "platforms/crumble-{}.png";
    static constexpr int Frames = 3;
    static constexpr float FrameSeconds = 0.166f;

    void handleMessage(Message& message) override;
    bool hasCrumbled() const { return _crumbled; }

private:
    bool _crumbled = false;
};

} // namespace kz2
