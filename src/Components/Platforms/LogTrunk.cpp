/*
 * Sorts a log's collisions by who touches it. Anything but the hero goes through countContact for
 * the knock sound, the hero is knocked out if the log is falling fast enough, and a buffalo makes
 * it roll or slide through pushedBy. _bodyComponent has to be set first, since without its getter
 * every collision is ignored. The list of touching entities carries over between messages so that
 * a lasting contact sounds once.
 */
#include "Components/Platforms/LogTrunk.h"

#include "Components/Platforms/ObjectMotion.h"
#include "Components/Platforms/ObjectSound.h"
#include "Components/Platforms/TouchingContacts.h"
#include "Components/Player/PlayerMessages.h"
#include "Core/Entity.h"
#include "Core/NotificationCenter.h"
#include "Core/Physics/CollisionSystem.h"
#include "Core/Physics/PhysicsComponent.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "Scene/Node.h"
#include "kz2/ShapeNames.h"

#include <box2d/box2d.h>

#include <algorithm>

namespace kz2 {

void LogTrunkComponent::handleMessage(Message& message)
{
    const auto* collision = message.id == Msg_Collision ? message.as<MsgOnCollision>() : nullptr;
    if (!collision || !collision->event.touching || _bodyComponent.getter == nullptr) {
        return;
    }
    const auto otherType = Entity::getIntegerProperty(collision->other, Key::Type);
    if (otherType != EntityType::Player) {
        countContact(*collision);
    }
    // Resolved after the contact is counted, so the knock sound does not depend on a physics body.
    auto* physics = static_cast<PhysicsComponent*>(_bodyComponent.resolve());
    const b2Body* body = physics ? physics->getBody() : nullptr;
    if (!body) {
        return;
    }
    if (otherType == EntityType::Player && body->GetLinearVelocity().y < KnockOutFallSpeed) {
        MsgKnockOutPlayer knockOut;
        sendMessage(collision->other, knockOut);
    } else if (otherType == EntityType::Buffalo) {
        pushedBy(*collision);
    }
}

// Each contact is kept under the event's first entity. What no longer touches the log leaves the
// list first, so that its next touch knocks again.
void LogTrunkComponent::countContact(const MsgOnCollision& collision)
{
    keepTouching(_owner, _touchingEntities);
    const EntityId first = collision.event.entityA;
    // An entity already listed makes no second sound when another contact with it begins.
    if (collision.event.contactState == ContactState_Begun
        && std::find(_touchingEntities.begin(), _touchingEntities.end(), first) == _touchingEntities.end()) {
        _touchingEntities.push_back(first);
        playSoundFile(ContactSound);
    } else if (collision.event.contactState == ContactState_Ended) {
        std::erase(_touchingEntities, first);
    }
}

void LogTrunkComponent::pushedBy(const MsgOnCollision& collision)
{
    auto* physics = static_cast<PhysicsComponent*>(_bodyComponent.resolve());
    b2Body* body = physics ? physics->getBody() : nullptr;
    const eng::Node* buffalo = entityNode(collision.other);
    const eng::Node* own = entityNode(_owner);
    if (!body || !buffalo || !own) {
        return;
    }
    // Compared in world space, since the two nodes may hang under different parents.
    const bool fromLeft = buffalo->convertToWorldSpaceAR({0, 0}).x < own->convertToWorldSpaceAR({0, 0}).x;
    // The shape that was hit picks the response: the log's body is spun, and only if dynamic,
    // while any other shape leads to the sideways shove below.
    if (collision.ownShape == shapes::logBodyShape) {
        if (body->GetType() == b2_dynamicBody) {
            body->ApplyAngularImpulse(fromLeft ? -RollSpin : RollSpin, true);
        }
        return;
    }
    // Squared values spare a square root. Shoving only a nearly resting trunk keeps repeated
    // contacts from adding up speed.
    if (body->GetLinearVelocity().LengthSquared() >= RestingSpeed * RestingSpeed) {
        return;
    }
    // Zero means not read yet; the mass is fetched at the first shove and kept.
    if (_mass == 0.0f) {
        _mass = body->GetMass();
    }
    // At the centre: a shove pushes the trunk the same wherever it stands in the world.
    const float push = ShoveSpeed * _mass;
    // Scaling by mass makes the gain in speed the same for any trunk: mass 4 gets an impulse of 4
    // times ShoveSpeed and so gains ShoveSpeed. The final argument wakes a sleeping body.
    body->ApplyLinearImpulse({fromLeft ? push : -push, 0.0f}, body->GetWorldCenter(), true);
}

} // namespace kz2
