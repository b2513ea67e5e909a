/*
 * Turns the hero's contact with a pick-up into a worn booster. Each handler filters the collision,
 * checks whether the hero may take the booster, marks itself taken, and has its recipe build the
 * booster, which then replaces the pick-up in the scene. The shield can also be taken by a direct
 * call, without a collision.
 */
#include "Components/Boosters/BoosterBonuses.h"

#include "Components/Boosters/BoosterRoad.h"
#include "Core/Entity.h"
#include "Core/Globals.h"
#include "Core/Message.h"
#include "Core/NotificationCenter.h"
#include "Core/Physics/CollisionSystem.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/PropertyKeys.h"

namespace kz2 {
namespace {

// The hero touching this pick-up: the other entity is the hero, and the side of the contact with the
// higher class is the pick-up of the given type.
const MsgOnCollision* heroTouch(Message& message, std::int32_t bonusType)
{
    const auto* collision = message.id == Msg_Collision ? message.as<MsgOnCollision>() : nullptr;
    if (!collision || Entity::getIntegerProperty(collision->other, Key::Type) != EntityType::Player
        || collision->event.typeB != bonusType) {
        return nullptr;
    }
    return collision;
}

// Lifting boosters depend on both the hero's current power-up and the spell flag, whereas the
// shield's test looks at the power-up alone.
bool heroMayLift(EntityId hero)
{
    return canTakeLiftingBooster(
        Entity::getIntegerProperty(hero, Key::HasPowerUp), Entity::getBoolProperty(hero, Key::IsUnderSpell));
}

// Adds the booster before removing the pick-up. `pickedUp` decides whether the hero itself is also
// told; the shield passes false.
void handOver(EntityId booster, EntityId bonus, EntityId hero, bool pickedUp)
{
    MsgWithEntity add(Msg_Add_Entity_To_Scene, booster);
    sendMessage(add);
    MsgWithEntity remove(Msg_Remove_Entity_From_Scene, bonus);
    sendMessage(remove);
    if (pickedUp) {
        Message picked(Msg_Booster_Picked_Up);
        sendMessage(hero, picked);
    }
}

} // namespace

void JetpackBonusComponent::handleMessage(Message& message)
{
    const MsgOnCollision* touch = heroTouch(message, EntityType::JetpackBonus);
    // A refused hero leaves `taken` unset, so a later contact can still succeed.
    if (!touch || taken || !heroMayLift(touch->other)) {
        return;
    }
    taken = true;
    const EntityId jetpack = _recipe ? _recipe(touch->other) : EntityId {};
    handOver(jetpack, _owner, touch->other, true);
}

void PropellerHatBonusComponent::handleMessage(Message& message)
{
    const MsgOnCollision* touch = heroTouch(message, EntityType::PropellerHatBonus);
    if (!touch || taken || !heroMayLift(touch->other)) {
        return;
    }
    taken = true;
    // The variant is read from side B of the contact, the side whose type heroTouch has just
    // matched.
    const std::int32_t variant = Entity::getIntegerProperty(touch->event.entityB, Key::PropellerType);
    const EntityId hat = _recipe ? _recipe(touch->other, variant) : EntityId {};
    if (Entity::isValid(hat)) {
        handOver(hat, _owner, touch->other, true);
    }
}

void ShieldBonusComponent::handleMessage(Message& message)
{
    if (heroTouch(message, EntityType::ShieldBonus)) {
        wearShield();
    }
}

void ShieldBonusComponent::wearShield()
{
    // The hero comes from Globals because callers other than the collision handler have no contact
    // to supply it.
    const EntityId hero = Globals::getPlayerEntityId();
    // `taken` is tested here rather than in handleMessage, so both ways in share the guard.
    if (taken || !canTakeShield(Entity::getIntegerProperty(hero, Key::HasPowerUp))) {
        return;
    }
    taken = true;
    const EntityId shield = _recipe ? _recipe(hero) : EntityId {};
    handOver(shield, _owner, hero, false);
}

} // namespace kz2
