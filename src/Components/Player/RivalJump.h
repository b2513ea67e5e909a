#pragma once

#include "Core/Component.h"
#include "Core/EntityId.h"
#include "Core/Message.h"
#include "Math/Geometry.h"

namespace eng {
class Node;
}

namespace kz2 {

// A rival has landed: the platform it aimed at and where it stands. The landing is told again each
// frame until the rival jumps on; `again` marks those repeats.
struct MsgAILanded : Payload<MsgAILanded, "MsgAILanded"> {
    EntityId target;
    eng::Vec2 landing;
    bool again = false;

    MsgAILanded(EntityId platform, eng::Vec2 point, bool repeat = false)
        : Payload(Msg_AI_Landed)
        , target(platform)
        , landing(point)
        , again(repeat)
    {
    }
};

// A point for a rival: where to stand (`Msg_AI_Place_At`) or where to land (`Msg_AI_Set_Target`).
struct MsgAIPoint : Payload<MsgAIPoint, "MsgAIPoint"> {
    eng::Vec2 point;

    MsgAIPoint(std::int32_t messageId, eng::Vec2 where)
        : Payload(messageId)
        , point(where)
    {
    }
};

// Whole frames of a jump with speed v (points per frame) under gravity g (points per frame squared)
// until it comes down through a height h above its start; -1 when the jump never rises that high.
int rivalJumpFrames(float v, float g, float h);

// The runner's jump clock: a slow start over the first tenth, even in the middle and a soft arrival
// over the last 15 %. u and the answer are fractions of the jump's length.
float runnerEasedFraction(float u);
// In the jump's last 1/15 s the runner closes in on its landing point by this share of what is left
// each frame. Never more than all of it: the last frame must not carry it past the point.
float runnerClosingFraction(float secondsLeft);

// The rival hero's jump: solves one whole jump from where it stands to the target platform and then
// plays it back frame by frame. The jump states: idle, jumping, landed.
class ZibbetAIJumpBehaviorComponent
    : public ComponentType<ZibbetAIJumpBehaviorComponent, "ZibbetAIJumpBehaviorComponent"> {
public:
    enum class State { Idle = 0, Jumping = 1, Landed = 2, Landing = 3 };

    void init() override;
    void awake() override;
    void handleMessage(Message& message) override;

    // Solves a jump from the current position; whether one exists.
    bool evaluate();
    void tickJump();
    void evaluateState();
    void moveWithOffset(float offset);

    void setTargetEntity(EntityId target, float landingHeight);

    State getState() const { return _state; }
    EntityId getTarget() const { return _target; }
    eng::Vec2 getLandingPoint() const { return _landingPoint; }
    int getJumpFrames() const { return static_cast<int>(_jumpLength); }
    float getJumpSpeed() const { return _jumpSpeed; }

protected:
    static constexpr float HeroLandingHeight = 75.0f; // points above a platform's centre

    virtual float jumpSpeedTo(eng::Vec2 landing) const;
    virtual void afterSolve() { }
    eng::Node* node() const;
    // Where the rival stands when it is placed: on its start platform if it is still its child.
    void placeOnParent(bool detachFirst);
    void jumpNext();
    bool canJump() const;
    float facingTo(float landingX) const;
    // A rival that no scrollable component moves goes with the world only through this one.
    bool scrollsItself() const;

    float _gravity = 0.0f;
    float _elapsed = 0.0f; // seconds
    float _jumpSpeed = 0.0f; // points per frame
    float _jumpLength = 1.0f; // whole frames
    float _landingHeight = 0.0f; // points
    State _state = State::Idle;
    bool _landingTold = false;
    EntityId _target;
    eng::Vec2 _startPoint;
    eng::Vec2 _landingPoint;
};

// Marks an invisible stand-in for a platform that scrolled away under a rival that still needs it.
class AIProxyComponent : public ComponentType<AIProxyComponent, "AIProxyComponent"> {
public:
    void handleMessage(Message& /*message*/) override { }
};

// Plays the rival's landing sound and takes a rival that is off the screen away when a finished run
// falls into the menu.
class ZibbetAIStateComponent : public ComponentType<ZibbetAIStateComponent, "ZibbetAIStateComponent"> {
public:
    void handleMessage(Message& message) override;

    bool jumpSoundEnabled = true;
};

// The basketball runner's jump: the rival hero's with an eased clock, a gentler speed rule and a
// squash on landing; it also stops when told to.
class BasketballRunnerAIJumpBehaviorComponent
    : public ComponentType<BasketballRunnerAIJumpBehaviorComponent, "BasketballRunnerAIJumpBehaviorComponent",
          ZibbetAIJumpBehaviorComponent> {
public:
    void awake() override;
    void handleMessage(Message& message) override;
    void tickJump();

    EntityId getPreviousTarget() const { return _previousTarget; }

protected:
    float jumpSpeedTo(eng::Vec2 landing) const override;
    void afterSolve() override;

private:
    static constexpr float RunnerLandingHeight = 12.0f; // points above a platform's centre

    void land(float secondsLeft);
    void squash(float secondsLeft, float distance);

    float _easedTime = 0.0f; // seconds
    EntityId _previousTarget;
};

} // namespace kz2
