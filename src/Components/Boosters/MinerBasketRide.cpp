/*
 * Turns the hero's touch of a pulley basket into either a clang or a ride, which runs as a small
 * state machine on the hero. On boarding, the basket's component creates the ride, gives it the
 * basket and tells the basket's parent that it is ready. The ride then takes control, lifts and
 * ends over successive performBehavior calls, while moveWithOffset keeps the hero and a copy of
 * the basket's front on the swinging basket. Msg_Pulley_Lift both ends the ride and gives the
 * basket its landing top. What startLift pushes and holds must be undone exactly once at the end.
 */
#include "Components/Boosters/MinerBasketRide.h"

#include "Actions/CompositeActions.h"
#include "Actions/InstantActions.h"
#include "Actions/IntervalActions.h"
#include "Components/Platforms/ObjectMotion.h"
#include "Components/Platforms/ObjectSound.h"
#include "Core/Broadcast.h"
#include "Core/CommonPayloads.h"
#include "Core/ComponentPool.h"
#include "Core/Entity.h"
#include "Core/GenerationMessages.h"
#include "Core/Globals.h"
#include "Core/Message.h"
#include "Core/NotificationCenter.h"
#include "Core/Physics/CollisionSystem.h"
#include "Core/Physics/PhysicsComponent.h"
#include "Core/SceneMessages.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/MessageIds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "EngineExt/NodeHelpers.h"
#include "Factory/Recipe.h"
#include "Game/SoundComponents.h"
#include "Math/Geometry.h"
#include "Scene/Director.h"
#include "Utils/NodeFunctions.h"
#include "Utils/SceneQueries.h"
#include "kz2/ShapeNames.h"

#include <box2d/box2d.h>

#include <cmath>

