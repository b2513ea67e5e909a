/*
 * Holds three independent physics and motion helpers: a torque that rights a tilted body, a
 * pendulum path for a node, and the lifetime of a gear joint. The first two advance by one step
 * per call and carry state between calls, the smoothed target angle and the last offset
 * respectively.
 */
#include "Components/Platforms/SwingMotions.h"

#include "Components/Platforms/ObjectMotion.h"
#include "Core/ComponentPool.h"
#include "Core/Globals.h"
#include "Core/Physics/CollisionSystem.h"
#include "Core/Physics/PhysicsComponent.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kz2 {
namespace {

constexpr float TargetEasing = 0.2f; // of the way toward the mirrored tilt each step
constexpr float StepsPerSecond = 60.0f; // the control law looks one such step ahead
constexpr float Stiffness = 30.0f * 0.3f; // torque per unit of angle error, inertia and step rate
constexpr float Pi = std::numbers::pi_v<float>;
constexpr float Turn = 2.0f * Pi;

float wrapAngle(float angle)
{
    // Brings the angle within half a turn either way, so the correction takes the shorter way
    // round: 3.5 becomes about -2.78.
    while (angle < -Pi) {
        angle += Turn;
    }
    while (angle > Pi) {
        angle -= Turn;
    }
    return angle;
}

// Whether the world still holds the joint: destroying a body takes its joints with it.
bool worldHolds(b2World* world, const b2Joint* joint)
{
    // Only addresses are compared; the joint is not read, as it may already be gone.
    for (const b2Joint* held = world ? world->GetJointList() : nullptr; held; held = held->GetNext()) {
        if (held == joint) {
            return true;
        }
    }
    return false;
}

} // namespace

UprightStep uprightStep(float angle, float spin, float target, float bound, float inertia)
{
    const float tilt = std::clamp(angle, -bound, bound);
    // The target drifts toward the mirror image of the tilt. With angle 0.5, spin 0, target 0 and
    // inertia 1, it becomes -0.1, the error is -0.6 and the torque -324.
    const float eased = target + TargetEasing * (-tilt - target);
    const float ahead = tilt + spin / StepsPerSecond;
    const float error = wrapAngle(eased - ahead);
    return {eased, error * StepsPerSecond * inertia * Stiffness};
}

void RestrictAngleComponent::updateAngle()
{
    const auto* physics = static_cast<const PhysicsComponent*>(_body.resolve());
    b2Body* body = physics ? physics->getBody() : nullptr;
    if (!body) {
        return;
    }
    const UprightStep step = uprightStep(
        body->GetAngle(), body->GetAngularVelocity(), _targetAngle, _maxAngle, body->GetInertia());
    // Kept for the next step even when the body is not dynamic and gets no torque.
    _targetAngle = step.target;
    if (body->GetType() == b2_dynamicBody) {
        body->ApplyTorque(step.torque, true);
    }
}

eng::Vec2 pendulumOffset(float amplitude, float length, float phase)
{
    // Phase 0 is the far end of the swing, not its lowest point.
    const float theta = amplitude * std::cos(phase);
    return {length * std::sin(theta), length - length * std::cos(theta)};
}

void PendulumMotionComponent::awake()
{
    // A zero period would divide by zero; a frequency of 0 holds the phase at 0 instead.
    _angularFrequency = _period != 0.0f ? static_cast<float>(2.0 * std::numbers::pi / _period) : 0.0f;
    _lastOffset = {};
}

void PendulumMotionComponent::oscillate()
{
    eng::Node* node = entityNode(_owner);
    if (!node) {
        return;
    }
    const eng::Vec2 offset = pendulumOffset(_initialAngle, _length, _angularFrequency * _time);
    // Only the change since the last step is added, so movement that others give the node is
    // preserved.
    node->setPosition(node->getPosition() + offset - _lastOffset);
    _time += CoreTime::fpsFactor;
    _lastOffset = offset;
}

void GearJointComponent::awake()
{
    const b2GearJointDef& def = _jointDef;
    // Nothing is created until both joints and both bodies are set, and an existing joint is not
    // replaced.
    if (!_joint && def.joint1 && def.joint2 && def.bodyA && def.bodyB) {
        _joint = box2d::createJoint(def);
    }
}

void GearJointComponent::destruct()
{
    if (worldHolds(getActivePhysicsWorld(), _joint)) {
        box2d::destroyJoint(_joint);
    }
    _joint = nullptr;
}

} // namespace kz2
