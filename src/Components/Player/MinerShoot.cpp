/*
 * Throws a pick toward the last touch in the list while a finger is down and the cooldown has run
 * out. evaluateTouches throws first, then writes the pose flag, then advances both timers, so a
 * throw shows its pose in the same frame. shoot builds the pick, hangs a free cached dust system
 * on it and hands it to the scene by message. The dust system borrowed last stays referenced so
 * that moveWithOffset can shift it.
 */
#include "Components/Player/MinerShoot.h"

#include "Actions/IntervalActions.h"
#include "Components/Platforms/ObjectMotion.h"
#include "Components/Player/ParabolaShoot.h"
#include "Components/Player/ProjectileBehaviorComponents.h"
#include "Core/Entity.h"
#include "Core/Globals.h"
#include "Core/NotificationCenter.h"
#include "Core/SceneMessages.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "EngineExt/ParticleSystemQuadCustom.h"
#include "Recipes/MinerRecipes.h"
#include "Scene/Node.h"
#include "Utils/NodeFunctions.h"

#include <algorithm>

namespace kz2 {
namespace {

constexpr float ThrownScale = 0.9f;
constexpr float FlownScale = 0.45f; // reached after `ShrinkSeconds`
constexpr float ShrinkSeconds = 0.9f;

} // namespace

void MinerShootComponent::evaluateTouches()
{
    const bool allowed = Entity::hasFlagIntegerProperty(_owner, Key::PlayerCanShoot, 1);
    if (allowed && _cooldown >= _cooldownLimit && !CoreTouch::touches.empty()) {
        shoot(CoreTouch::touches.back().location.x);
    }
    Entity::setBoolProperty(_owner, Key::IsShooting, allowed && _poseTimer < PoseWindow);
    _poseTimer = std::min(_poseTimer + CoreTime::fpsFactor, PoseWindow);
    // The cap of 30 lies above the default limit of 10, so the counter stays bounded and still
    // passes the test above for as long as no finger is down.
    _cooldown = std::min(_cooldown + CoreTime::fpsFactor, CooldownCap);
}

void MinerShootComponent::shoot(float touchX)
{
    _cooldown = 0.0f;
    _poseTimer = 0.0f;
    const LobbedAim aim = lobbedAimForTouch(touchX);
    _angle = aim.angle;
    Entity::setFloatProperty(_owner, Key::ShootingAngle, _angle);

    // The recipe is fixed here, so a factory set on the base class has no say in this throw.
    const EntityId pick = createMinerProjectile();
    eng::Node* shot = entityNode(pick);
    if (shot) {
        shot->setScale(ThrownScale);
        shot->runAction(eng::ScaleTo::create(ShrinkSeconds, FlownScale));
        borrowParticles(shot);
    }
    if (auto* flight = Entity::getComponent<AppliedGravityProjectileBehaviorComponent>(pick)) {
        flight->velocityX = aim.turn * LobSidewaysPerTurn;
        flight->gravity = Gravity;
        flight->velocityY = ParabolaShootComponent::throwSpeedFor(
            Entity::getFloatProperty(_owner, Key::JumpOffset), MinVerticalSpeed);
    }
    if (const eng::Node* own = entityNode(_owner); own && shot) {
        shot->setPosition(own->getPosition().x, own->getPosition().y + LobSpawnAbove);
    }
    MsgWithEntity add(Msg_Add_Entity_To_Scene, pick);
    sendMessage(add);
    playAudioEffect();
}

void MinerShootComponent::borrowParticles(eng::Node* pick)
{
    MsgGetCachedParticles cached(ParticlesName);
    sendMessage(cached);
    for (const auto& system : cached.systems) {
        auto* dust = dynamic_cast<ParticleSystemQuadCustom*>(system.get());
        // A system with a parent is already hanging on some node. If none is free, this pick gets
        // no dust and _particleSystem keeps its former value.
        if (!dust || dust->getParent()) {
            continue;
        }
        _particleSystem = dust;
        addNodeToLayerWithCameraMask(dust, pick, 0);
        dust->setPosition({0, 0});
        dust->resetSystem();
        return;
    }
}

void MinerShootComponent::moveWithOffset(float offset)
{
    if (_particleSystem) {
        _particleSystem->moveWithOffset(offset);
    }
}

} // namespace kz2
