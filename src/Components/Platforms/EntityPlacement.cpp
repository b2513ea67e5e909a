/*
 * Sets node positions, either at an offset from another entity's node or at the middle of the
 * visible width, looking the nodes up by entity on each call instead of keeping pointers to them.
 */
#include "Components/Platforms/EntityPlacement.h"

#include "Components/Platforms/ObjectMotion.h"
#include "Scene/Director.h"

namespace kz2 {
namespace {

// Puts `id`'s node at `reference`'s node position plus `offset`; nothing when either is gone.
void placeFrom(EntityId id, EntityId reference, eng::Vec2 offset)
{
    const eng::Node* from = entityNode(reference);
    eng::Node* node = entityNode(id);
    if (from && node) {
        node->setPosition(from->getPosition() + offset);
    }
}

} // namespace

void MirrorPositionBehaviorComponent::performBehavior()
{
    if (_active) {
        placeFrom(_owner, _entityToMirror, mirrorOffset);
    }
}

void SetEntityPositionCentredVerticallyAtAwakeComponent::resetPosition()
{
    if (eng::Node* node = entityNode(_owner)) {
        constexpr float Half = 0.5f;
        // Only x changes: a visible width of 640 puts the node at x = 320.
        node->setPosition(
            {eng::Director::getInstance()->getVisibleSize().width * Half, node->getPosition().y});
    }
}

void SetOffSetFormEntityAtAwakeComponent::awake()
{
    placeFrom(_owner, _entityToOffsetFrom, _offset);
}

} // namespace kz2
