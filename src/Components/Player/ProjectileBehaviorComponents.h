#pragma once

#include "Base/Ref.h"
#include "Core/Component.h"
#include "Core/ComponentPool.h"
#include "Core/EntityId.h"
#include "Math/Geometry.h"
#include "Scene/Node.h"

#include <cstdint>

namespace kz2 {

class PhysicsComponent;

// Moves its entity by a fixed vector, points per reference frame (1/60 s).
class ConstantTrajectoryProjectileBehaviorComponent
    : public ComponentType<ConstantTrajectoryProjectileBehaviorComponent,
          "ConstantTrajectoryProjectileBehaviorComponent", BehaviorComponent> {
public:
    void setTrajectory(eng::Vec2 trajectory) { _trajectory = trajectory; }
    eng::Vec2 getTrajectory() const { return _trajectory; }
    void performBehavior();

private:
    eng::Vec2 _trajectory;
};

// One frame of a thrown object, integrated at half scale: where the node goes and its new
// vertical speed. The position step uses the speed from before this frame's gravity.
struct ThrowStep {
    eng::Vec2 position;
    float velocityY = 0.0f;
};
ThrowStep integrateThrow(eng::Vec2 position, float velocityX, float velocityY, float gravity, float frames);

// Moves its entity along a parabola with a capped fall speed. The thrower writes the fields right
// after the recipe has made the projectile.
class AppliedGravityProjectileBehaviorComponent
    : public ComponentType<AppliedGravityProjectileBehaviorComponent,
          "AppliedGravityProjectileBehaviorComponent", BehaviorComponent> {
public:
    static constexpr float DefaultGravity = 0.34f; // half-scale points per reference frame squared

    void performBehavior();

    float velocityX = 0.0f; // the node moves 4 x this many points per reference frame
    float velocityY = 0.0f; // the same unit, upward positive
    float gravity = DefaultGravity;
};

// Looks after a thrown basketball whose flight the physics engine computes: it cannot hit a hoop's
// solid parts until it starts to fall, the hoop takes further mask bits off it as it drops through,
// and the forward that threw it hears when it is gone.
class BasketballProjectileBehaviorComponent
    : public ComponentType<BasketballProjectileBehaviorComponent, "BasketballProjectileBehaviorComponent",
          BehaviorComponent> {
public:
    static constexpr std::uint16_t HoopMaskBit = 0x40;

    void awake() override;
    void destruct() override;
    void handleMessage(Message& message) override;
    void performBehavior();

    ComponentId physicsComponentId; // written by the recipe
    EntityId thrower; // told when the ball goes; invalid for the hero's balls
    bool isMaskPending() const { return _maskPending; }

private:
    PhysicsComponent* physics() const;

    bool _maskPending = true;
    eng::RefPtr<eng::Node> _rootNode;
};

} // namespace kz2
