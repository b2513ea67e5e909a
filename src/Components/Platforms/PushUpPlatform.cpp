/*
 * Turns a hero's upward pass through the platform into a fading charge, and spends what is left of
 * it on the landing. A feet contact while the hero is not coming down starts the charge; the
 * sprite's tint and a scheduled timer then run side by side, the first ending the charge and the
 * second measuring what remains. The first landing closes charging for good, though later landings
 * still dip the platform.
 */
#include "Components/Platforms/PushUpPlatform.h"

#include "Actions/ActionEase.h"
#include "Actions/CompositeActions.h"
#include "Actions/InstantActions.h"
#include "Actions/IntervalActions.h"
#include "Components/Platforms/HeroContact.h"
#include "Components/Platforms/ObjectMotion.h"
#include "Components/Player/JumpBehaviorComponent.h"
#include "Core/ComponentPool.h"
#include "Core/Entity.h"
#include "Core/Globals.h"
#include "Core/Physics/CollisionSystem.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "Render/Sprite.h"
#include "Resources/SpriteComponent.h"
#include "kz2/ShapeNames.h"

namespace kz2 {
namespace {

constexpr eng::Color3B RestColor {222, 128, 23};
constexpr eng::Color3B ChargedColor {255, 255, 28};
constexpr const char* TimerKey = "updateTimer";
constexpr float PlainDip = 7; // points
constexpr float ChargedExtraDip = 13; // points more at a full charge
constexpr float PlainDipSeconds = 0.9f;
constexpr float ChargedDipShorter = 0.2f; // seconds less at a full charge
constexpr float DipElasticPeriod = 0.7f;

} // namespace

float chargedJumpOffset(float normalJump, float chargeLeft, float multiplier)
{
    // With a multiplier of 1.5, a full charge gives 1.5 times the normal jump, half a charge 1.25
    // times, and none leaves it unchanged.
    return normalJump * (1 + chargeLeft * (multiplier - 1));
}

void PushUpPlatformBehaviorComponent::awake()
{
    _platformEntity = _owner;
    if (eng::Sprite* sprite = entitySprite(_owner)) {
        sprite->setColor(RestColor);
    }
}

void PushUpPlatformBehaviorComponent::handleMessage(Message& message)
{
    if (message.id == Msg_Jumped_On) {
        land();
        return;
    }
    const auto* collision = message.id == Msg_Collision ? message.as<MsgOnCollision>() : nullptr;
    if (!collision || _landed || heroIsComingDown(collision->other)) {
        return;
    }
    // A charge under way is not restarted, but one that ran out before any landing can be started
    // again.
    if (isFeetContact(*collision) && !_charged) {
        charge();
    }
}

void PushUpPlatformBehaviorComponent::charge()
{
    eng::Sprite* sprite = entitySprite(_platformEntity);
    // Set before the sprite is checked: without a sprite nothing fades the charge, and it stays
    // full until the landing.
    _charged = true;
    _chargeTimer = _chargeDuration;
    if (!sprite) {
        return;
    }
    sprite->setColor(ChargedColor);
    // The tint lasts exactly as long as the charge, so the colour shows how much is left, and the
    // callback ends the charge when the tint is done.
    sprite->runAction(eng::Sequence::create({eng::TintTo::create(_chargeDuration, RestColor),
        eng::CallFunc::create(componentCallback(*this, &PushUpPlatformBehaviorComponent::endCharge))}));
    sprite->schedule(componentCallback(*this, &PushUpPlatformBehaviorComponent::updateTimer), TimerKey);
}

void PushUpPlatformBehaviorComponent::updateTimer(float dt)
{
    _chargeTimer -= dt;
    if (_chargeTimer <= 0) {
        if (eng::Sprite* sprite = entitySprite(_platformEntity)) {
            sprite->unschedule(TimerKey);
        }
    }
}

void PushUpPlatformBehaviorComponent::land()
{
    _landed = true;
    const float fraction = _chargeTimer / _chargeDuration;
    if (_charged) {
        // The raised jump is set only for a charged landing; otherwise the hero's jump offset is
        // left alone.
        if (auto* jump = Entity::getComponent<JumpBehaviorComponent>(Globals::getPlayerEntityId())) {
            jump->setJumpOffset(chargedJumpOffset(Globals::JumpOffset, fraction, _jumpMultiplier));
        }
        _charged = false;
    }
    if (eng::Node* root = entityNode(_owner)) {
        // Half a charge gives a dip of 7 + 6.5 = 13.5 points in 0.9 - 0.1 = 0.8 s. The move is
        // relative and followed by its reverse, so the platform comes back to its height.
        auto* dip = eng::MoveBy::create(
            PlainDipSeconds - ChargedDipShorter * fraction, {0, -(PlainDip + ChargedExtraDip * fraction)});
        root->runAction(
            eng::EaseElasticOut::create(eng::Sequence::create({dip, dip->reverse()}), DipElasticPeriod));
    }
    // A timer still scheduled finds nothing left on its next call and unschedules itself.
    _chargeTimer = 0;
}

} // namespace kz2
