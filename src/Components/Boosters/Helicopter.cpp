/*
 * Carries the hero upward in a helicopter for a few seconds. The pick-up component checks the
 * touch, places the hero at the helicopter and adds a flying component to the hero. That component
 * steps through its states in performBehavior: it takes control from the player, starts the
 * flight, updates speed and lean while flying, and finally hands control back. The empty
 * helicopter goes on as a separate falling entity. What the start changes, such as collisions,
 * shooting, safe area, camera offset and held scenes, is undone at the finish.
 */
#include "Components/Boosters/Helicopter.h"

#include "Actions/CompositeActions.h"
#include "Actions/InstantActions.h"
#include "Actions/IntervalActions.h"
#include "Components/Boosters/BoosterRoad.h"
#include "Components/Platforms/ObjectMotion.h"
#include "Components/Platforms/ObjectSound.h"
#include "Components/Player/PlayerMessages.h"
#include "Core/Broadcast.h"
#include "Core/CommonPayloads.h"
#include "Core/ComponentPool.h"
#include "Core/Entity.h"
#include "Core/GenerationMessages.h"
#include "Core/Globals.h"
#include "Core/Message.h"
#include "Core/NotificationCenter.h"
#include "Core/Physics/CollisionSystem.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "EngineExt/AudioFade.h"
#include "EngineExt/NodeHelpers.h"
#include "Recipes/AviatorRecipes.h"
#include "Resources/ResourceHelper.h"
#include "Resources/SpriteComponent.h"
#include "Resources/ThemedFrames.h"

