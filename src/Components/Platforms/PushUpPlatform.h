#pragma once

#include "Core/Component.h"

namespace kz2 {

// The hero's jump speed on a charged landing, from the share of the charge still left.
float chargedJumpOffset(float normalJump, float chargeLeft, float multiplier);

// An orange platform that the hero charges by jumping up through it. A landing while charged bounces
// the hero up to half again as fast, less as the charge fades; every landing dips the platform.
class PushUpPlatformBehaviorComponent
    : public ComponentType<PushUpPlatformBehaviorComponent, "PushUpPlatformBehaviorComponent"> {
public:
    void awake() override;
    void handleMessage(Message& message) override;
    void updateTimer(float dt);
    bool isCharged() const { return _charged; }

private:
    void charge();
    void endCharge() { _charged = false; }
    void land();

    bool _landed = false;
    bool _charged = false;
    EntityId _platformEntity;
    float _chargeTimer = 0; // seconds of charge left; may end slightly below 0
    float _jumpMultiplier = 1.5f; // of a normal bounce's speed, at a full charge
    float _chargeDuration = 1.5f; // seconds
};

} // namespace kz2
