#pragma once

#include "Core/Component.h"
#include "Math/Geometry.h"

namespace kz2 {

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

} // namespace kz2
