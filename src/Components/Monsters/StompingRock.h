#pragma once

#include "Actions/Animate.h"
#include "Base/Ref.h"
#include "Core/Component.h"

namespace kz2 {

// A rock monster on a platform. The first time the hero comes within reach it stomps twice,
// blinking between: each landing jolts the world and shakes loose things off the platforms.
class StompingRockMonsterBehavior
    : public ComponentType<StompingRockMonsterBehavior, "StompingRockMonsterBehavior", BehaviorComponent> {
public:
    static constexpr float WakeDistance = 300.0f; // points the hero may be below the rock
    static constexpr float JoltDepth = 20.0f; // points the world drops at a landing
    static constexpr float JoltSeconds = 0.3f;

    void awake() override;
    void destruct() override;
    void handleMessage(Message& message) override;
    void startBlinkAndStomp();
    bool hasStarted() const { return started; }

private:
    void land();

    float stompHeight = 50.0f; // points
    bool started = false;
    eng::RefPtr<eng::Animate> blinkAction;
};

// A rock monster hanging from a platform on a rope. It blinks once when the hero comes near; stomped,
// it is pushed away from the hero, with 75 times its weight for one step, and swings.
class RockAttachedToRope : public ComponentType<RockAttachedToRope, "RockAttachedToRope", BehaviorComponent> {
public:
    static constexpr float BlinkDistance = 200.0f; // points the hero may be below the rock

    void setPhysicComponentId(const ComponentId& id) { physicsComponentId = id; }
    void setScaleWeight(float weight) { scaleWeight = weight; }
    float getPushForce() const { return pushForce; }
    bool hasBlinked() const { return blinked; }

    void awake() override;
    void destruct() override;
    void handleMessage(Message& message) override;
    void startBlink();

private:
    void pushAway();
    void blink() const;

    ComponentId physicsComponentId;
    float pushForce = 0.0f; // newtons, from the first stomp on
    float scaleWeight = 75.0f;
    eng::RefPtr<eng::Animate> blinkAction;
    bool blinked = false;
};

} // namespace kz2
