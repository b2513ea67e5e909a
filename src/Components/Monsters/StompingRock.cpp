/*
 * Drives two rock monsters that react to the hero's height below them and to being stomped. Both
 * build a blink animation in awake, play it as a clone followed by its reverse, and drop it in
 * destruct; without it neither one starts or blinks. The platform rock queues a single action
 * sequence whose two stomps each end in land, which jolts the world layer and sends a shake
 * message. The roped rock answers a stomp with a force on its Box2D body, directed away from the
 * hero.
 */
#include "Components/Monsters/StompingRock.h"

#include "Actions/ActionEase.h"
#include "Actions/CompositeActions.h"
#include "Actions/InstantActions.h"
#include "Actions/IntervalActions.h"
#include "Base/Random.h"
#include "Components/Platforms/ObjectMotion.h"
#include "Components/Platforms/SplashSprites.h"
#include "Core/CommonPayloads.h"
#include "Core/ComponentPool.h"
#include "Core/Entity.h"
#include "Core/Globals.h"
#include "Core/Message.h"
#include "Core/NotificationCenter.h"
#include "Core/Physics/PhysicsComponent.h"
#include "Core/SceneMessages.h"
#include "Core/Vocabulary/MessageIds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "Scene/Node.h"

#include <box2d/box2d.h>

#include <cmath>

