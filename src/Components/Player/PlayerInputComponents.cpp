/*
 * Turns the device's tilt into the hero's sideways movement. modifyPositionFromInput filters the
 * tilt, steps the hero, wraps it at the screen edges, updates its direction and, after a wrap,
 * takes the physics bodies along. The arithmetic runs in half-scale points, so the node's x is
 * halved on the way in and doubled on the way out. HorizontalForceComponent adds its push in the
 * node's own points and leaves wrapping to the next tilt step.
 */
#include "Components/Player/PlayerInputComponents.h"

#include "Core/ComponentPool.h"
#include "Core/Entity.h"
#include "Core/Globals.h"
#include "Core/Physics/CollisionSystem.h"
#include "Core/Physics/PhysicsComponent.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "Scene/Director.h"
#include "Scene/Node.h"

#include <cmath>

namespace kz2 {
namespace {

constexpr double TiltTimeConstant = 0.0428572; // seconds of the tilt's low-pass filter
constexpr double TiltToHalfPoints = 21.3; // half-scale points per reference frame at full tilt
constexpr float ReferenceFrameSeconds = 1.0f / 60.0f;
constexpr float DirectionDeadZone = 3.0f; // half-scale points the hero must move to turn round

// This is the whole visible width in half-scale points: 640 design points give 320.
float visibleHalfWidth()
{
    return eng::Director::getInstance()->getVisibleSize().width * 0.5f;
}

} // namespace

// At 1/60 s, k is about 0.72, so a tilt that jumps from 0 to 1 gives a filtered tilt of 0.28 and a
// step of 21.3 * 0.28, about 6. A frame time of zero or less counts as one reference frame.
TiltStep filterTilt(double filteredTilt, double tilt, float averageDeltaTime)
{
    const double dt = averageDeltaTime > 0.0f ? averageDeltaTime : ReferenceFrameSeconds;
    const double k = TiltTimeConstant / (dt + TiltTimeConstant);
    const double frames = dt / ReferenceFrameSeconds;
    TiltStep step;
    step.filteredTilt = filteredTilt * k + (1.0 - k) * tilt;
    step.dx = static_cast<float>(TiltToHalfPoints * step.filteredTilt * frames);
    return step;
}

// With a width of 320, an x of 325 becomes 5 with a switch of -320, and -5 becomes 315 with +320.
// At most one width is added or taken off, so a step must stay shorter than that.
WrapResult wrapAcrossScreen(float x, float halfWidth)
{
    if (x > halfWidth) {
        return {x - halfWidth, -static_cast<int>(halfWidth)};
    }
    if (x < 0.0f) {
        return {x + halfWidth, static_cast<int>(halfWidth)};
    }
    return {x, 0};
}

void PlayerAccelerometerInputComponent::modifyPositionFromInput()
{
    if (!Entity::getBoolProperty(_owner, Key::PlayerCanMove)) {
        return;
    }
    Transform* transform = Entity::getTransform(_owner);
    eng::Node* node = transform ? transform->getNode() : nullptr;
    if (!node) {
        return;
    }
    const eng::Vec2 position = node->getPosition();
    const TiltStep step = filterTilt(_filteredTilt, CoreAccel::accelX, CoreTime::averageDeltaTime);
    _filteredTilt = step.filteredTilt;
    Entity::setIntegerProperty(_owner, Key::XOffset, static_cast<std::int32_t>(std::trunc(step.dx)));

    const WrapResult wrapped = wrapAcrossScreen(position.x * 0.5f + step.dx, visibleHalfWidth());
    Entity::setIntegerProperty(_owner, Key::SideSwitchDistance, wrapped.sideSwitch);
    // The reference moves only when the direction is set: after a move right to 104, the hero must
    // get below 101 to count as moving left, so small wobbles do not turn it.
    if (std::fabs(_directionReferenceX - wrapped.x) > DirectionDeadZone) {
        Entity::setIntegerProperty(_owner, Key::MovingDirection, wrapped.x > _directionReferenceX ? 1 : -1);
        _directionReferenceX = wrapped.x;
    }
    node->setPosition(2.0f * wrapped.x, position.y);
    if (wrapped.sideSwitch != 0) {
        // The jump across the screen read as a turn above; it is none.
        Entity::setIntegerProperty(
            _owner, Key::MovingDirection, -Entity::getIntegerProperty(_owner, Key::MovingDirection));
        moveBodiesAfterWrap();
    }
}

void PlayerAccelerometerInputComponent::moveBodiesAfterWrap()
{
    // The next precise sweep starts at the new place, so the wrap itself touches nothing.
    for (Component* component : Entity::getComponents(_owner, PhysicsComponent::TypeId)) {
        auto* physics = static_cast<PhysicsComponent*>(component);
        b2Body* body = physics->getBody();
        const eng::Node* node = physics->getEffectiveNode();
        if (!body || !node) {
            continue;
        }
        // The node has already been moved, so this reads the place after the wrap. The body keeps
        // its angle.
        const eng::Vec2 world = node->convertToWorldSpaceAR({});
        body->SetTransform({world.x / PointsPerMetre, world.y / PointsPerMetre}, body->GetAngle());
        physics->preserveTransform();
    }
}

void HorizontalForceComponent::applyAdditionalHorizontalForce()
{
    if (!Entity::getBoolProperty(_owner, Key::PlayerCanMove)) {
        return;
    }
    Transform* transform = Entity::getTransform(_owner);
    if (eng::Node* node = transform ? transform->getNode() : nullptr) {
        node->setPositionX(
            node->getPositionX() + CoreTime::fpsFactor * Entity::getFloatProperty(_owner, Key::HorzForce));
    }
}

} // namespace kz2
