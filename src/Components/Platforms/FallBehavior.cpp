/*
 * Drops an entity by moving its node a little each frame. A message or a direct makeFall call
 * records the id of the entity's node component; from then on performBehavior waits out the delay,
 * turns and moves that node and updates the speeds. The id is resolved anew each frame, so the
 * motion stops when the node goes away and no stale pointer is used.
 */
#include "Components/Platforms/FallBehavior.h"

#include "Components/Platforms/ObjectMotion.h"
#include "Core/Globals.h"
#include "Core/Message.h"
#include "Core/MonoNodeComponent.h"
#include "Render/Sprite.h"
#include "Resources/SpriteComponent.h"
#include "Scene/Node.h"

#include <cmath>

namespace kz2 {

bool findNodeComponent(EntityId entity, ComponentId& out)
{
    Component* component = Entity::getComponent(entity, MonoNodeComponent::TypeId);
    out = component ? component->getComponentId() : ComponentId {};
    return component != nullptr;
}

MonoNodeComponent* resolveNodeComponent(const ComponentId& id)
{
    Component* component = id.resolve();
    return component ? static_cast<MonoNodeComponent*>(component->QueryInterface(MonoNodeComponent::TypeId))
                     : nullptr;
}

eng::Node* nodeOfComponent(const ComponentId& id)
{
    MonoNodeComponent* component = resolveNodeComponent(id);
    return component ? component->getNode() : nullptr;
}

void FallBehaviorComponent::configure(float verticalAcceleration, float horizontalAcceleration, float spin)
{
    _verticalAcceleration = verticalAcceleration;
    _horizontalAcceleration = horizontalAcceleration;
    _spin = spin;
}

void FallBehaviorComponent::setInitSpeed(eng::Vec2 speed)
{
    _speedX = speed.x;
    _speedY = speed.y;
}

void FallBehaviorComponent::makeFall()
{
    if (_falling || !findNodeComponent(_owner, _nodeComponent)) {
        return;
    }
    // The fall turns on from the node's present angle, which replaces one given earlier through
    // setInitRotation.
    if (eng::Node* node = resolveNodeComponent(_nodeComponent)->getNode()) {
        _rotation = node->getRotation();
    }
    _falling = true;
}

void FallBehaviorComponent::handleMessage(Message& message)
{
    // A second landing in mid-fall would flip a sign again in chooseTiltSide.
    if (_falling) {
        return;
    }
    if (message.id == Msg_Jumped_On && _jumpContactEnabled) {
        chooseTiltSide();
        makeFall();
    } else if (message.id == Msg_Knock_Down) {
        makeFall();
    }
}

void FallBehaviorComponent::chooseTiltSide()
{
    auto* sprite = Entity::getComponent<SpriteComponent>(_owner);
    eng::Node* root = sprite ? sprite->getNode() : nullptr;
    const Transform* hero = Entity::getTransform(Globals::getPlayerEntityId());
    if (!root || !hero) {
        return;
    }
    // Measured in the node's own space: at width 80, a hero at 50 is past 40 and turns the drift,
    // one at exactly 40 turns the spin.
    const float heroX = root->convertToNodeSpace(hero->getWorldPosition()).x;
    if (heroX > root->getContentSize().width / 2.0f) {
        _horizontalAcceleration = -_horizontalAcceleration;
    } else {
        _spin = -_spin;
    }
}

void FallBehaviorComponent::performBehavior()
{
    if (!_falling) {
        return;
    }
    _fallDelay -= CoreTime::deltaTime;
    if (_fallDelay > 0) {
        return;
    }
    eng::Node* node = nodeOfComponent(_nodeComponent);
    if (!node) {
        return;
    }
    const float f = CoreTime::fpsFactor;
    const eng::Vec2 position = node->getPosition();
    _rotation = turnNode(node, _rotation, _spin, f);
    node->setPosition(position.x + uniformlyAcceleratedStep(_speedX, _horizontalAcceleration, f),
        position.y + uniformlyAcceleratedStep(_speedY, _verticalAcceleration, f));
    // The move above uses the speed the frame began with, so the speed changes after it: from rest
    // at -0.5 and f = 1 it goes 0, -0.5, -1.
    _speedY += _verticalAcceleration * f;
    // This drag grows with the square of the sideways speed; with no horizontal acceleration that
    // speed is kept.
    _speedX -= CoreTime::deltaTime * std::fabs(_horizontalAcceleration * _speedX) * _speedX;
}

} // namespace kz2
