#pragma once

#include "Core/Component.h"

#include <string>

namespace kz2 {

// The common stomp: a stomped monster plays the bounce sound, turns harmless and sinks, fast at first
// and slower each frame, and turns harmful again once the push is spent.
class HeadBounceBehaviorComponent
    : public ComponentType<HeadBounceBehaviorComponent, "HeadBounceBehaviorComponent", BehaviorComponent> {
public:
    static constexpr const char* BounceSound = "audio-ogg/monster-bounce.ogg";

    void handleMessage(Message& message) override;
    void performBehavior();
    bool isBouncing() const { return bounceSpeed > 0; }

private:
    float bounceSpeed = 0.0f; // half-scale points per reference frame, downward
};

// A stomp that hurts: every stomp plays the bounce sound and takes one health point off the monster.
class DieWithBounceOnHeadComponent
    : public ComponentType<DieWithBounceOnHeadComponent, "DieWithBounceOnHeadComponent"> {
public:
    void handleMessage(Message& message) override;
};

// A small monster that scares the hero who runs into it from the side or below: a short shake of the
// game scene's camera and a buzz.
class MonsterScareComponent : public ComponentType<MonsterScareComponent, "MonsterScareComponent"> {
public:
    void setAudioName(std::string path) { audioName = std::move(path); }
    void handleMessage(Message& message) override;
    bool isScaringNow() const { return isScaring; }

private:
    void scare();
    void endScare();

    bool isScaring = false;
    std::string audioName; // the full path of the buzz, played as it stands
};

} // namespace kz2
