/*
 * Gathers platforms into one vertical line over the spot where the pick-up stood. The pick-up
 * builds the magnet entity, hands it the count and the column, and leaves the scene; awake()
 * slides the platforms already there, and performBehavior() places newer ones, at most one a call.
 * Both spend the same platformsToPull, and lastPulled keeps the platform handled last from being
 * taken again.
 */
#include "Components/Boosters/Magnet.h"

#include "Actions/ActionEase.h"
#include "Actions/IntervalActions.h"
#include "Components/Platforms/ObjectMotion.h"
#include "Components/Platforms/ObjectSound.h"
#include "Core/Entity.h"
#include "Core/Globals.h"
#include "Core/MonoNodeComponent.h"
#include "Core/NotificationCenter.h"
#include "Core/Physics/CollisionSystem.h"
#include "Core/SceneMessages.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/PropertyKeys.h"

namespace kz2 {
namespace {

constexpr const char* PickUpSound = "audio-ogg/powerup/po_magnet.ogg";
constexpr const char* ShiftSound = "audio-ogg/powerup/po_magnet_platform_shift.ogg";
constexpr float SlideSeconds = 0.5f;
constexpr float AboveColumn = 1.0f; // points a platform must stand above the column's foot

bool isPlatform(EntityId id)
{
    return Entity::getIntegerProperty(id, Key::Class) == EntityClass::Platform;
}

// The platform that the newest entity of the scene is or stands on; invalid when there is none.
EntityId newestPlatform(EntityId newest)
{
    if (isPlatform(newest)) {
        return newest;
    }
    const EntityId parent = Entity::getParent(newest);
    return Entity::isValid(parent) && isPlatform(parent) ? parent : EntityId {};
}

} // namespace

void MagnetBonusComponent::handleMessage(Message& message)
{
    const auto* touch = message.id == Msg_Collision ? message.as<MsgOnCollision>() : nullptr;
    if (!touch || taken || Entity::getIntegerProperty(touch->other, Key::Type) != EntityType::Player
        || touch->event.typeB != EntityType::MagnetPlatformsBonus
        || (Entity::getIntegerProperty(touch->other, Key::HasPowerUp) & ~PowerUpBit::Shield) != 0) {
        return;
    }
    taken = true;
    // The platform under the pick-up marks the foot of the column; a pick-up without a valid
    // parent uses its own node.
    const EntityId host = Entity::getParent(_owner);
    const eng::Node* foot = entityNode(Entity::isValid(host) ? host : _owner);
    const eng::Vec2 columnPosition = foot ? foot->getPosition() : eng::Vec2 {};
    const EntityId magnet = _recipe ? _recipe(touch->other) : EntityId {};
    // Configured before it joins the scene, because awake() already spends the count and measures
    // against the column.
    if (auto* pull = Entity::getComponent<MagnetComponent>(magnet)) {
        pull->configure(pullOnlyAtStart, platformsToPull, columnPosition);
    }
    MsgWithEntity add(Msg_Add_Entity_To_Scene, magnet);
    sendMessage(add);
    MsgWithEntity remove(Msg_Remove_Entity_From_Scene, _owner);
    sendMessage(remove);
    playSoundFile(PickUpSound);
}

void MagnetComponent::awake()
{
    hero = Globals::getPlayerEntityId();
    MsgGetSceneEntities query;
    sendMessage(query);
    for (const EntityId entity : query.entities) {
        if (platformsToPull < 1) {
            break;
        }
        eng::Node* node = entityNode(entity);
        // The host platform stands at column.y itself, so the margin leaves it out: with the foot
        // at 300, a platform at 301 is skipped and one at 302 is pulled.
        if (!isPlatform(entity) || !node || node->getPositionY() <= column.y + AboveColumn) {
            continue;
        }
        // A platform still moving by itself would work against the slide.
        MsgWithFloat stop(Msg_Set_Moving_Speed, 0.0f);
        sendMessage(entity, stop);
        if (auto* held = Entity::getComponent<MonoNodeComponent>(entity); held && held->getNode()) {
            held->getNode()->runAction(eng::EaseCubicInOut::create(
                eng::MoveTo::create(SlideSeconds, {column.x, held->getNode()->getPositionY()})));
            lastPulled = entity;
        }
        --platformsToPull;
    }
    playSoundFile(ShiftSound);
}

void MagnetComponent::performBehavior()
{
    if (pullOnlyAtStart != 0 || removed) {
        return;
    }
    MsgGetLastEntity query;
    sendMessage(query);
    if (platformsToPull >= 1) {
        const EntityId target = newestPlatform(query.entity);
        // The same entity can stay the newest for many frames; without lastPulled it would use up
        // the count by itself. The test also spares the last platform awake() pulled, which may
        // still be sliding.
        if (Entity::isValid(target) && !(target == lastPulled)) {
            if (eng::Node* node = entityNode(target)) {
                node->setPosition({column.x, node->getPositionY()});
            }
            lastPulled = target;
            --platformsToPull;
        }
    }
    // Tested after the placement, so the magnet goes in the same call that spends the last pull,
    // or in the first call if awake() spent them all.
    if (Entity::getBoolProperty(hero, Key::PlayerDidFall) || platformsToPull <= 0) {
        removeMagnet();
    }
}

void MagnetComponent::removeMagnet()
{
    if (removed) {
        return;
    }
    removed = true;
    const std::int32_t worn = Entity::getIntegerProperty(hero, Key::HasPowerUp);
    Entity::setIntegerProperty(hero, Key::HasPowerUp, worn & ~PowerUpBit::Magnet);
    MsgWithEntity remove(Msg_Remove_Entity_From_Scene, _owner);
    sendMessage(remove);
}

} // namespace kz2
