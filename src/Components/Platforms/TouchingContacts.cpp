/*
 * Prunes a contact list against what Box2D reports for the owner's bodies at this moment, adding
 * nothing to it; an owner whose bodies touch nothing ends with an empty list.
 */
#include "Components/Platforms/TouchingContacts.h"

#include "Core/Entity.h"
#include "Core/Physics/CollisionSystem.h"
#include "Core/Physics/PhysicsComponent.h"
#include "Core/Vocabulary/PropertyKeys.h"

#include <box2d/box2d.h>

#include <algorithm>

namespace kz2 {

void keepTouching(EntityId owner, std::vector<EntityId>& contacts)
{
    std::vector<EntityId> touching;
    const auto ownClass = Entity::getIntegerProperty(owner, Key::Class);
    for (Component* component : Entity::getComponents(owner, PhysicsComponent::TypeId)) {
        const b2Body* body = static_cast<PhysicsComponent*>(component)->getBody();
        for (const b2ContactEdge* edge = body ? body->GetContactList() : nullptr; edge; edge = edge->next) {
            // Box2D also lists contacts whose bounding boxes merely overlap, so IsTouching filters
            // those out.
            const PhysicsComponent* other
                = edge->contact->IsTouching() ? getPhysicsComponent(edge->other) : nullptr;
            if (!other) {
                continue;
            }
            const EntityId entity = other->getEntityId();
            // With an owner of class 5, a neighbour of class 3 or 5 is noted as itself, one of
            // class 7 as the owner.
            touching.push_back(Entity::getIntegerProperty(entity, Key::Class) <= ownClass ? entity : owner);
        }
    }
    std::erase_if(contacts, [&touching](EntityId entity) {
        return std::find(touching.begin(), touching.end(), entity) == touching.end();
    });
}

} // namespace kz2
