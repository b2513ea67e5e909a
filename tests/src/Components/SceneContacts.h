#pragma once

#include "Core/Entity.h"
#include "Core/NotificationCenter.h"
#include "Core/Physics/CollisionSystem.h"
#include "Core/Vocabulary/PropertyKeys.h"

#include <vector>

namespace kz2::testing {

// The contacts of one physics step as the game scene hands them out: in its order, each to both of
// its entities, none to an entity whose collisions are off; then forgotten.
inline void deliverContacts(std::vector<CollisionEvent>& events)
{
    orderCollisionEvents(events);
    for (const CollisionEvent& event : events) {
        if (Entity::getBoolProperty(event.entityA, Key::CollisionsDisabled)
            || Entity::getBoolProperty(event.entityB, Key::CollisionsDisabled)) {
            continue;
        }
        MsgOnCollision toA(event, event.entityA);
        sendMessage(event.entityA, toA);
        MsgOnCollision toB(event, event.entityB);
        sendMessage(event.entityB, toB);
    }
    events.clear();
}

} // namespace kz2::testing