namespace kz2 {
namespace {

constexpr float SeatHeight = 53.0f; // points from the basket's anchor up to the hero's node
constexpr float LeanPerDegree = 30.0f / 90.0f; // points of lean per degree of swing
constexpr float FastestClang = -3.0f; // points a frame: a hero falling slower only clangs
constexpr float LowestBoarding = -10.0f; // points: a hero below the screen's bottom never boards
constexpr float ClangPauseSeconds = 1.0f;
constexpr float SwingImpulse = 40.0f; // per unit of moving direction
constexpr float ExitSideImpulse = 20.0f;
constexpr float ExitUpImpulse = 40.0f;
constexpr float LiftingJumpOffset = 1.0f; // points a frame the seated hero is told it rises
constexpr eng::Vec2 LandingTopPlace {0.0f, -20.0f}; // in the basket's root node
constexpr const char* BasketFrontName = "basketSprite";
constexpr const char* WoodSounds[] = {"audio-ogg/platform/caveman/pl_default_wood_1.ogg",
    "audio-ogg/platform/caveman/pl_default_wood_2.ogg", "audio-ogg/platform/caveman/pl_default_wood_3.ogg"};

// Positive degrees turn counter-clockwise with y pointing up: {0, 53} turned by 90 gives {-53, 0}.
eng::Vec2 turned(eng::Vec2 v, float degrees)
{
    const float a = eng::degreesToRadians(degrees);
    return {v.x * std::cos(a) - v.y * std::sin(a), v.x * std::sin(a) + v.y * std::cos(a)};
}

// Reads, changes and writes back the mask, so the bits of other power-ups the hero wears stay as
// they are.
void setMinerBasketBit(EntityId hero, bool on)
{
    const std::int32_t worn = Entity::getIntegerProperty(hero, Key::HasPowerUp);
    Entity::setIntegerProperty(
        hero, Key::HasPowerUp, on ? worn | PowerUpBit::MinerBasket : worn & ~PowerUpBit::MinerBasket);
}

// Puts a node at a world position, in the space of whatever holds it.
void placeAtWorld(eng::Node* node, eng::Vec2 world)
{
    if (!node) {
        return;
    }
    // A node's position is relative to its parent, so the world point is converted first; without
    // a parent it is used unchanged.
    const eng::Node* parent = node->getParent();
    node->setPosition(parent ? parent->convertToNodeSpace(world) : world);
}

// The anchor is the point a node turns about, so this world position does not shift when the
// basket merely rotates in place.
eng::Vec2 worldAnchor(const eng::Node* node)
{
    return node->convertToWorldSpace(node->getAnchorPointInPoints());
}

b2Body* bodyOf(EntityId entity)
{
    const auto* physics = Entity::getComponent<PhysicsComponent>(entity);
    return physics ? physics->getBody() : nullptr;
}

// A missing body, or one that is not dynamic, is left alone. The final true wakes a sleeping body
// so that the impulse takes effect.
void pushBody(b2Body* body, eng::Vec2 impulse)
{
    if (body && body->GetType() == b2_dynamicBody) {
        body->ApplyLinearImpulseToCenter({impulse.x, impulse.y}, true);
    }
}

} // namespace

eng::Vec2 basketSeatOffset(float rotation)
{
    return turned({0.0f, SeatHeight}, rotation);
}

// The lean is added before the turn, so it runs along the basket's own tilted floor. At 30 degrees
// the lean is 10 points, and {10, 53} turned by -30 gives about {35.2, 40.9}.
eng::Vec2 basketLeanOffset(float rotation)
{
    return turned({rotation * LeanPerDegree, SeatHeight}, -rotation);
}

// Collisions count until someone has boarded. The landing top is made once, and a lift message
// that finds no root node leaves it to a later one.
void MinerBasketBonusComponent::handleMessage(Message& message)
{
    if (message.id == Msg_Collision && armed) {
        onCollision(message);
    } else if (message.id == Msg_Pulley_Lift && !landingTopMade && getEntityRootNode(_owner)) {
        makeLandingTop();
    }
}

void MinerBasketBonusComponent::onCollision(const Message& message)
{
    const auto* touch = message.as<MsgOnCollision>();
    const EntityId hero = Globals::getPlayerEntityId();
    // Only the hero's own touch of this basket counts: a rock, a lump of coal or a shot never boards
    // anyone, and the contacts of the rig above reach the basket too.
    const bool touchedHere = touch && (touch->event.entityA == _owner || touch->event.entityB == _owner);
    if (!touchedHere || !hero.isSet() || touch->other != hero || carriesMonster()) {
        return;
    }
    const PropertyBag& bag = Entity::getPropertyBag(hero);
    // The property must exist, since a missing one says nothing about a fall. At -3 or faster,
    // such as -5, the hero may board; at -2 the basket clangs. A fast fall that canBoard refuses
    // ends here without a clang.
    if (bag.contains(Key::JumpOffset) && Entity::getFloatProperty(hero, Key::JumpOffset) <= FastestClang) {
        if (canBoard(hero)) {
            board(hero);
        }
        return;
    }
    clang(message);
}

// Looks at direct children only. The landing top is a child too, but its class is LiftHelper, so
// it does not count as a monster.
bool MinerBasketBonusComponent::carriesMonster() const
{
    for (const EntityId child : Entity::getChildren(_owner)) {
        if (Entity::isValid(child) && Entity::getIntegerProperty(child, Key::Class) == EntityClass::Monster) {
            return true;
        }
    }
    return false;
}

bool MinerBasketBonusComponent::canBoard(EntityId hero) const
{
    const std::int32_t worn = Entity::getIntegerProperty(hero, Key::HasPowerUp);
    const bool blocked = (worn & (PowerUpBit::PropellerHat | PowerUpBit::Jetpack)) != 0;
    const eng::Node* node = entityNode(hero);
    const Transform* basketTransform = Entity::getTransform(_owner);
    if (!node || !basketTransform || blocked || !Entity::getBoolProperty(hero, Key::PlayerIsFalling)
        || Entity::getBoolProperty(hero, Key::PlayerDidFall)
        || Entity::getBoolProperty(hero, Key::PlayerIsKnocked)
        || Entity::getBoolProperty(hero, Key::IsTrampolineJump)) {
        return false;
    }
    const float heroY = node->getPositionY();
    // Both limits include their own value. With the basket at 200 and a margin of 40, a hero at
    // 240 boards and one at 239 does not.
    return heroY >= LowestBoarding && heroY - basketTransform->getWorldPosition().y >= boardingMargin;
}

void MinerBasketBonusComponent::board(EntityId hero)
{
    // Disarmed first, and the basket known by its id: what boarding sends may reach this basket
    // again, or make components that move this one.
    armed = false;
    const EntityId self = _owner;
    // The shield is dropped before the ride exists, so the ride's own power-up bit is set after
    // that message has been handled.
    if (Entity::hasFlagIntegerProperty(hero, Key::HasPowerUp, PowerUpBit::Shield)) {
        MsgWithInt drop(Msg_Drop_Booster, EntityType::Shield);
        sendMessage(hero, drop);
    }
    eng::Node* root = getEntityRootNode(self);
    const float rotation = root ? root->getRotation() : 0.0f;
    placeAtWorld(
        entityNode(hero), Entity::getTransform(self)->getWorldPosition() + basketSeatOffset(rotation));
    // The ride needs its basket before awake, which looks for the front sprite in the basket's
    // node and seats the hero there.
    auto* ride = createComponent<MinerBasketLiftingComponent>(hero);
    ride->setBasket(root, self);
    ride->awake();
    // Sent after the ride is awake, so a lift message that comes back at once already finds a
    // component to receive it.
    Message ready(Msg_Pulley_Basket_Ready);
    sendMessage(Entity::getParent(self), ready);
    // The basket starts swinging the way the hero was moving; a direction of 0 gives no push.
    const auto direction = static_cast<float>(Entity::getIntegerProperty(hero, Key::MovingDirection));
    pushBody(bodyOf(self), {direction * SwingImpulse, 0.0f});
}

// Sounds when a contact begins, not while it lasts, and then stays silent until the delayed call
// clears the flag one second later.
void MinerBasketBonusComponent::clang(const Message& message)
{
    const auto* touch = message.as<MsgOnCollision>();
    if (bumped || touch->event.contactState != ContactState_Begun) {
        return;
    }
    bumped = true;
    if (eng::Node* root = getEntityRootNode(_owner)) {
        root->runAction(eng::Sequence::create({eng::DelayTime::create(ClangPauseSeconds),
            eng::CallFunc::create(componentCallback(*this, &MinerBasketBonusComponent::clearBump))}));
    }
    playSoundFile(ClangSound);
}

void MinerBasketBonusComponent::makeLandingTop()
{
    Recipe top(EntityType::StaticPlatformPair, EntityClass::LiftHelper, EntityLayer::Platforms);
    eng::Node* node = eng::Node::create();
    // Held first: the entity's node hands its own place to the node it takes.
    top.holdNode(node);
    node->setPosition(LandingTopPlace);
    getEntityRootNode(_owner)->addChild(node);
    top.body(shapes::platformTopShape, CollisionType::Static);
    top.visibilityFromShape(shapes::platformShape);
    Entity::addChild(_owner, top.id());
    Entity::setBoolProperty(top.id(), Key::HasOwnJumpAudio, true);
    top.attach<AudioOnJumpContactComponent>()->audioFiles.assign(
        std::begin(WoodSounds), std::end(WoodSounds));
    // Set before the entity is announced to the scene, so another lift message arriving meanwhile
    // cannot make a second top.
    landingTopMade = true;
    MsgWithEntity add(Msg_Add_Entity_To_Scene, top.id());
    sendMessage(add);
}

// The parent is remembered now because basketHolds later compares against it to notice that the
// basket has left its rig.
void MinerBasketLiftingComponent::setBasket(eng::Node* node, EntityId entity)
{
    basketNode = node;
    basket = entity;
    rig = Entity::getParent(entity);
}

void MinerBasketLiftingComponent::awake()
{
    if (auto* front = basketNode
            ? dynamic_cast<eng::Sprite*>(findFirstNodeWithName(BasketFrontName, basketNode.get()))
            : nullptr) {
        front->setCascadeOpacityEnabled(false);
        // A separate sprite with the same frame is needed because the basket's own front stays
        // inside the basket's node and cannot be layered over the hero independently.
        frontSprite = eng::Sprite::createWithSpriteFrame(front->getSpriteFrame());
        // Drawn in front of the world's layers: the hero sits behind the basket's front.
        if (eng::Node* world = getSceneLayerNode(SceneLayerIndex::World)) {
            addNodeToLayerWithCameraMask(frontSprite.get(), world, 0);
        }
    }
    setMinerBasketBit(_owner, true);
    // If the basket is already gone, the hero is not seated here and the first performBehavior
    // abandons the ride.
    if (basketHolds()) {
        basketPosition = worldAnchor(basketNode.get());
        seatHero();
    }
}

void MinerBasketLiftingComponent::destruct()
{
    // A ride cut short by its hero's end still leaves the hero as it found it.
    if (state != State::Over) {
        restoreHero(true);
        if (frontSprite) {
            frontSprite->removeFromParent();
        }
    }
    frontSprite = nullptr;
    basketNode = nullptr;
}

void MinerBasketLiftingComponent::handleMessage(Message& message)
{
    if (message.id == Msg_Player_Lost) {
        endAtRunEnd();
    } else if (message.id == Msg_Pulley_Lift) {
        if (state == State::Lifting) {
            state = State::Ending;
        } else {
            // The pulley may finish before the lift has begun. The request is kept: the first
            // update starts the lift, the second moves to Ending and the third finishes.
            endRequested = true;
        }
    }
}

void MinerBasketLiftingComponent::performBehavior()
{
    switch (state) {
    case State::TakeControl:
        if (!basketHolds()) {
            abandon();
            break;
        }
        getPlayerControl();
        startLift();
        break;
    case State::Lifting:
        if (!basketHolds()) {
            finish();
            break;
        }
        // Written again on each lifting update, so the hero keeps reading as rising slowly and not
        // as falling.
        Entity::setFloatProperty(_owner, Key::JumpOffset, LiftingJumpOffset);
        if (endRequested) {
            endRequested = false;
            state = State::Ending;
        }
        break;
    case State::Ending:
        finish();
        break;
    case State::Over:
    default:
        break;
    }
}

// The offset is ignored because the position is read from the basket itself, which carries both
// the pulley's lift and the swing.
void MinerBasketLiftingComponent::moveWithOffset(float /*offset*/)
{
    if (state != State::Lifting || !basketHolds()) {
        return;
    }
    basketPosition = worldAnchor(basketNode.get());
    const float r = basketNode->getRotation();
    if (eng::Node* hero = entityNode(_owner)) {
        hero->setRotation(r);
        placeAtWorld(hero, basketPosition + basketLeanOffset(r));
    }
    placeFrontSprite(r);
}

void MinerBasketLiftingComponent::getPlayerControl()
{
    Entity::setBoolProperty(_owner, Key::CollisionsDisabled, true);
    Entity::setBoolProperty(_owner, Key::PlayerCanShoot, false);
    // Clearing the fall also keeps canBoard of another basket from accepting this hero during the
    // ride.
    Entity::setBoolProperty(_owner, Key::PlayerIsFalling, false);
    Entity::setBoolProperty(_owner, Key::PlayerCanMove, false);
}

void MinerBasketLiftingComponent::startLift()
{
    state = State::Lifting;
    basketPosition = Entity::getTransform(basket)->getWorldPosition();
    seatHero();
    // The safe area, camera offset and scene hold begun here are the three things finish and
    // endAtRunEnd release again.
    broadcast(Msg_Push_Safe_Area);
    setCameraOffset(CameraOffset);
    broadcast(Msg_Hold_Scenes);
}

void MinerBasketLiftingComponent::releasePlayerControl()
{
    restoreHero(true);
    // Comes after the hero is restored and replaces the small rise reported during the lift, so
    // the hero leaves with a real jump.
    Entity::setFloatProperty(_owner, Key::JumpOffset, ExitJump);
}

void MinerBasketLiftingComponent::endLift()
{
    // Both calls are delayed because this component is still running. The sprite's is queued
    // before the removal, since destruct of an ended ride drops its reference without detaching
    // the sprite from the world layer. The id is resolved again in case the ride has gone by then.
    sendDelayedMessage(MsgWithFunction([id = getComponentId()] {
        auto* live = static_cast<MinerBasketLiftingComponent*>(id.resolve());
        if (live && live->frontSprite) {
            live->frontSprite->removeFromParent();
        }
    }));
    sendDelayedMessage(
        MsgWithFunction([hero = _owner] { Entity::removeComponent<MinerBasketLiftingComponent>(hero); }));
    const eng::Node* hero = entityNode(_owner);
    const float halfWidth = eng::Director::getInstance()->getVisibleSize().width * 0.5f;
    // The basket is knocked towards the nearer side: with a visible width of 640, a hero at 400
    // gives +20 and one at 320 or less gives -20.
    const float side = hero && hero->getPositionX() > halfWidth ? ExitSideImpulse : -ExitSideImpulse;
    if (Entity::isValid(basket)) {
        pushBody(bodyOf(basket), {side, ExitUpImpulse});
    }
}

// The basket is still there and still hangs from the rig that lifts it: a cut rope leaves it to fall
// on its own, and a rig that goes takes the lift along.
bool MinerBasketLiftingComponent::basketHolds() const
{
    if (!basketNode || !Entity::isValid(basket)) {
        return false;
    }
    // A basket that had no parent at boarding has no rig to lose, so its own validity is enough.
    return !rig.isSet() || (Entity::isValid(rig) && Entity::getParent(basket) == rig);
}

void MinerBasketLiftingComponent::finish()
{
    releasePlayerControl();
    endLift();
    broadcast(Msg_Pop_Safe_Area);
    setCameraOffset(0);
    state = State::Over;
    MsgReleaseScenes release(0.0f, 0.0f);
    sendMessage(release);
}

// The basket went before the lift began: nothing was held yet but the hero.
void MinerBasketLiftingComponent::abandon()
{
    releasePlayerControl();
    endLift();
    state = State::Over;
}

// The run's end owns the hero's movement and shooting from here on; the ride hands back the rest and
// lets the camera and the world go.
void MinerBasketLiftingComponent::endAtRunEnd()
{
    if (state == State::Over) {
        return;
    }
    // Before the lift starts nothing was pushed or held, so popping and releasing then would have
    // no matching start.
    const bool started = state != State::TakeControl;
    restoreHero(false);
    endLift();
    if (started) {
        broadcast(Msg_Pop_Safe_Area);
        setCameraOffset(0);
        MsgReleaseScenes release(0.0f, 0.0f);
        sendMessage(release);
    }
    state = State::Over;
}

void MinerBasketLiftingComponent::restoreHero(bool movement) const
{
    // The hero may already be gone when destruct calls this, and then there is nothing to restore.
    if (!Entity::isValid(_owner)) {
        return;
    }
    if (eng::Node* node = entityNode(_owner)) {
        node->setRotation(0.0f);
    }
    Entity::setBoolProperty(_owner, Key::CollisionsDisabled, false);
    if (movement) {
        Entity::setBoolProperty(_owner, Key::PlayerCanShoot, true);
        Entity::setBoolProperty(_owner, Key::PlayerCanMove, true);
    }
    setMinerBasketBit(_owner, false);
}

// Needs a live basketNode and an up-to-date basketPosition; callers check basketHolds and set the
// position first.
void MinerBasketLiftingComponent::seatHero() const
{
    const float r = basketNode->getRotation();
    placeAtWorld(entityNode(_owner), basketPosition + basketSeatOffset(r));
    placeFrontSprite(r);
}

void MinerBasketLiftingComponent::placeFrontSprite(float rotation) const
{
    if (frontSprite) {
        placeAtWorld(frontSprite.get(), basketPosition);
        frontSprite->setRotation(rotation);
    }
}

} // namespace kz2
