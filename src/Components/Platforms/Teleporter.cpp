#include "Components/Platforms/Teleporter.h"

#include "Components/Platforms/HeroContact.h"
#include "Components/Platforms/ObjectMotion.h"
#include "Components/Platforms/TeleportLight.h"
#include "Core/Entity.h"
#include "Core/Globals.h"
#include "Core/NotificationCenter.h"
#include "Core/Physics/CollisionSystem.h"
#include "Core/Vocabulary/PropertyKeys.h"

namespace kz2 {
namespace {

constexpr eng::Vec2 FlashAt {61.0f, 35.0f}; // on the pad's picture
constexpr std::int32_t PlainJump = 0; // the hero's `playerAction` of an ordinary bounce

// The light has played: the hero shoots up, and the world hears of it. Only the hero's id is kept,
// since the pad may be gone by then.
void launch(EntityId hero)
{
    Entity::setBoolProperty(hero, Key::PlayerCanMove, true);
    Entity::setFloatProperty(hero, Key::JumpOffset, teleport::LaunchJump);
    MsgTeleport teleported(hero);
    sendMessage(teleported);
    if (!teleported.taken) {
        teleport::giveHeroBackPlay(hero, teleport::LaunchJump);
    }
}

} // namespace

void TeleporterComponent::handleMessage(Message& message)
{
    if (_teleported) {
        return;
    }
    if (message.id == Msg_Collision) {
        if (const auto* collision = message.as<MsgOnCollision>()) {
            onCollision(*collision);
        }
    } else if (message.id == Msg_Jumped_On) {
        const EntityId hero = Globals::getPlayerEntityId();
        _teleported = true;
        Entity::setIntegerProperty(hero, Key::PlayerAction, PlainJump);
        startZibbetTeleAnimation(hero);
    }
}

void TeleporterComponent::onCollision(const MsgOnCollision& collision)
{
    const EntityId hero = collision.other;
    if (!heroIsComingDown(hero) || !isFeetContact(collision)) {
        return;
    }
    _teleported = true;
    // The feet go back to where they met the pad.
    const CompactTransform* previous = Entity::getPreviousTransform(hero);
    eng::Node* node = entityNode(hero);
    if (collision.event.toiState == ToiState_Touching && collision.event.toiTime < 1.0f && previous && node) {
        const eng::Vec2 from = previous->getPosition();
        node->setPosition(from + (node->getPosition() - from) * collision.event.toiTime);
    }
    startZibbetTeleAnimation(hero);
}

void TeleporterComponent::startZibbetTeleAnimation(EntityId hero)
{
    teleport::flashPad(_owner, FlashAt);
    teleport::takeHeroOutOfPlay(hero);
    teleport::playLight(hero, teleport::Turn::Away, [hero] { launch(hero); });
}

} // namespace kz2
