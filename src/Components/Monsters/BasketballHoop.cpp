/*
 * Turns a ball's contacts with the sensors of one hoop into a basket, with its sounds, net
 * movement, light and coins. handleMessage() filters the collision and routes it by the shape that
 * was hit. Progress is kept partly here, in the list of balls that entered, and partly on the ball
 * as properties, because each step arrives in its own message. score() ends the path by marking
 * the ball, after which handleMessage() drops its contacts.
 */
#include "Components/Monsters/BasketballHoop.h"

#include "Actions/CompositeActions.h"
#include "Actions/IntervalActions.h"
#include "Base/Random.h"
#include "Components/Boosters/SceneCollectibles.h"
#include "Components/Platforms/ObjectMotion.h"
#include "Components/Platforms/ObjectSound.h"
#include "Core/CommonPayloads.h"
#include "Core/Entity.h"
#include "Core/GameEvent.h"
#include "Core/NotificationCenter.h"
#include "Core/Physics/CollisionSystem.h"
#include "Core/Physics/PhysicsComponent.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "EngineExt/NodeHelpers.h"
#include "Utils/Random.h"
#include "kz2/ShapeNames.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace kz2 {
namespace {

constexpr const char* ScoredTask = "basketballScored";
constexpr std::int32_t EntryMask = 0x1; // the hero's bits: a ball in the net no longer hits it
constexpr int OrdinaryBasket = 1; // coins
constexpr int ThreePointBasket = 3;
constexpr eng::Vec2 NetStretch {1.0f, 1.2f};
constexpr float NetStretchSeconds = 0.075f;
constexpr float NetReturnSeconds = 0.175f;
constexpr int TiltChance = 29; // of draws in [0, 100]
constexpr float TiltLeast = 8.0f; // degrees
constexpr float TiltMost = 12.0f;
constexpr float DownwardPull = 0.98f; // share of the way to straight down
constexpr eng::Color3B ScoredLight {255, 0, 0};

constexpr std::array<const char*, 3> RimSounds {"object/basketball/ch_ball_miss_rim_hit_1",
    "object/basketball/ch_ball_miss_rim_hit_2", "object/basketball/ch_ball_miss_rim_hit_3"};
constexpr std::array<const char*, 3> BasketSounds {"object/basketball/ch_score_deafult_1",
    "object/basketball/ch_score_deafult_2", "object/basketball/ch_score_deafult_3"};
constexpr std::array<const char*, 3> ThreePointerSounds {"object/basketball/ch_score_3-pointer_1",
    "object/basketball/ch_score_3-pointer_2", "object/basketball/ch_score_3-pointer_3"};
constexpr const char* ApplauseSound = "object/basketball/ch_score_3-applause";

// N is deduced from the array, and the draw includes both ends, so three sounds give indices 0 to
// 2. The array must not be empty.
template<std::size_t N> void playOneOf(const std::array<const char*, N>& sounds)
{
    playSoundNamed(sounds[static_cast<std::size_t>(eng::randomInt(0, static_cast<int>(N) - 1))]);
}

bool contains(const std::vector<EntityId>& balls, EntityId ball)
{
    return std::find(balls.begin(), balls.end(), ball) != balls.end();
}

} // namespace

void BasketballHoopPostBehaviorComponent::destruct()
{
    _netSprite = nullptr;
    _semaphoreSprite = nullptr;
    _threePointBalls.clear();
    _targetingBalls.clear();
    _passedBalls.clear();
}

void BasketballHoopPostBehaviorComponent::handleMessage(Message& message)
{
    const auto* collision = message.id == Msg_Collision ? message.as<MsgOnCollision>() : nullptr;
    if (!collision) {
        return;
    }
    const EntityId ball = collision->other;
    const std::int32_t type = Entity::getIntegerProperty(ball, Key::Type);
    const bool heroBall = type == EntityType::BasketballProjectile;
    // The BallPassed mark sits on the ball, not on the hoop, so a ball that has scored is ignored
    // by other hoops too, down to its rim sounds.
    if ((!heroBall && type != EntityType::BasketballAIBall)
        || Entity::getBoolProperty(ball, Key::BallPassed)) {
        return;
    }
    // Read before the branches below can change the mark: the middle sensor sets it and score()
    // clears it. score() works from this copy.
    const bool carriedScore = Entity::getBoolProperty(ball, Key::BallScored);
    const bool sensor = collision->event.sensor;
    const std::uint64_t shape = collision->ownShape;
    // The list lets a ball in once per hoop, so bouncing back over the entry sensor does not
    // repeat the messages of enter().
    if (sensor && shape == shapes::hoopEntrySensorShape && !contains(_passedBalls, ball)) {
        enter(ball);
    }
    // The mark goes only to a ball that enter() has listed; one that comes up through the net from
    // below gains nothing here.
    if (sensor && shape == shapes::hoopMiddleSensorShape && contains(_passedBalls, ball) && !carriedScore) {
        Entity::setBoolProperty(ball, Key::BallScored, true);
    }
    if (sensor && shape == shapes::hoopScoreSensorShape && (!heroBall || carriedScore)) {
        score(ball, heroBall, carriedScore);
    }
    if (shape == shapes::hoopRimShape) {
        playOneOf(RimSounds);
    }
}

