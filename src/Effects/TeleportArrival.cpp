#include "Effects/TeleportArrival.h"

#include "Components/Platforms/ObjectMotion.h"
#include "Components/Platforms/TeleportLight.h"
#include "Core/Broadcast.h"
#include "Core/CommonPayloads.h"
#include "Core/Entity.h"
#include "Core/NotificationCenter.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "Effects/ThemeSteps.h"
#include "Recipes/TeleporterRecipes.h"
#include "Scene/Director.h"

#include <algorithm>

namespace kz2 {
namespace {

constexpr std::int32_t RiseCameraOffset = 100; // points the camera leads the rising hero by
constexpr float SlowedRise = 36.0f; // points a frame below which the portal is looked for
constexpr float StalledRise = 10.0f; // points a frame below which the rise is kept going
constexpr float AboveThePortal = 80.0f; // points from the portal's middle to the hero's
constexpr eng::Vec2 FlashAt {62.0f, 36.0f}; // on the portal's picture

// A platform that nothing else stands on, carries or will take away: springs, monsters and the
// platforms a monster will destroy make no place to arrive on.
bool isPlainPlatform(EntityId entity)
{
    const std::int32_t type = kindOf(entity).type;
    const bool plainKind = type == EntityType::StaticPlatform || type == EntityType::MovingPlatform
        || type == EntityType::MovingLoopPlatform;
    return plainKind && Entity::getIntegerProperty(entity, Key::HasBonusObject) == 0
        && Entity::getChildren(entity).empty()
        && !Entity::getBoolProperty(entity, Key::IsMonsterDestroyablePlatform);
}

} // namespace

void TeleportArrival::awake()
{
    _teleportLine = eng::Director::getInstance()->getVisibleSize().height / 2.0f;
}

void TeleportArrival::destruct()
{
    // The scene goes with everything in it: nothing is left to give back.
    _teleportState = TeleportState::None;
    _teleportHeroId = EntityId {};
    _portalId = EntityId {};
}

void TeleportArrival::handleMessage(Message& message, bool ready)
{
    switch (readSuitCall(message, _themeKey)) {
    case SuitCall::OwnKey:
        _themeActive = true;
        return;
    case SuitCall::OtherKey:
        _themeActive = false;
        abandon();
        return;
    case SuitCall::NotASuitChange:
        break;
    }
    auto* teleport = message.id == Msg_Teleport ? message.as<MsgTeleport>() : nullptr;
    // Only the world's active theme is shown the platforms to arrive on.
    if (teleport && _teleportState == TeleportState::None && _themeActive && ready) {
        teleport->taken = true;
        startArrival(teleport->hero);
    }
}

void TeleportArrival::startArrival(EntityId hero)
{
    _teleportState = TeleportState::ShotUp;
    _teleportHeroId = hero;
    broadcast(Msg_Push_Safe_Area);
    setCameraOffset(RiseCameraOffset);
}

void TeleportArrival::moveWithOffset()
{
    if (_teleportState == TeleportState::ShotUp
        && Entity::getFloatProperty(_teleportHeroId, Key::JumpOffset) < SlowedRise) {
        _teleportState = TeleportState::AwaitingPortal;
    }
}

void TeleportArrival::onEntityCreated(EntityId entity)
{
    if (_teleportState == TeleportState::AwaitingPortal) {
        choosePortal(entity);
    } else if (_teleportState == TeleportState::PortalPlaced) {
        bringDown();
    }
}

void TeleportArrival::choosePortal(EntityId entity)
{
    if (!isPlainPlatform(entity)) {
        keepRising();
        return;
    }
    _portalId = createTelePortalPlatform(entity);
    _teleportState = TeleportState::PortalPlaced;
}

void TeleportArrival::bringDown()
{
    const Transform* portal = Entity::getTransform(_portalId);
    // A portal that scrolled away before the hero came down is gone: the next plain platform serves.
    if (!portal || !portal->getNode()) {
        _portalId = EntityId {};
        _teleportState = TeleportState::AwaitingPortal;
        keepRising();
        return;
    }
    const eng::Vec2 at = portal->getWorldPosition();
    if (at.y > _teleportLine) {
        keepRising();
        return;
    }
    broadcast(Msg_Pop_Safe_Area);
    setCameraOffset(0);
    teleport::takeHeroOutOfPlay(_teleportHeroId);
    if (eng::Node* hero = entityNode(_teleportHeroId)) {
        const eng::Node* parent = hero->getParent();
        const eng::Vec2 landing {at.x, at.y + AboveThePortal};
        hero->setPosition(parent ? parent->convertToNodeSpace(landing) : landing);
    }
    teleport::flashPad(_portalId, FlashAt);
    const EntityId hero = _teleportHeroId;
    teleport::playLight(
        hero, teleport::Turn::Back, [hero] { teleport::giveHeroBackPlay(hero, teleport::ArrivalJump); });
    _teleportState = TeleportState::None;
}

void TeleportArrival::keepRising() const
{
    if (Entity::getFloatProperty(_teleportHeroId, Key::JumpOffset) < StalledRise) {
        Entity::setFloatProperty(_teleportHeroId, Key::JumpOffset, teleport::ArrivalJump);
    }
}

void TeleportArrival::abandon()
{
    if (_teleportState == TeleportState::None) {
        return;
    }
    _teleportState = TeleportState::None;
    _portalId = EntityId {};
    broadcast(Msg_Pop_Safe_Area);
    setCameraOffset(0);
    const float rise = Entity::getFloatProperty(_teleportHeroId, Key::JumpOffset);
    teleport::giveHeroBackPlay(_teleportHeroId, std::max(rise, teleport::ArrivalJump));
}

} // namespace kz2
