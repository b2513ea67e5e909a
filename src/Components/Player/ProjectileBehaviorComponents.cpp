/*
 * Moves thrown objects a step per update, in one of three ways. A constant trajectory adds a fixed
 * vector, an applied-gravity throw runs integrateThrow and keeps the speed it returns for the next
 * update, and a basketball leaves its motion to the physics body and changes only its collision
 * mask. That mask loses the hoop bit on awake and regains it when the body is first seen moving
 * downward.
 */
#include "Components/Player/ProjectileBehaviorComponents.h"

#include "Core/CommonPayloads.h"
#include "Core/ComponentPool.h"
#include "Core/Entity.h"
#include "Core/Globals.h"
#include "Core/NotificationCenter.h"
#include "Core/Physics/PhysicsComponent.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "EngineExt/NodeHelpers.h"
#include "Scene/Node.h"

#include <box2d/box2d.h>

#include <algorithm>

namespace kz2 {
namespace {

constexpr float SlowestThrowFall = -6.0f; // half-scale points per reference frame

eng::Node* nodeOf(EntityId entity)
{
    Transform* transform = Entity::getTransform(entity);
    return transform ? transform->getNode() : nullptr;
}

} // namespace

void ConstantTrajectoryProjectileBehaviorComponent::performBehavior()
{
    if (eng::Node* node = nodeOf(_owner)) {
        node->setPosition(node->getPosition() + _trajectory * CoreTime::fpsFactor);
    }
}

// With frames at 1 the gravity term in halfY is zero, so y = 100 with velocityY = 5 and gravity =
// 0.34 goes to 2 x (50 + 10) = 120, and the returned speed is 4.66. The floor applies only to that
// returned speed.
ThrowStep integrateThrow(eng::Vec2 position, float velocityX, float velocityY, float gravity, float frames)
{
    const float halfX = position.x * 0.5f + 2.0f * velocityX * frames;
    const float halfY
        = position.y * 0.5f + 2.0f * velocityY * frames - 0.5f * frames * (frames - 1.0f) * gravity;
    return {{2.0f * halfX, 2.0f * halfY}, std::max(velocityY - gravity * frames, SlowestThrowFall)};
}

void AppliedGravityProjectileBehaviorComponent::performBehavior()
{
    eng::Node* node = nodeOf(_owner);
    if (!node) {
        return;
    }
    const ThrowStep step
        = integrateThrow(node->getPosition(), velocityX, velocityY, gravity, CoreTime::fpsFactor);
    velocityY = step.velocityY;
    node->setPosition(step.position);
}

PhysicsComponent* BasketballProjectileBehaviorComponent::physics() const
{
    return ComponentAllocator<PhysicsComponent>::get(physicsComponentId);
}

void BasketballProjectileBehaviorComponent::awake()
{
    _rootNode = getEntityRootNode(_owner);
    if (PhysicsComponent* body = physics()) {
        body->removeCollisionsMask(HoopMaskBit);
    }
    Entity::setIntegerProperty(_owner, Key::Layer, EntityLayer::WorldFront);
}

void BasketballProjectileBehaviorComponent::performBehavior()
{
    // A ball with collisions disabled stays pending and is tried again on the next update; a
    // vertical speed of exactly zero still waits.
    if (!_maskPending || Entity::getBoolProperty(_owner, Key::CollisionsDisabled)) {
        return;
    }
    PhysicsComponent* body = physics();
    if (body && body->getBody() && body->getBody()->GetLinearVelocity().y < 0.0f) {
        body->addCollisionsMask(HoopMaskBit);
        _maskPending = false;
    }
}

void BasketballProjectileBehaviorComponent::handleMessage(Message& message)
{
    const auto* mask = message.id == Msg_Remove_Collision_Mask ? message.as<MsgWithInt>() : nullptr;
    PhysicsComponent* body = physics();
    if (mask && body) {
        // Once performBehavior has restored the hoop bit it does not add it again, so a removal
        // after that point lasts.
        body->removeCollisionsMask(static_cast<std::uint16_t>(mask->value));
    }
}

void BasketballProjectileBehaviorComponent::destruct()
{
    _rootNode = nullptr;
    if (Entity::isValid(thrower)) {
        Message gone(Msg_Ball_Destroyed);
        sendMessage(thrower, gone);
    }
}

} // namespace kz2
