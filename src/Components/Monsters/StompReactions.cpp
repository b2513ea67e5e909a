/*
 * Holds three reactions of a monster to the hero: being knocked down by a stomp, losing health
 * from a stomp, and shaking the camera at a touch. The knock and the scare are linked through the
 * IsNeutralized property, which the bounce sets while it lasts and the scare checks, so a monster
 * that is being knocked down can't scare.
 */
#include "Components/Monsters/StompReactions.h"

#include "Actions/ActionEase.h"
#include "Actions/CompositeActions.h"
#include "Actions/InstantActions.h"
#include "Actions/IntervalActions.h"
#include "Components/Monsters/Health.h"
#include "Components/Platforms/ObjectMotion.h"
#include "Components/Platforms/ObjectSound.h"
#include "Core/ComponentPool.h"
#include "Core/Globals.h"
#include "Core/Message.h"
#include "Core/NotificationCenter.h"
#include "Core/Physics/CollisionSystem.h"
#include "Core/SceneMessages.h"
#include "Core/Vocabulary/ActionTags.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "kz2/ShapeNames.h"

namespace kz2 {
namespace {

constexpr float StompPush = 7.0f; // half-scale points per reference frame
constexpr float PushDecay = 0.1f; // half-scale points per reference frame squared
// What is left of the push after its last whole frame is rounding, not a frame more of bounce.
constexpr float SpentPush = 1e-4f; // half-scale points per reference frame
constexpr float HalfScale = 2.0f; // full-scale points per half-scale point

constexpr std::int32_t StompDamage = 1; // health points a hurting stomp takes
constexpr std::int32_t WorldCamera = 0; // the shake node index of the world's camera
constexpr eng::Vec2 ShakeOffset {-10.0f, 10.0f}; // points
constexpr float ShakeSeconds = 0.1f; // each way
constexpr float ShakeElasticPeriod = 0.5f;

} // namespace

// A positive bounceSpeed means a bounce is under way; further stomps are then ignored and neither
// restart the push nor repeat the sound.
void HeadBounceBehaviorComponent::handleMessage(Message& message)
{
    if (message.id != Msg_Stomped || bounceSpeed > 0) {
        return;
    }
    bounceSpeed = StompPush;
    playSoundFile(BounceSound);
    setBoolProperty(Key::IsNeutralized, true);
}

// Moves the monster down with the present speed, then lowers that speed. At a factor of 1 the push
// of 7 loses 0.1 a frame and is spent after 70 frames.
void HeadBounceBehaviorComponent::performBehavior()
{
    if (bounceSpeed <= 0) {
        return;
    }
    const float f = CoreTime::fpsFactor;
    if (eng::Node* node = entityNode(_owner)) {
        const eng::Vec2 position = node->getPosition();
        node->setPosition(
            position.x, position.y - HalfScale * uniformlyAcceleratedStep(bounceSpeed, -PushDecay, f));
    }
    bounceSpeed -= PushDecay * f;
    // Repeated subtraction may leave a tiny rest instead of 0. Setting exactly 0 lets the next
    // stomp in, and it happens even without a node, so the monster doesn't stay neutralized.
    if (bounceSpeed <= SpentPush) {
        bounceSpeed = 0;
        setBoolProperty(Key::IsNeutralized, false);
    }
}

// Keeps no state, so every stomp message costs a health point, even one that follows at once.
void DieWithBounceOnHeadComponent::handleMessage(Message& message)
{
    if (message.id != Msg_Stomped) {
        return;
    }
    playSoundFile(HeadBounceBehaviorComponent::BounceSound);
    MsgChangeHealth hurt(-StompDamage);
    sendMessage(_owner, hurt);
}

void MonsterScareComponent::handleMessage(Message& message)
{
    const auto* collision = message.id == Msg_Collision ? message.as<MsgOnCollision>() : nullptr;
    if (!collision) {
        return;
    }
    const EntityId hero = collision->other;
    // The hero's properties count only once the other entity is known to be the player. Any one of
    // the remaining conditions, such as a shield or a touch by the feet shape, is enough to
    // prevent the scare.
    if (Entity::getIntegerProperty(hero, Key::Class) != EntityClass::Player || isScaring
        || getBoolProperty(Key::IsNeutralized) || Entity::getBoolProperty(hero, Key::PlayerIsFalling)
        || Entity::getFloatProperty(hero, Key::JumpOffset) == Globals::JumpOffset
        || Entity::hasFlagIntegerProperty(hero, Key::HasPowerUp, PowerUpBit::Shield)
        || collision->event.toiState == ToiState_Touching
        || collision->otherShape == shapes::playerFeetShape) {
        return;
    }
    scare();
}

void MonsterScareComponent::scare()
{
    MsgGetNode query(Msg_Get_Shake_Node, WorldCamera);
    sendMessage(query);
    eng::Node* shaken = query.node;
    // Leaving here keeps isScaring false, so a later collision can try again.
    if (!shaken || shaken->getActionByTag(scareShakeActionTag)) {
        return;
    }
    // The two moves, (-10, 10) and (10, -10), cancel out, so the node ends where it began. The
    // easing spans both, 0.2 seconds in all.
    auto* shake
        = eng::EaseElasticOut::create(eng::Sequence::create({eng::MoveBy::create(ShakeSeconds, ShakeOffset),
                                          eng::MoveBy::create(ShakeSeconds, -ShakeOffset)}),
            ShakeElasticPeriod);
    eng::Action* action = shaken->runAction(eng::Sequence::create(
        {shake, eng::CallFunc::create(componentCallback(*this, &MonsterScareComponent::endScare))}));
    // The tag sits on the outer sequence, so it is found until the shake and its callback are
    // done.
    action->setTag(scareShakeActionTag);
    playSoundFile(audioName);
    isScaring = true;
}

void MonsterScareComponent::endScare()
{
    // The action runs on the camera's node, which can outlive the monster.
    if (Entity::isValid(_owner)) {
        isScaring = false;
    }
}

} // namespace kz2
