#pragma once

#include "Core/Component.h"

#include <array>

namespace eng {
class Node;
}

namespace kz2 {

// Sound names; one plays, drawn at random, when a sand platform gives way.
inline constexpr std::array<const char*, 3> sandyPlatformAudio {
    "platform/pl_quick_sand_bounce_1", "platform/pl_quick_sand_bounce_2", "platform/pl_quick_sand_bounce_3"};

// A short puff of sand on a platform's node under the hero, kept near the platform's middle; it
// leaves the platform when it has played.
void createSandyPuff(eng::Node* parent);

// A platform with a sand top: every landing throws up a puff. Its landing sound comes from elsewhere.
class SandyPlatformBehaviorComponent
    : public ComponentType<SandyPlatformBehaviorComponent, "SandyPlatformBehaviorComponent"> {
public:
    void handleMessage(Message& message) override;
};

// The sand platform that gives way: the first landing sinks into it and everything passes through
// at once; it crumbles frame by frame, lets what stands on it go, and leaves the scene.
class SandyDisapperingPlatformBehaviorComponent
    : public ComponentType<SandyDisapperingPlatformBehaviorComponent,
          "SandyDisapperingPlatformBehaviorComponent"> {
public:
    static constexpr const char* FrameFormat = "platforms/sand-platform-{}.png";
    static constexpr const char* FirstFrame = "platforms/sand-platform-1.png";
    static constexpr int CrumbleFrames = 10;
    static constexpr float FrameSeconds = 0.06f; // the crumble takes 0.6 s
    static constexpr float ReleaseSeconds = 0.25f; // riders go free before the platform goes
    static constexpr float QuietVolume = 0.3f; // under a creature's own jump sounds

    void handleMessage(Message& message) override;
    bool hasCrumbled() const { return _crumbled; }

private:
    void crumble();

    bool _crumbled = false;
};

} // namespace kz2
