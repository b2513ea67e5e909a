#pragma once

#include "Core/Component.h"
#include "Math/Geometry.h"

#include <array>

namespace eng {
class Sprite;
}

namespace kz2 {

// Sound names; one of each table plays, drawn at random.
inline constexpr std::array<const char*, 2> cheesePlatformAudio {
    "platform/pl_cheese_1", "platform/pl_cheese_2"};
inline constexpr std::array<const char*, 3> crumblingPlatformAudio {
    "platform/ot_space_rock_crack_1", "platform/ot_space_rock_crack_2", "platform/ot_space_rock_crack_3"};

// A platform of cheese that gives way under the first landing: everything passes through it at once,
// what stands on it fades, and a moment later it crumbles frame by frame and leaves the scene.
class CheesePlatformBehaviorComponent
    : public ComponentType<CheesePlatformBehaviorComponent, "CheesePlatformBehaviorComponent"> {
public:
    static constexpr float CrumbleDelay = 0.15f; // seconds from the landing
    static constexpr float FrameSeconds = 0.03f;
    static constexpr int CrumbleFrames = 16;
    static constexpr float CrumbleDrop = 42.0f; // points: the crumbling frames are taller

    void handleMessage(Message& message) override;
    bool hasCrumbled() const { return _crumbled; }

private:
    void crumble();

    bool _crumbled = false;
};

// A rock platform that bursts into four falling rocks under a landing, or when a zipline or a loose
// scene object hits it, and leaves the scene at once. In a theme without rock art it stays whole.
class CrumblingPlatformBehaviorComponent
    : public ComponentType<CrumblingPlatformBehaviorComponent, "CrumblingPlatformBehaviorComponent"> {
public:
    static constexpr const char* RockFrameFormat = "crumbling-platform/rock{}.png";
    static constexpr float MaxDrift = 0.6f; // points per frame squared, either way

    void handleMessage(Message& message) override;
    bool hasCrumbled() const { return _crumbled; }

    // Written directly by the floating variant, whose rocks fall slowly.
    float _piecesGravityScale = 1.0f;

private:
    void makePiecesFall();
    static void createFallingPiece(
        eng::Sprite* sprite, eng::Vec2 position, float verticalAcceleration, float spin);

    bool _crumbled = false;
};

} // namespace kz2
