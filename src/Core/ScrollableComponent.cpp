/*
 * Shifts scrollable entities vertically with the camera, each by its own share of the offset.
 */
#include "Core/ScrollableComponent.h"

#include "Core/ComponentPool.h"
#include "Core/Entity.h"
#include "Scene/Node.h"

namespace kz2 {

void ScrollingSystem::moveWithOffset(float offset)
{
    ComponentAllocator<ScrollableComponent>::getInstances().forEach(
        [offset](ScrollableComponent& scrollable) {
            // An offset of -10 with a factor of 0.5 moves the entity by -5.
            const float shift = offset * scrollable.getSpeedFactor();
            if (Transform* transform = scrollable.getTransformPtr().get()) {
                if (eng::Node* node = transform->getNode()) {
                    const eng::Vec2 position = node->getPosition();
                    node->setPosition(position.x, position.y + shift);
                }
            }
            // Gets the same shift, independently of the node, so the distance between previous and
            // current position stays unchanged.
            if (CompactTransform* previous = Entity::getPreviousTransform(scrollable.getEntityId())) {
                const eng::Vec2 position = previous->getPosition();
                previous->setPosition({position.x, position.y + shift});
            }
        });
}

} // namespace kz2
