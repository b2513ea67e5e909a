/*
 * Lets an object fall once its platform is gone, and drifts others by a fixed vector. A message
 * about the lost platform sets _released; from then on performBehavior does the falling, scaled by
 * fpsFactor, while performMove adds its vector unscaled.
 */
#include "Components/Platforms/PlatformChildObjects.h"

#include "Components/Platforms/FallBehavior.h"
#include "Components/Platforms/ObjectMotion.h"
#include "Core/Globals.h"
#include "Core/Message.h"
#include "Core/MonoNodeComponent.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "Scene/Node.h"

namespace kz2 {

void PlatformChildObjectBehaviorComponent::handleMessage(Message& message)
{
    if (message.id != Msg_Remove_Entity_From_Scene && message.id != Msg_Rebase_Children) {
        return;
    }
    const auto* lost = message.as<MsgWithEntity>();
    // The parent link must still name the platform when the message arrives. The loss of any other
    // entity is ignored, and a repeat after the release changes nothing.
    if (!lost || _released || Entity::getIntegerProperty(lost->entity, Key::Class) != EntityClass::Platform
        || Entity::getParent(_owner) != lost->entity) {
        return;
    }
    if (findNodeComponent(_owner, _nodeComponent)) {
        _released = true;
    }
}

void PlatformChildObjectBehaviorComponent::performBehavior()
{
    eng::Node* node = _released ? nodeOfComponent(_nodeComponent) : nullptr;
    if (!node) {
        return;
    }
    const float f = CoreTime::fpsFactor;
    const eng::Vec2 position = node->getPosition();
    _rotation = turnNode(node, _rotation, _spin, f);
    // Uses the speed from before this frame's gain: from rest at -0.5 and factor 1 the steps are
    // -0.25 and then -0.75, the same total as one step at factor 2.
    node->setPosition(position.x, position.y + uniformlyAcceleratedStep(_speedY, _verticalAcceleration, f));
    _speedY += _verticalAcceleration * f;
}

void ContinuousMovementComponent::performMove()
{
    if (eng::Node* node = entityNode(_owner)) {
        node->setPosition(node->getPosition() + _speedVector);
    }
    // Shifted by the same vector, so the drift adds nothing to the difference between the previous
    // and the current position.
    if (CompactTransform* previous = Entity::getPreviousTransform(_owner)) {
        previous->setPosition(previous->getPosition() + _speedVector);
    }
}

void ContinuousMovementComponent::moveWithOffset(float offset)
{
    if (eng::Node* node = entityNode(_owner)) {
        node->setPosition(node->getPosition() + eng::Vec2 {0, offset});
    }
}

} // namespace kz2
