#pragma once

#include "Actions/Animate.h"
#include "Base/Ref.h"
#include "Components/Platforms/DetonatorPlatforms.h"
#include "Math/Geometry.h"
#include "Platform/AudioManager.h"

namespace kz2 {

struct MsgOnCollision;

// The volume of a waiting fuse's hiss: full while the platform at height `platformY` is in the lower
// half of a screen `screenHeight` points tall, silent from 600 points above its middle.
float fuseHissVolume(float platformY, float screenHeight);
// Where the burning spark is on the TNT sprite when it has burnt the share `progress` of its cord.
eng::Vec2 fuseSparkPoint(float progress);

// A platform with a stick of TNT whose fuse hisses while it waits: once the rising hero can reach it
// the fuse burns down and the platform blows up. A shot sets it off at once; the miner's helmet
// touching it puts the fuse out for good.
class FuseExplodingPlatformComponent
    : public ComponentType<FuseExplodingPlatformComponent, "FuseExplodingPlatformComponent",
          DetonatorExplodingPlatformComponent> {
public:
    // Beside the states of the exploding family.
    static constexpr State Triggered = static_cast<State>(3);
    static constexpr State PutOut = static_cast<State>(4);

    static constexpr float BurnSeconds = 1.2f;
    static constexpr float BurnFrames = 72; // reference frames the spark takes along its cord
    static constexpr const char* HissSound = "audio-ogg/platform/miner/pl_fuse_hiss.ogg";
    static constexpr const char* BurnSound = "audio-ogg/platform/miner/pl_fuse.ogg";
    static constexpr const char* PutOutSound = "audio-ogg/platform/miner/pl_fuse_extinguish.ogg";

    void awake() override;
    void destruct() override;
    void handleMessage(Message& message) override;
    void performBehavior();

    void setFuseSprite(eng::Sprite* spark, eng::Animate* animation);
    void playWickAnimation();
    void executeExplosion(float delay);
    float wickProgress() const { return _wickProgress; }

    bool _landed = false; // once the hero has bounced on it, nothing touches it any more
    bool _triggerWhenUnreachable = false;
    float _triggerDistanceBelow = 300; // points above the hero's feet
    float _wickSpeed = 0.007f; // of the cord a reference frame; a lit fuse burns it in 72 frames
    float _wickProgress = 0;
    std::int32_t _hitsToExplode = 1;

protected:
    void light();
    void burnSpark();

private:
    void onContact(const MsgOnCollision& contact);
    void takeShot(EntityId projectile);
    void putOut();
    void startBurning();
    void hideSpark();
    void blastCharge();
    void announceExplosion();
    void finishExplosion();
    void stopSound();

    AudioManager::SoundId _soundId = AudioManager::INVALID_SOUND_ID;
    eng::RefPtr<eng::Sprite> _fuzeSprite; // the cord, on the TNT sprite
    eng::RefPtr<eng::Animate> _sparkAnimation;
};

// The fuse that lights as soon as the hero is inside its box, rising or falling, whether or not it
// can reach the platform.
class TimerFuseExplodingPlatformComponent
    : public ComponentType<TimerFuseExplodingPlatformComponent, "TimerFuseExplodingPlatformComponent",
          FuseExplodingPlatformComponent> {
public:
    TimerFuseExplodingPlatformComponent() { _triggerDistanceBelow = TimedHeight; }

    void performBehavior();

    float _triggerDistanceAcross = TimedSide; // points to either side
};

} // namespace kz2
