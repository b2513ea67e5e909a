/*
 * Swallows coins, balls and the hero on contact, each in its own way. Coins and balls shrink under
 * actions that end by broadcasting their removal, and a ball is also steered towards the centre on
 * each update. The hero is drawn in by performBehavior() while a separate action shrinks the
 * figure and then reports the loss. Once the hero is caught, hasCaptured shuts out further
 * contacts. The plumber variant runs the same handling first and then closes its lid.
 */
#include "Components/Monsters/BlackHole.h"

#include "Actions/CompositeActions.h"
#include "Actions/InstantActions.h"
#include "Actions/IntervalActions.h"
#include "Components/Platforms/ObjectMotion.h"
#include "Components/Platforms/ObjectSound.h"
#include "Core/ComponentPool.h"
#include "Core/Entity.h"
#include "Core/EntityBroadcast.h"
#include "Core/Globals.h"
#include "Core/NotificationCenter.h"
#include "Core/Physics/CollisionSystem.h"
#include "Core/Physics/PhysicsComponent.h"
#include "Core/SceneMessages.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "EngineExt/NodeHelpers.h"
#include "Resources/SpriteComponent.h"

#include <algorithm>

namespace kz2 {
namespace {

constexpr const char* HeroSound = "audio-ogg/black-hole.ogg";
constexpr const char* BallSound = "object/basketball/ch_ball_blackhole";
constexpr const char* LidSound = "audio-ogg/blackhole-door-close.ogg";
constexpr float CoinShrinkSeconds = 0.25f;
constexpr float BallSeconds = 0.5f;
constexpr float BallFadeSeconds = 0.3f;
constexpr float BallPull = 0.5f; // share of the way to the centre that the ball aims at each update
constexpr float BallSteer = 0.33f; // share of the aim that the ball's step takes over each update
constexpr float LidDelay = 0.3f; // seconds
constexpr float LidSeconds = 0.15f;
constexpr float LidTurn = -90.0f; // degrees

// The action holds the entity by id and acts only when its sequence reaches it, so it belongs
// last, after the shrinking.
eng::FiniteTimeAction* removeLater(EntityId entity)
{
    return eng::CallFunc::create([entity] { broadcastEntityMessage(Msg_Remove_Entity_From_Scene, entity); });
}

} // namespace

void BlackHoleBehaviorComponent::handleMessage(Message& message)
{
    const auto* collision = message.id == Msg_Collision ? message.as<MsgOnCollision>() : nullptr;
    if (!collision || hasCaptured || !Entity::isValid(collision->other)) {
        return;
    }
    const EntityId other = collision->other;
    switch (Entity::getIntegerProperty(other, Key::Type)) {
    case EntityType::SceneCoin:
        swallowCoin(other);
        break;
    case EntityType::BasketballProjectile:
        swallowBall(other);
        break;
    case EntityType::Player:
        captureHero(other);
        break;
    default:
        break;
    }
}

void BlackHoleBehaviorComponent::swallowCoin(EntityId coin)
{
    eng::Node* node = entityNode(coin);
    if (!node) {
        return;
    }
    // Set before the shrinking starts, since the coin stays in the scene for another quarter of a
    // second.
    Entity::setBoolProperty(coin, Key::CollisionsDisabled, true);
    node->runAction(
        eng::Sequence::create({eng::ScaleTo::create(CoinShrinkSeconds, 0.0f), removeLater(coin)}));
}

void BlackHoleBehaviorComponent::swallowBall(EntityId ball)
{
    eng::Node* node = entityNode(ball);
    if (!node) {
        return;
    }
    ballVelocity = {};
    if (auto* physics = Entity::getComponent<PhysicsComponent>(ball)) {
        if (const b2Body* body = physics->getBody()) {
            // The ball's speed must be taken over before the physics component is removed below.
            // Without a body it starts from zero.
            ballVelocity = {body->GetLinearVelocity().x, body->GetLinearVelocity().y};
        }
        Entity::setBoolProperty(ball, Key::CollisionsDisabled, true);
        const ComponentId body = physics->getComponentId();
        Entity::removeComponent(ball, body);
    } else {
        Entity::setBoolProperty(ball, Key::CollisionsDisabled, true);
    }
    // The action can outlive this component, so it keeps the id and looks the hole up on each
    // update. If the hole is gone, the ball stops being steered but still shrinks and is removed.
    auto steer = [hole = getComponentId(), ball](float) {
        if (auto* self = ComponentAllocator<BlackHoleBehaviorComponent>::get(hole)) {
            self->steerBall(ball);
        }
    };
    // The float action serves only as a callback on each update; its value is ignored. The three
    // run together, so removal follows after 0.5 seconds, 0.2 after the fade has ended.
    node->runAction(eng::Sequence::create(
        {eng::Spawn::create({eng::ActionFloat::create(BallSeconds, 0, 1, steer),
             eng::ScaleTo::create(BallSeconds, 0.0f), eng::FadeTo::create(BallFadeSeconds, 0)}),
            removeLater(ball)}));
    playSoundNamed(BallSound);
}

void BlackHoleBehaviorComponent::steerBall(EntityId ball)
{
    eng::Node* node = entityNode(ball);
    const eng::Node* hole = entityNode(_owner);
    if (!node || !hole) {
        return;
    }
    const eng::Vec2 aim = (hole->getPosition() - node->getPosition()) * BallPull;
    // The step closes a third of its gap to the aim, so a ball flying past bends inwards instead
    // of turning at once. From rest, 100 points away, the aim is 50 and the first step 16.5; then
    // the aim is 41.75 and the step about 24.8. Steps count per update and are not scaled by time.
    ballVelocity += (aim - ballVelocity) * BallSteer;
    node->setPosition(node->getPosition() + ballVelocity);
}

void BlackHoleBehaviorComponent::captureHero(EntityId hero)
{
    const eng::Node* hole = entityNode(_owner);
    const auto* sprite = Entity::getComponent<SpriteComponent>(hero);
    eng::Node* figure = sprite ? sprite->getNode() : nullptr;
    const eng::Node* heroNode = entityNode(hero);
    // Tested before anything is changed, so a missing node leaves the hero free and a later
    // contact can try again.
    if (!hole || !figure || !heroNode) {
        return;
    }
    Entity::setBoolProperty(hero, Key::PlayerCanMove, false);
    Entity::setBoolProperty(hero, Key::PlayerCanShoot, false);
    Entity::setBoolProperty(hero, Key::CollisionsDisabled, true);
    // The plumber's hole too: the run's end knows one black hole.
    Entity::setIntegerProperty(hero, Key::KillerType, EntityType::BlackHoleMonster);
    // Kept relative to the hole; performBehavior() shrinks this offset to zero.
    captureOffset = heroNode->getPosition() - hole->getPosition();
    capturedEntity = hero;
    // Set before the messages below go out, so a contact reported while they are handled is
    // ignored.
    hasCaptured = true;
    // The figure is scaled here while performBehavior() moves the hero's entity node. Both use
    // PullSeconds, so the two effects should keep the same length.
    figure->runAction(
        eng::Sequence::create({eng::ScaleTo::create(PullSeconds, 0.0f), eng::CallFunc::create([] {
                                   Message lost(Msg_Player_Lost);
                                   sendMessage(lost);
                               })}));
    playSoundFile(HeroSound);
    MsgWithFlag captured(Msg_Player_Captured, true);
    sendMessage(captured);
    broadcastEntityMessage(Msg_Player_Caught, _owner);
}

void BlackHoleBehaviorComponent::performBehavior()
{
    if (!hasCaptured) {
        return;
    }
    captureTime += CoreTime::deltaTime;
    // Runs from 1 down to 0 and stays there, which holds the hero on the centre afterwards. With
    // an offset of (40, -20), half the time leaves (20, -10). The hole's position is read anew
    // each time, so the hero follows a hole that moves.
    const float k = 1.0f - std::clamp(captureTime, 0.0f, PullSeconds) / PullSeconds;
    eng::Node* hero = entityNode(capturedEntity);
    const eng::Node* hole = entityNode(_owner);
    if (hero && hole) {
        hero->setPosition(hole->getPosition() + captureOffset * k);
    }
}

void BlackHolePlumberComponent::handleMessage(Message& message)
{
    // Copied to locals because members must not be read after the base call until the component
    // has been found again.
    const EntityId own = _owner;
    const ComponentId id = _id;
    BlackHoleBehaviorComponent::handleMessage(message);
    // The catch broadcasts; find this component again before touching it.
    auto* self = ComponentAllocator<BlackHolePlumberComponent>::get(id);
    if (!self || message.id != Msg_Collision || self->isLidClosed) {
        return;
    }
    // Set before the lid is looked up, so the closing is tried once. It follows the first
    // collision message that gets here, whether or not the base class swallowed anything.
    self->isLidClosed = true;
    if (eng::Node* lid = findFirstNodeWithName(LidName, own)) {
        // The sound starts with the turn, after 0.3 seconds, and the lid comes to rest at 0.45.
        // RotateBy is relative, so a second run would turn the lid further.
        lid->runAction(eng::Sequence::create(
            {eng::DelayTime::create(LidDelay), eng::CallFunc::create([] { playSoundFile(LidSound); }),
                eng::RotateBy::create(LidSeconds, LidTurn)}));
    }
}

} // namespace kz2
