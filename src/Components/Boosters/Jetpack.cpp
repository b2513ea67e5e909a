/*
 * Lifts the hero while fuel lasts, then drops the spent jetpack. awake() takes hold of the hero,
 * plans the flight with findLiftReach() and tells the generator about it; performBehavior() then
 * runs one step a call for the current state, from Lifting through Coasting to Falling. `flight`
 * serves twice: its speed drives the hero during the lift and the detached jetpack afterwards.
 * What awake() switches off on the hero comes back in two stages, shooting in endLift() and
 * collisions in coast().
 */
#include "Components/Boosters/Jetpack.h"

#include "Components/Boosters/BoosterBonuses.h"
#include "Components/Boosters/BoosterRoad.h"
#include "Components/Boosters/LiftReach.h"
#include "Components/Platforms/FallBehavior.h"
#include "Components/Platforms/ObjectMotion.h"
#include "Components/Platforms/ObjectSound.h"
#include "Components/Player/JumpModel.h"
#include "Components/Player/PlayerMessages.h"
#include "Core/CommonPayloads.h"
#include "Core/GenerationMessages.h"
#include "Core/Globals.h"
#include "Core/Message.h"
#include "Core/MonoNodeComponent.h"
#include "Core/NotificationCenter.h"
#include "Core/Physics/CollisionSystem.h"
#include "Core/SceneMessages.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "EngineExt/ParticleSystemQuadCustom.h"
#include "Particles/ParticleSystem.h"
#include "Render/Sprite.h"
#include "Resources/SpriteComponent.h"
#include "Scene/Director.h"
#include "Utils/NodeFunctions.h"

