#pragma once

#include "Base/Ref.h"
#include "Core/Component.h"
#include "Core/EntityId.h"
#include "Scene/Node.h"
#include "Timeline/Timeline.h"

#include <cstdint>

namespace kz2 {

enum class BeaverKnockState : std::int32_t { NotStarted = 0, Walking = 2, Waiting = 3 };
enum class BeaverDropState : std::int32_t { Idle = 0, WalkingAndDropping = 1 };

// Both beavers walk along their platform while their walk clips play, at the same pace.
inline constexpr float BeaverWalkSpeed = 1.1f; // points per 1/60-second frame

// +1 walks right; the right-to-left recipes pass 1, which walks left.
float beaverWalkingDirection(int direction);

// A beaver of the woodland that walks onto the platform ahead, hops on and knocks the one it left
// down with its tail, then looks for the next; while none is ahead it idles and looks again after
// every idle pass. It is a child entity of the platform it stands on, its node under that
// platform's sprite.
class BeaverKnockPlatformBehaviorComponent
    : public ComponentType<BeaverKnockPlatformBehaviorComponent, "BeaverKnockPlatformBehaviorComponent"> {
public:
    using State = BeaverKnockState;

    static constexpr const char* SceneName = "beaverknocktail";
    static constexpr const char* SlapSound = "audio-ogg/platform-slap.ogg";
    static constexpr float StepAhead = 120.0f; // points from its platform's centre to the next one's
    static constexpr float AheadTolerance = 10.0f; // points either way on both axes

    // Before awake() only.
    void setWalkingDirection(int direction) { _walkingDirection = beaverWalkingDirection(direction); }
    void awake() override;
    void destruct() override;
    void performBehavior();
    void evaluateNextAction();
    void executeKnockAction();

    State getState() const { return _state; }
    float getWalkingDirection() const { return _walkingDirection; }
    EntityId getPlatform() const { return _platform; }
    EntityId getTargetPlatform() const { return _targetPlatform; }

private:
    EntityId findPlatformAhead() const;
    void hopOnto(EntityId target);
    void playThen(const char* clip, void (BeaverKnockPlatformBehaviorComponent::*then)());

    State _state = State::NotStarted;
    float _walkingDirection = 1.0f;
    EntityId _targetPlatform;
    EntityId _platform;
    eng::RefPtr<eng::Node> _node;
    eng::RefPtr<eng::Timeline> _timeline;
};

// A beaver that walks along carrying a plank and drops it where its scene says: a chainsaw platform
// appears there and the carried plank is hidden. It then idles for good, and from then on its
// plank's body knocks out whoever touches it.
class BeaverDropPlatformBehaviorComponent
    : public ComponentType<BeaverDropPlatformBehaviorComponent, "BeaverDropPlatformBehaviorComponent"> {
public:
    using State = BeaverDropState;

    static constexpr const char* SceneName = "beaverknock";
    static constexpr const char* DropEvent = "platform_down";
    static constexpr const char* DropNode = "platformNode";
    static constexpr const char* CarriedNode = "platformplaceholder";

    void setWalkingDirection(int direction) { _walkingDirection = beaverWalkingDirection(direction); }
    void awake() override;
    void destruct() override;
    void handleMessage(Message& message) override;
    void performBehavior();
    void evaluateNextAction();
    void onFrameEvent(const eng::FrameEvent& event, eng::Node* node);

    State getState() const { return _state; }
    float getWalkingDirection() const { return _walkingDirection; }

private:
    void settle();
    void dropPlatform();

    State _state = State::Idle;
    float _walkingDirection = 1.0f;
    eng::RefPtr<eng::Node> _node;
    eng::RefPtr<eng::Timeline> _timeline;
};

static_assert(BeaverKnockPlatformBehaviorComponent::TypeId == 0xb381cf17u);
static_assert(BeaverDropPlatformBehaviorComponent::TypeId == 0xf1e768c4u);

} // namespace kz2
