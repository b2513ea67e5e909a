#pragma once

#include "Base/Ref.h"
#include "Core/Component.h"
#include "Core/EntityId.h"
#include "Math/Geometry.h"
#include "Scene/Node.h"

namespace kz2 {

struct MsgOnCollision;

// The classic world's UFO. It hovers on a slow figure with a flickering beam below it; the beam
// abducts the hero, pulling the hero's figure up into the saucer while it shrinks, and the run is
// lost. A shot during the abduction frees the hero and disarms the UFO for good; a stomp pushes it
// down for a while, during which it catches nobody.
class UfoBehaviorComponent
    : public ComponentType<UfoBehaviorComponent, "UfoBehaviorComponent", BehaviorComponent> {
public:
    static constexpr float PullFrames = 40.0f; // reference frames from the catch to the saucer
    static constexpr float AbductionDepth = 32.0f; // points above the UFO's node where the hero ends

    void awake() override;
    void destruct() override;
    void handleMessage(Message& message) override;
    void performBehavior();

    bool isAbductingNow() const { return isAbducting; }
    bool isDisarmed() const { return isShotDown; }
    bool isSinking() const { return bounceSpeed > 0; }

private:
    bool canCapture(const MsgOnCollision& collision) const;
    void capture(EntityId hero);
    void takeShot(EntityId other);
    void pull();
    void sink();
    void hover();
    // Gives the hero back its figure, its place in its own layer and its control.
    void releaseHero();

    bool isAbducting = false;
    bool isShotDown = false;
    bool caughtReported = false;
    EntityId capturedEntity;
    eng::RefPtr<eng::Node> capturedNode;
    eng::RefPtr<eng::Node> capturedNodeParent;
    eng::Vec2 wobblePhase; // reference frames
    eng::Vec2 wobbleOffset; // half-scale points
    float bounceSpeed = 0.0f; // half-scale points per reference frame, downward
    eng::Vec2 capturedScale {1.0f, 1.0f};
    float pullStepsLeft = 0.0f; // reference frames
    eng::Vec2 pullStep; // points per reference frame of the pull
    eng::RefPtr<eng::Node> beamNode;
};

} // namespace kz2
