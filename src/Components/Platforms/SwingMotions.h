#pragma once

#include "Core/Component.h"
#include "Math/Geometry.h"

#include <box2d/box2d.h>

namespace kz2 {

// The torque that drives a body back toward upright, in newton metres, and the smoothed target angle
// that the step leaves, from the body's angle and spin (radians, radians a second), the previous
// target, the bound of the tilt that counts and the body's inertia about its origin.
struct UprightStep {
    float target;
    float torque;
};
UprightStep uprightStep(float angle, float spin, float target, float bound, float inertia);

// Keeps a dynamic body near upright: it may tip and rock, but a torque pulls it back, damped by its
// spin and growing no further once the tilt passes the bound.
class RestrictAngleComponent : public ComponentType<RestrictAngleComponent, "RestrictAngleComponent"> {
public:
    static constexpr float DefaultBound = 0.7853982f; // radians

    void setAngle(float bound) { _maxAngle = bound; }
    // The physics component whose body is kept upright.
    void setBody(const ComponentId& physics) { _body = physics; }
    void updateAngle();
    float targetAngle() const { return _targetAngle; }

private:
    float _targetAngle = 0.0f;
    float _maxAngle = DefaultBound;
    ComponentId _body;
};

// The bob's offset from the lowest point of its arc, in points, upward positive, for a swing of
// `amplitude` radians on a string of `length` points at phase `phase` radians.
eng::Vec2 pendulumOffset(float amplitude, float length, float phase);

// Swings the entity's node like a pendulum bob about the lowest point of its arc, where it stands
// when it enters the scene.
class PendulumMotionComponent : public ComponentType<PendulumMotionComponent, "PendulumMotionComponent"> {
public:
    void setPeriod(float frames) { _period = frames; }
    void setLength(float points) { _length = points; }
    void setInitialAngle(float radians) { _initialAngle = radians; }
    void awake() override;
    void oscillate();

private:
    float _period = 0.0f;
    float _length = 0.0f;
    float _initialAngle = 0.0f;
    float _time = 0.0f; // frames
    float _angularFrequency = 0.0f; // radians a frame
    eng::Vec2 _lastOffset;
};

// Owns a gear joint that couples two joints of the world, from the entity's awake to its release.
class GearJointComponent : public ComponentType<GearJointComponent, "GearJointComponent"> {
public:
    void setJointDef(const b2GearJointDef& definition) { _jointDef = definition; }
    void awake() override;
    void destruct() override;
    b2Joint* getJoint() const { return _joint; }

private:
    b2Joint* _joint = nullptr;
    b2GearJointDef _jointDef;
};

} // namespace kz2