namespace kz2 {
namespace {

constexpr const char* JetpackFrame = "jetpack/jetpack.png";
constexpr const char* JetpackLoop = "audio-ogg/jetpack.ogg";
constexpr const char* JetpackParticles = "jetpack";
constexpr std::int32_t CameraOffset = 200; // points the camera keeps the lifted hero lower
constexpr float ReleaseMargin = 200.0f; // points below the flight's end at which generation stops
constexpr eng::Vec2 SpriteAnchor {0.5f, 0.0f};
constexpr eng::Vec2 SpritePlace {42.0f, -50.0f}; // points in the hero's front layer
constexpr int LateLiftFrom = 60; // reference frames
constexpr int SafeAreaAfter = 55; // reference frames into the lift
constexpr float SafeAreaDistance = 900.0f; // points
constexpr float ParticlesStopAt = 5.0f; // reference frames of fuel
constexpr float ParticlesThinFrom = 24.0f; // reference frames of fuel
constexpr float ParticlesThinSpan = 18.0f; // reference frames over which they thin out
constexpr float FullRatePercent = 100.0f; // particles per second at the thinning's start, near enough

struct ParticlePlace {
    const char* name;
    eng::Vec2 position; // points in the container
    float rate; // particles per second
};
constexpr ParticlePlace FogPlace {"fog", {42, -70}, 200};
constexpr ParticlePlace FlamePlace {"flame", {42, -63}, 800};
constexpr ParticlePlace StarsPlace {"stars", {42, -63}, 267};

} // namespace

void JetpackComponent::awake()
{
    state = State::Lifting;
    gravity = Globals::GravityOffset;
    hero = Globals::getPlayerEntityId();
    findNodeComponent(_owner, nodeComponent);
    Entity::setBoolProperty(hero, Key::CollisionsDisabled, true);
    Entity::setBoolProperty(hero, Key::PlayerCanShoot, false);

    container = eng::Node::create();
    auto* sprite = Entity::getComponent<SpriteComponent>(_owner);
    eng::RefPtr<eng::Node> spriteNode = sprite ? sprite->getNode() : nullptr;
    if (spriteNode) {
        spriteNode->removeFromParent();
        container->addChild(spriteNode.get());
        sprite->loadWithSpriteFrameForTheme(JetpackFrame);
        spriteNode->setAnchorPoint(SpriteAnchor);
    }
    MsgAttachNode attach(Msg_Attach_Front_Node, container.get());
    sendMessage(hero, attach);
    MsgWithInt cameraOffset(Msg_Set_Camera_Offset, CameraOffset);
    sendMessage(cameraOffset);
    announceBooster(Msg_Booster_Started, EntityType::Jetpack);
    loopSound = playSoundFile(JetpackLoop, true);
    if (spriteNode) {
        spriteNode->setPosition(SpritePlace);
    }
    // A hero already rising faster than the lift's first speed keeps its own speed until the lift
    // catches up; see lift().
    heroRisingFaster = Entity::getFloatProperty(hero, Key::JumpOffset) > flight.speed;
    fuel = static_cast<float>(fuelFrames);
    // Needs the gravity set above, and must come before the release message, which carries the
    // height it works out.
    findFuelLevelForSafeDistance();
    const eng::Node* heroNode = entityNode(hero);
    MsgReleaseScenes release(releaseHeight - ReleaseMargin, heroNode ? heroNode->getPositionY() : 0.0f);
    sendMessage(release);
    takeParticles();
}

// Sorts the cached systems into fog, flame and stars by name, passing over null ones and other
// names. A slot whose system is absent stays null, which is why later methods test each one.
void JetpackComponent::takeParticles()
{
    MsgGetCachedParticles cached(JetpackParticles);
    sendMessage(cached);
    for (const auto& system : cached.systems) {
        eng::RefPtr<eng::ParticleSystem>* slot = nullptr;
        const ParticlePlace* place = nullptr;
        for (auto [candidate, where] :
            {std::pair {&fog, &FogPlace}, {&flame, &FlamePlace}, {&stars, &StarsPlace}}) {
            if (system && system->getName() == where->name) {
                slot = candidate;
                place = where;
            }
        }
        if (!slot) {
            continue;
        }
        *slot = system;
        addNodeToLayerWithCameraMask(system.get(), container.get(), 0);
        system->setPosition(place->position);
        system->setEmissionRate(place->rate);
        system->resetSystem();
    }
}

// Plans the flight ahead from the numbers lift() uses. With the defaults the speed reaches 35
// after 50 frames (50 * 0.34 = 17), so frames 60 to 179 climb 120 * 35 = 4200 points. The coast is
// added to that, and the height of a jump at Globals::JumpOffset taken off, to give
// safeAreaOffset.
void JetpackComponent::findFuelLevelForSafeDistance()
{
    const float screen = eng::Director::getInstance()->getVisibleSize().height;
    const LiftReach reach
        = findLiftReach(jetpackLiftSpeeds(fuelFrames, flight.speed, flight.acceleration, maxSpeed),
            LateLiftFrom, gravity, screen);
    releaseHeight = reach.releaseClimb;
    safeAreaOffset = reach.lateClimb - findMaxDistanceForJumpOffset(Globals::JumpOffset, -gravity);
}

void JetpackComponent::performBehavior()
{
    switch (state) {
    case State::Lifting:
        lift();
        break;
    case State::Coasting:
        coast();
        break;
    case State::Falling:
        executeJetpackMotionAfterDetachment();
        break;
    case State::Waiting:
    default:
        break;
    }
}

void JetpackComponent::lift()
{
    const float heroSpeed = Entity::getFloatProperty(hero, Key::JumpOffset);
    // While the hero outruns the lift its speed is left alone, so the jetpack doesn't slow it
    // down. Once flight.speed has caught up, the flag drops for good and each call writes the lift
    // speed.
    if (!heroRisingFaster || flight.speed >= heroSpeed) {
        Entity::setFloatProperty(hero, Key::JumpOffset, flight.speed);
        heroRisingFaster = false;
    }
    flight.speed = std::min(flight.speed + flight.acceleration, maxSpeed);
    fuel -= CoreTime::averageFpsFactor;
    // The order of the branches matters. The safe area goes out once, in the first call with fuel
    // at 125 or less (180 - 55). Fuel of 5 or less must be tested before 24 or less, or the
    // emitters would not be stopped.
    if (fuel <= 0) {
        endLift();
    } else if (fuel <= static_cast<float>(fuelFrames - SafeAreaAfter) && !safeAreaSent) {
        const Transform* own = Entity::getTransform(_owner);
        const eng::Vec2 at = own ? own->getWorldPosition() : eng::Vec2 {};
        MsgSafeArea area(Msg_Add_Safe_Area, SafeAreaDistance, at.y + safeAreaOffset);
        sendMessage(area);
        safeAreaSent = true;
    } else if (fuel <= ParticlesStopAt) {
        stopParticles();
    } else if (fuel <= ParticlesThinFrom) {
        // With 14 frames of fuel left the rate is (14 - 5) / 18 * 100 = 50. All three systems get
        // the same rate, whatever their ParticlePlace gave them.
        setParticleRates((fuel - ParticlesStopAt) / ParticlesThinSpan * FullRatePercent);
    }
}

// Gives jumping and shooting back and clears the jetpack's bit alone, so other power-ups stay
// worn. Collisions stay off because the hero is still rising; coast() restores them.
void JetpackComponent::endLift()
{
    state = State::Coasting;
    Entity::setBoolProperty(hero, Key::PlayerCanJump, true);
    Entity::setBoolProperty(hero, Key::PlayerCanShoot, true);
    Entity::setIntegerProperty(
        hero, Key::HasPowerUp, Entity::getIntegerProperty(hero, Key::HasPowerUp) & ~PowerUpBit::Jetpack);
    announceBooster(Msg_Booster_Ended, EntityType::Jetpack);
    MsgWithEntity detach(Msg_Detach_Entity, _owner);
    sendMessage(detach);
    if (Entity::getIntegerProperty(hero, Key::FacingDirection) == 1) {
        if (eng::Node* node = nodeOfComponent(nodeComponent)) {
            node->setScaleX(-1);
        }
        flight.spin = -1;
    }
    removeBelowScreen(_owner);
    fadeOutBoosterLoop(hero, loopSound);
}

// The detached jetpack's own speed serves as the clock for the hero's climb: when it reaches zero,
// the climb counts as over and the hero can collide again.
void JetpackComponent::coast()
{
    if (flight.speed <= 0) {
        MsgReleaseScenes release(0, 0);
        sendMessage(release);
        MsgWithInt cameraOffset(Msg_Set_Camera_Offset, 0);
        sendMessage(cameraOffset);
        Entity::setBoolProperty(hero, Key::CollisionsDisabled, false);
        state = State::Falling;
    }
    // Runs in the call that changes the state too, so the jetpack's motion misses no frame.
    executeJetpackMotionAfterDetachment();
}

void JetpackComponent::executeJetpackMotionAfterDetachment()
{
    eng::Node* node = nodeOfComponent(nodeComponent);
    if (!node) {
        return;
    }
    // Once detached it flies under gravity alone.
    const float f = CoreTime::averageFpsFactor;
    // Replaces the lift's acceleration, which is not used again once the fuel is spent. coast()
    // relies on this step to bring the speed down to zero.
    flight.acceleration = -gravity;
    flight.step(node, f, f);
}

void JetpackComponent::setParticleRates(float rate)
{
    for (eng::ParticleSystem* system : {stars.get(), flame.get(), fog.get()}) {
        if (system) {
            system->setEmissionRate(rate);
        }
    }
}

void JetpackComponent::stopParticles()
{
    for (eng::ParticleSystem* system : {stars.get(), flame.get(), fog.get()}) {
        if (system) {
            system->stopSystem();
        }
    }
}

// Shifts fog and flame only. The dynamic_cast yields null for an empty slot as well as for another
// type, so one test covers both.
void JetpackComponent::moveWithOffset(float offset)
{
    for (eng::ParticleSystem* system : {fog.get(), flame.get()}) {
        if (auto* custom = dynamic_cast<ParticleSystemQuadCustom*>(system)) {
            custom->moveWithOffset(offset);
        }
    }
}

// Lets the hero gain a shield in flight through the jetpack's contact, while the hero's own
// collisions are off. endLift() clears the bit tested here, so a jetpack that has been dropped
// collects nothing.
void JetpackComponent::handleMessage(Message& message)
{
    const auto* collision = message.id == Msg_Collision ? message.as<MsgOnCollision>() : nullptr;
    if (collision
        && Entity::hasFlagIntegerProperty(Entity::getParent(_owner), Key::HasPowerUp, PowerUpBit::Jetpack)
        && collision->event.typeA == EntityType::Jetpack
        && collision->event.typeB == EntityType::ShieldBonus) {
        if (auto* bonus = Entity::getComponent<ShieldBonusComponent>(collision->event.entityB)) {
            bonus->wearShield();
        }
    }
}

void JetpackComponent::destruct()
{
    stopSound(loopSound);
    // The systems are taken out of the container before the references go; otherwise the container
    // would hold them for as long as it lives.
    for (eng::RefPtr<eng::ParticleSystem>* system : {&fog, &flame, &stars}) {
        if (*system && (*system)->getParent()) {
            (*system)->removeFromParent();
        }
        *system = nullptr;
    }
    container = nullptr;
}

} // namespace kz2