namespace kz2 {
namespace {

constexpr float FlightSeconds = 5.0f;
constexpr float PeakSpeed = 60.0f; // points a reference frame
constexpr float PeakSeconds = 2.5f;
// Follows from the peak: 60 / 2.5² = 9.6, which brings the speed to zero at both ends of the five
// seconds. A change to the peak or the duration needs a new value here.
constexpr float SpeedCurve = 9.6f; // points a reference frame lost per second squared from the peak
constexpr float TiltRate = 10.0f; // of the gap to the wanted lean, closed per second
constexpr float TiltPerSteering = 0.2f; // degrees per square point of the frame's steering
constexpr std::int32_t CameraOffset = 100; // points the camera keeps the hero below its threshold
constexpr float ExitLift = 8.0f; // points a reference frame the empty helicopter starts upward with
constexpr float RotorFrameSeconds = 0.05f;
constexpr unsigned RotorLoops = 161;
constexpr float LoopFadeInSeconds = 2.0f;
constexpr float LoopFadeOutSeconds = 1.0f;
constexpr const char* LoopSound = "audio-ogg/helicopter-loop.ogg";
constexpr const char* MainRotorFrames = "propeller-helicopter/{}.png";
constexpr const char* TailRotorFrames = "minipropeller/{}.png";

// Changes one bit of the shared mask and writes the rest back as it was.
void setPowerUpBit(EntityId hero, bool on)
{
    const std::int32_t worn = Entity::getIntegerProperty(hero, Key::HasPowerUp);
    Entity::setIntegerProperty(
        hero, Key::HasPowerUp, on ? worn | PowerUpBit::Helicopter : worn & ~PowerUpBit::Helicopter);
}

// Puts the hero at a world position, in the space of the layer that holds it.
void moveHeroTo(EntityId hero, eng::Vec2 world)
{
    eng::Node* node = entityNode(hero);
    if (!node) {
        return;
    }
    // A node's position is relative to its parent, so the world point is converted first; without
    // a parent the two are the same.
    const eng::Node* parent = node->getParent();
    node->setPosition(parent ? parent->convertToNodeSpace(world) : world);
}

} // namespace

float helicopterRideSpeed(float seconds)
{
    const float fromPeak = seconds - PeakSeconds;
    return PeakSpeed - SpeedCurve * fromPeak * fromPeak;
}

// Closes part of the gap to the wanted lean. From tilt 0, steering 10 and direction 1 want 0.2 *
// 100 = 20 degrees, and a step of 0.016 seconds gives 3.2. Squaring loses the sign of the
// steering, so direction supplies the side.
float helicopterTilt(float tilt, float steering, float direction, float seconds)
{
    return tilt + seconds * TiltRate * (TiltPerSteering * steering * steering * direction - tilt);
}

bool HelicopterBonusComponent::acceptsTouch(const Message& message) const
{
    const auto* touch = message.id == Msg_Collision ? message.as<MsgOnCollision>() : nullptr;
    if (!touch || taken) {
        return false;
    }
    // Only the hero's own touch of this helicopter counts: contacts of its platform reach it too,
    // and neither a shot nor a landing on the platform may start a ride.
    const EntityId hero = Globals::getPlayerEntityId();
    const bool touchedHere = touch->event.entityA == _owner || touch->event.entityB == _owner;
    return hero.isSet() && touch->other == hero && touchedHere;
}

void HelicopterBonusComponent::handleMessage(Message& message)
{
    if (!acceptsTouch(message)) {
        return;
    }
    const EntityId hero = Globals::getPlayerEntityId();
    const std::int32_t worn = Entity::getIntegerProperty(hero, Key::HasPowerUp);
    // A refused touch leaves the pick-up untaken, so the hero can still board later.
    if ((worn & (PowerUpBit::PropellerHat | PowerUpBit::Jetpack)) != 0
        || Entity::getBoolProperty(hero, Key::IsTrampolineJump)) {
        return;
    }
    // The shield is told to drop before the ride begins, so that the two are not worn together.
    if ((worn & PowerUpBit::Shield) != 0) {
        MsgWithInt drop(Msg_Drop_Booster, EntityType::Shield);
        sendMessage(hero, drop);
    }
    startRide(hero);
}

void HelicopterBonusComponent::startRide(EntityId hero)
{
    // Clears the speed left from the last jump, then puts the hero where the helicopter stands so
    // that the ride begins there.
    Entity::setFloatProperty(hero, Key::JumpOffset, 0.0f);
    if (const auto* sprite = Entity::getComponent<SpriteComponent>(_owner); sprite && sprite->getNode()) {
        const eng::Node* node = sprite->getNode();
        moveHeroTo(hero, node->convertToWorldSpace(node->getAnchorPointInPoints()));
    }
    // The pick-up is hidden by a delayed message, which looks its sprite up again by id because
    // the entity may be gone by then.
    sendDelayedMessage(MsgWithFunction([pickUp = _owner] {
        if (const auto* sprite = Entity::getComponent<SpriteComponent>(pickUp); sprite && sprite->getNode()) {
            sprite->getNode()->setVisible(false);
        }
    }));
    createComponent<HelicopterFlyingComponent>(hero)->awake();
    // Makes acceptsTouch refuse further contacts, so one helicopter gives one ride.
    taken = true;
}

void HelicopterFlyingComponent::awake()
{
    helicopterSprite = resourceHelper::getSpriteForTheme(AviatorArt::Helicopter);
    if (!helicopterSprite) {
        // The ride is timed on the body, so it needs one even when its art is missing.
        helicopterSprite = eng::Sprite::create();
    }
    helicopterSprite->setAnchorPoint(AviatorArt::HelicopterAnchor);
    const HelicopterRotors rotors = addHelicopterRotors(helicopterSprite.get());
    mainRotorSprite = rotors.main;
    tailRotorSprite = rotors.tail;
    // Set as soon as the component wakes, before the first performBehavior, so other pick-ups
    // already see the helicopter as worn.
    setPowerUpBit(_owner, true);
    MsgAttachNode attach(Msg_Attach_Front_Node, helicopterSprite.get());
    sendMessage(_owner, attach);
}

void HelicopterFlyingComponent::destruct()
{
    // A ride cut short (the scene going) must not leave its loop playing.
    stopSound(loopSound);
    mainRotorSprite = nullptr;
    tailRotorSprite = nullptr;
    helicopterSprite = nullptr;
}

// One state is handled per call: the call that starts the flight does not move the hero yet, and
// once the state is Over further calls do nothing until the component is removed.
void HelicopterFlyingComponent::performBehavior()
{
    switch (state) {
    case State::TakeControl:
        getPlayerControl();
        startFlight();
        break;
    case State::Flying:
        fly();
        break;
    case State::Ending:
        finish();
        break;
    case State::Over:
    default:
        break;
    }
}

void HelicopterFlyingComponent::getPlayerControl()
{
    Entity::setBoolProperty(_owner, Key::CollisionsDisabled, true);
    Entity::setBoolProperty(_owner, Key::PlayerCanShoot, false);
}

void HelicopterFlyingComponent::startFlight()
{
    state = State::Flying;
    runFrameLoop(
        mainRotorSprite.get(), themedFrameSeries(MainRotorFrames, {2, 3, 4}), RotorFrameSeconds, RotorLoops);
    runFrameLoop(
        tailRotorSprite.get(), themedFrameSeries(TailRotorFrames, {2, 3, 4}), RotorFrameSeconds, RotorLoops);
    // The ride's length is timed by an action on the helicopter's body, so the body has to exist
    // and stay in the scene until the delay has run out.
    helicopterSprite->runAction(eng::Sequence::create({eng::DelayTime::create(FlightSeconds),
        eng::CallFunc::create(componentCallback(*this, &HelicopterFlyingComponent::endDelay))}));
    loopSound = playSoundFile(LoopSound, true);
    if (AudioManager* audio = AudioManager::getInstance();
        audio && loopSound != AudioManager::INVALID_SOUND_ID) {
        // The loop starts silent and is faded in by an action on the hero's root node.
        audio->setEffectVolume(loopSound, 0.0f);
        if (eng::Node* root = getEntityRootNode(_owner)) {
            root->runAction(AudioFade::create(LoopFadeInSeconds, 1.0f, loopSound, false));
        }
    }
    // Finish answers these three calls with a pop, an offset of zero and a release; leaving one
    // out would let its effect outlast the ride.
    broadcast(Msg_Push_Safe_Area);
    setCameraOffset(CameraOffset);
    broadcast(Msg_Hold_Scenes);
}

void HelicopterFlyingComponent::fly()
{
    // Hands over the speed worked out in the previous call, then computes the next one from the
    // time flown, so the speed does not build up rounding errors from frame to frame.
    Entity::setFloatProperty(_owner, Key::JumpOffset, rideSpeed);
    const auto steering = static_cast<float>(Entity::getIntegerProperty(_owner, Key::XOffset));
    const auto direction = static_cast<float>(Entity::getIntegerProperty(_owner, Key::MovingDirection));
    tilt = helicopterTilt(tilt, steering, direction, CoreTime::deltaTime);
    if (eng::Node* node = entityNode(_owner)) {
        node->setRotation(tilt);
    }
    flightTime += CoreTime::deltaTime;
    rideSpeed = helicopterRideSpeed(flightTime);
}

void HelicopterFlyingComponent::finish()
{
    // The flight must end before control is released: endFlight reads the helicopter's world
    // position while the hero is still tilted, and releasePlayerControl turns the hero upright.
    endFlight();
    releasePlayerControl();
    broadcast(Msg_Pop_Safe_Area);
    setCameraOffset(0);
    state = State::Over;
    MsgReleaseScenes release(0.0f, 0.0f);
    sendMessage(release);
}

void HelicopterFlyingComponent::endFlight()
{
    const eng::Node* node = entityNode(_owner);
    const CompactTransform* previous = Entity::getPreviousTransform(_owner);
    // The hero's movement since the previous transform becomes the empty helicopter's starting
    // speed, with 8 added upward: (3, 5) gives (3, 13). Without a node or an earlier transform
    // just the lift remains.
    const eng::Vec2 movement
        = node && previous ? node->getPosition() - previous->getPosition() : eng::Vec2 {};
    const eng::Vec2 from = helicopterSprite->convertToWorldSpace(helicopterSprite->getAnchorPointInPoints());
    const EntityId falling = createHelicopterFalling(from, {movement.x, movement.y + ExitLift},
        Entity::getIntegerProperty(_owner, Key::MovingDirection), tilt);
    // Also forgets the loop's id, so the destruct that follows does not cut the fade short.
    fadeOutBoosterLoop(_owner, loopSound, LoopFadeOutSeconds);
    // The message holds its own reference to the body, since destruct clears the member.
    sendDelayedMessage(MsgWithFunction([body = helicopterSprite] { body->removeFromParent(); }));
    // Removal is put off because finish goes on using this component after endFlight returns.
    sendDelayedMessage(
        MsgWithFunction([hero = _owner] { Entity::removeComponent<HelicopterFlyingComponent>(hero); }));
    MsgWithEntity add(Msg_Add_Entity_To_Scene, falling);
    sendMessage(add);
}

void HelicopterFlyingComponent::releasePlayerControl()
{
    if (eng::Node* node = entityNode(_owner)) {
        node->setRotation(0.0f);
    }
    Entity::setBoolProperty(_owner, Key::CollisionsDisabled, false);
    Entity::setBoolProperty(_owner, Key::PlayerCanShoot, true);
    // The hero leaves with the ride's last speed, which is close to zero after the full five
    // seconds, so there is no leap at the end.
    Entity::setFloatProperty(_owner, Key::JumpOffset, rideSpeed);
    setPowerUpBit(_owner, false);
}

} // namespace kz2