namespace kz2 {
namespace {

constexpr float StompSeconds = 0.16f; // up, and as long down
constexpr float PauseSeconds = 0.25f; // at least, between the stomps and the blink
constexpr float PauseSpread = 0.5f; // seconds a draw may add
constexpr float JoltPeriod = 0.1f; // of the elastic ease
constexpr float RockBlinkSeconds = 0.042f; // a frame
constexpr float RopeRockBlinkSeconds = 0.083f;
constexpr float RopeRockBlinkHold = 0.3f; // seconds the eyes stay shut
constexpr float PointsPerMetre = 32.0f;

float worldY(const eng::Node* node)
{
    return node->convertToWorldSpaceAR({0, 0}).y;
}

// The hero's height below the entity, or nothing when either has no node.
bool heroBelowWithin(EntityId entity, float distance)
{
    const eng::Node* own = entityNode(entity);
    const eng::Node* hero = entityNode(Globals::getPlayerEntityId());
    // Only height counts, and the difference is signed: a rock at 500 and a hero at 250 are 250
    // apart, within a reach of 300, while a hero above the rock gives a negative number and passes
    // too.
    return own && hero && worldY(own) - hero->getPositionY() < distance;
}

eng::FiniteTimeAction* pause()
{
    return eng::DelayTime::create(PauseSeconds + PauseSpread * eng::randomReal(0.0f, 1.0f));
}

} // namespace

void StompingRockMonsterBehavior::awake()
{
    blinkAction = themedAnimationOnce("stomping-rock-monster/rock-{}.png", 1, 4, RockBlinkSeconds);
}

void StompingRockMonsterBehavior::destruct()
{
    blinkAction = nullptr;
}

void StompingRockMonsterBehavior::handleMessage(Message& message)
{
    if (message.id != Msg_Stomped) {
        return;
    }
    setBoolProperty(Key::IsNeutralized, true);
    if (eng::Node* own = entityNode(_owner); own && blinkAction) {
        own->runAction(eng::Sequence::create({blinkAction->clone(), blinkAction->reverse()}));
    }
}

void StompingRockMonsterBehavior::startBlinkAndStomp()
{
    // A failed check leaves started false, so a later call can try again; once it is set, the
    // stomps are not queued a second time.
    if (started || !blinkAction || !Globals::getPlayerEntityId().isSet()
        || !heroBelowWithin(_owner, WakeDistance)) {
        return;
    }
    started = true;
    // Builds a new sequence on each call, since the queue below needs two: 0.16 s up, 0.16 s down,
    // then land.
    auto stomp = [this] {
        auto* up = eng::MoveBy::create(StompSeconds, {0, stompHeight});
        return eng::Sequence::create({up, up->reverse(),
            eng::CallFunc::create(componentCallback(*this, &StompingRockMonsterBehavior::land))});
    };
    eng::FiniteTimeAction* first = stomp();
    eng::FiniteTimeAction* firstPause = pause();
    eng::FiniteTimeAction* secondPause = pause();
    entityNode(_owner)->runAction(eng::Sequence::create(
        {first, firstPause, blinkAction->clone(), blinkAction->reverse(), secondPause, stomp()}));
}

void StompingRockMonsterBehavior::land()
{
    MsgGetNode query(Msg_Get_Layer_Node, static_cast<std::int32_t>(SceneLayerIndex::World));
    sendMessage(query);
    if (query.node) {
        auto* drop = eng::MoveBy::create(JoltSeconds, {0, -JoltDepth});
        // The reverse undoes the 20 point drop, so the layer ends where it began. The jolt lasts
        // 0.6 s and the second landing comes at least 0.82 s after the first (two pauses of 0.25 s
        // or more and a 0.32 s stomp), so the two do not overlap.
        query.node->runAction(
            eng::EaseElasticOut::create(eng::Sequence::create({drop, drop->reverse()}), JoltPeriod));
    }
    sendDelayedMessage(Message(Msg_Shake_Children_Off));
}

void RockAttachedToRope::awake()
{
    blinkAction = themedAnimationOnce("monster-rock{}.png", 1, 3, RopeRockBlinkSeconds);
}

void RockAttachedToRope::destruct()
{
    blinkAction = nullptr;
}

void RockAttachedToRope::startBlink()
{
    eng::Node* own = entityNode(_owner);
    if (blinked || !blinkAction || !own || !heroBelowWithin(_owner, BlinkDistance)) {
        return;
    }
    own->runAction(eng::Sequence::create(
        {blinkAction->clone(), eng::DelayTime::create(RopeRockBlinkHold), blinkAction->reverse()}));
    blinked = true;
}

void RockAttachedToRope::handleMessage(Message& message)
{
    if (message.id != Msg_Stomped) {
        return;
    }
    setBoolProperty(Key::IsNeutralized, true);
    pushAway();
}

void RockAttachedToRope::pushAway()
{
    const auto* physics = static_cast<PhysicsComponent*>(physicsComponentId.resolve());
    b2Body* body = physics ? physics->getBody() : nullptr;
    // Without a body there is neither push nor blink, though the neutralized flag is already set.
    if (!body) {
        return;
    }
    const eng::Node* hero = entityNode(Globals::getPlayerEntityId());
    const eng::Vec2 heroAt = hero ? hero->getPosition() / PointsPerMetre : eng::Vec2 {};
    b2Vec2 direction = body->GetPosition() - b2Vec2 {heroAt.x, heroAt.y};
    if (direction.Length() >= b2_epsilon) {
        direction.Normalize();
    }
    // Worked out once and kept, so a later change of mass or scaleWeight has no effect. A 2 kg
    // body with gravity scale 1 under a gravity of -10 gets |75 * 2 * 1 * -10| = 1500 N.
    if (pushForce == 0.0f) {
        pushForce = std::fabs(
            scaleWeight * body->GetMass() * body->GetGravityScale() * body->GetWorld()->GetGravity().y);
    }
    // Box2D forces move dynamic bodies only; a body of another type is not pushed but still
    // blinks.
    if (body->GetType() == b2_dynamicBody) {
        body->ApplyForceToCenter(pushForce * direction, true);
    }
    blink();
}

void RockAttachedToRope::blink() const
{
    if (eng::Node* own = entityNode(_owner); own && blinkAction) {
        own->runAction(eng::Sequence::create({blinkAction->clone(), blinkAction->reverse()}));
    }
}

} // namespace kz2