void BasketballHoopPostBehaviorComponent::enter(EntityId ball)
{
    _passedBalls.push_back(ball);
    // In the net the ball is drawn in front of the rim and no longer touches the hero.
    Entity::setIntegerProperty(ball, Key::Layer, EntityLayer::Projectiles);
    MsgWithInt mask(Msg_Remove_Collision_Mask, EntryMask);
    // The mask message is addressed to the ball itself, while the detach message goes out without
    // an addressee and carries the ball as its payload.
    sendMessage(ball, mask);
    MsgWithEntity detach(Msg_Detach_Entity, ball);
    sendMessage(detach);
}

void BasketballHoopPostBehaviorComponent::score(EntityId ball, bool heroBall, bool carriedScore)
{
    if (carriedScore) {
        MsgGameEventMessage task(GameEventCode::TaskCompleted, eng::Value(ScoredTask));
        sendMessage(task);
        Entity::setBoolProperty(ball, Key::BallScored, false);
    }
    squashNet();
    // This test and the coin test below need _scoredOnce to be still false during the first
    // basket, so it is set after both.
    if (heroBall && !_scoredOnce) {
        tiltOnFirstHeroBasket();
    }
    steerDown(ball);
    const bool threePoint = contains(_threePointBalls, ball);
    if (threePoint) {
        playOneOf(ThreePointerSounds);
        playSoundNamed(ApplauseSound);
    } else {
        playOneOf(BasketSounds);
    }
    if (heroBall) {
        if (!_scoredOnce) {
            MsgItemCollected coins(EntityType::SceneCoin, "", threePoint ? ThreePointBasket : OrdinaryBasket);
            sendMessage(coins);
        }
        if (_semaphoreSprite) {
            _semaphoreSprite->setColor(ScoredLight);
        }
        _scoredOnce = true;
    }
    Entity::setBoolProperty(ball, Key::BallPassed, true);
}

void BasketballHoopPostBehaviorComponent::squashNet()
{
    if (_netSprite) {
        // ScaleTo works towards absolute scales, so the net ends at 1 after 0.25 seconds in all,
        // whatever scale it had at the start.
        _netSprite->runAction(
            eng::Sequence::create({eng::ScaleTo::create(NetStretchSeconds, NetStretch.x, NetStretch.y),
                eng::ScaleTo::create(NetReturnSeconds, 1.0f, 1.0f)}));
    }
}

void BasketballHoopPostBehaviorComponent::tiltOnFirstHeroBasket()
{
    // Draws of 0 to 29 pass, 30 of 101 values, so about three first baskets in ten tilt the hoop.
    if (eng::randomInt(0, 100) > TiltChance) {
        return;
    }
    if (eng::Node* root = getEntityRootNode(_owner)) {
        root->setRotation(eng::randomReal(TiltLeast, TiltMost) * getRandomSignum());
    }
}

void BasketballHoopPostBehaviorComponent::steerDown(EntityId ball)
{
    auto* physics = Entity::getComponent<PhysicsComponent>(ball);
    b2Body* body = physics ? physics->getBody() : nullptr;
    // A level or rising ball keeps its course. Requiring a negative y also keeps the vector below
    // away from zero length, since its y is then under -0.98.
    if (!body || body->GetLinearVelocity().y >= 0.0f || body->GetType() == b2_staticBody) {
        return;
    }
    const b2Vec2 velocity = body->GetLinearVelocity();
    // Only the direction changes, as the old speed is put back afterwards. A velocity of (3, -4)
    // has speed 5 and blends to (0.06, -1.06); normalized and scaled by 5 it becomes about (0.28,
    // -4.99).
    b2Vec2 direction = velocity + DownwardPull * (b2Vec2(0.0f, -1.0f) - velocity);
    direction.Normalize();
    const float speed = velocity.Length();
    body->SetLinearVelocity(speed * direction);
    body->SetAwake(true);
}

} // namespace kz2
