/*
 * Carries the hero upward under a worn hat, then lets the hat fly off by itself. awake changes the
 * hero's properties, attaches the sprite and reckons the climb in advance; performBehavior then
 * runs lift on each call until the fuel is gone, when endLift hands the hero back and starts the
 * hat's free flight. One flight record serves both phases, so the hat leaves with the speed the
 * lift ended on. Collisions come in separately through handleMessage and count only while the
 * PropellerHat bit is set, which endLift clears.
 */
#include "Components/Boosters/PropellerHat.h"

#include "Actions/Animate.h"
#include "Actions/CompositeActions.h"
#include "Components/Boosters/BoosterBonuses.h"
#include "Components/Boosters/BoosterRoad.h"
#include "Components/Boosters/LiftReach.h"
#include "Components/Monsters/Health.h"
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
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/NameHashes.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "Managers/CharactersManager.h"
#include "Render/Sprite.h"
#include "Render/SpriteFrame.h"
#include "Resources/ResourceHelper.h"
#include "Resources/SpriteComponent.h"
#include "Scene/Director.h"
#include "Utils/Hash.h"

#include <fmt/format.h>

#include <algorithm>

namespace kz2 {
namespace {

constexpr const char* LoopSound = "audio-ogg/propellerhat.ogg";
constexpr const char* StrikeSound = "monster-damage";
constexpr const char* FramePattern = "propellerhat/{}/{}.png"; // variant, frame
constexpr int BladeFrames = 3;
constexpr float BladeFrameSeconds = 0.04f;
// At 3 frames of 0.04 seconds a turn takes 0.12 seconds, so 10000 turns last about 1200 seconds,
// far beyond the lift; endLift stops them.
constexpr unsigned BladeTurns = 10000;
constexpr std::int32_t CameraOffset = 100; // points
constexpr float ReleaseMargin = 150.0f; // points
// Keep this equal to SafeAreaAfter: findLiftReach is given this frame for the late climb, and lift
// adds the resulting safeAreaOffset to the height the hat has when SafeAreaAfter is reached.
constexpr int LateLiftFrom = 110; // reference frames
constexpr int SteadyAfter = 120; // reference frames into the lift
constexpr int SafeAreaAfter = 110; // reference frames into the lift
constexpr float SlowingFrames = 25.0f; // reference frames before the end
constexpr float Slowing = -0.14f; // half-scale points per reference frame squared
constexpr float SwitchTolerance = 0.0001f;
constexpr float SafeAreaDistance = 600.0f; // points
constexpr float DetachLift = 2.0f; // half-scale points per reference frame
constexpr float DetachGravity = -0.5f; // half-scale points per reference frame squared
constexpr float DetachSpin = 3.0f; // degrees per reference frame
constexpr float DetachSideAcceleration = 0.05f; // half-scale points per reference frame squared
constexpr std::int32_t KillingBlow = -10000; // health points

struct SuitPlace {
    std::uint32_t suit; // name hash
    float x;
    float y; // for variant 1
    float y2; // for variant 2
};
const SuitPlace SuitPlaces[] = {
    {constexpr_sdbm("aviator"), 0, 44, 44},
    {UnlistedSuit::A, 0, 53, 53},
    {constexpr_sdbm("sleepy"), 0, 46, 56},
    {constexpr_sdbm("space"), 0, 54, 54},
    {constexpr_sdbm("headphones"), 0, 43, 43},
    {UnlistedSuit::B, -7, 54, 54},
    {UnlistedSuit::C, 0, 48, 48},
    {constexpr_sdbm("desert"), 0, 42, 33},
    {UnlistedSuit::D, 0, 52, 52},
    {UnlistedSuit::E, 0, 48, 56},
    {constexpr_sdbm("rainy"), 0, 54, 54},
    {UnlistedSuit::F, 0, 42, 33},
};
constexpr eng::Vec2 DefaultPlace {0, 37};

std::string hatFrame(std::int32_t variant, int frame)
{
    return fmt::format(FramePattern, variant, frame);
}

} // namespace

// The suit is looked up by its hash: "sleepy" gives {0, 46} for variant 1 and {0, 56} for variant
// 2, while a suit without a row gets {0, 37}.
eng::Vec2 propellerHatPosition(const std::string& suit, std::int32_t propellerType)
{
    const std::uint32_t hash = constexpr_sdbm(suit.c_str());
    for (const SuitPlace& place : SuitPlaces) {
        if (place.suit == hash) {
            return {place.x, propellerType > 1 ? place.y2 : place.y};
        }
    }
    return DefaultPlace;
}

// Folds any number into 1 or 2: 0 gives 1, 7 gives 2. Set it before awake, which picks the frames
// and the position by it.
void PropellerHatComponent::setPropellerType(std::int32_t type)
{
    propellerType = type > 1 ? 2 : 1;
}

void PropellerHatComponent::setAudioNames(std::string collect, std::string loop, std::string off)
{
    collectSoundName = std::move(collect);
    loopSoundName = std::move(loop);
    offSoundName = std::move(off);
}

eng::Vec2 PropellerHatComponent::getThemeSpecificPosition() const
{
    const std::string suit = Globals::ActiveCharacterSuit.empty()
        ? CharactersManager::getInstance().getCurrentCharacterName()
        : Globals::ActiveCharacterSuit;
    return propellerHatPosition(suit, propellerType);
}

void PropellerHatComponent::awake()
{
    state = State::Lifting;
    // This replaces a loop name set earlier, while the collect and off names are kept. A different
    // loop has to be set after awake and before the first lift, which starts the sound.
    loopSoundName = LoopSound;
    hero = Globals::getPlayerEntityId();
    findNodeComponent(_owner, nodeComponent);
    Entity::setBoolProperty(hero, Key::CollisionsDisabled, true);
    Entity::setBoolProperty(hero, Key::PlayerCanShoot, false);
    auto* sprite = Entity::getComponent<SpriteComponent>(_owner);
    if (sprite) {
        sprite->loadWithSpriteFrame(
            resourceHelper::getSpriteFrameForTheme(hatFrame(propellerType, 1).c_str()));
        MsgAttachNode attach(Msg_Attach_Front_Node, sprite->getNode());
        sendMessage(hero, attach);
        std::vector<eng::SpriteFrame*> blades;
        for (int frame = 1; frame <= BladeFrames; ++frame) {
            if (eng::SpriteFrame* blade
                = resourceHelper::getSpriteFrameForTheme(hatFrame(propellerType, frame).c_str())) {
                blades.push_back(blade);
            }
        }
        if (!blades.empty() && sprite->getNode()) {
            auto* turn
                = eng::Animate::create(eng::Animation::createWithSpriteFrames(blades, BladeFrameSeconds));
            sprite->getNode()->runAction(eng::Repeat::create(turn, BladeTurns));
        }
    }
    MsgWithInt cameraOffset(Msg_Set_Camera_Offset, CameraOffset);
    sendMessage(cameraOffset);
    announceBooster(Msg_Booster_Started, EntityType::PropellerHat);
    if (eng::Node* node = entityNode(_owner)) {
        node->setPosition(getThemeSpecificPosition());
    }
    fuel = static_cast<float>(fuelFrames);
    // Has to run before the speed is divided below, since it reckons the climb from the speed per
    // reference frame, and before the release message, which uses the releaseHeight it fills in.
    findFuelLevelForSafeDistance();
    const eng::Node* heroNode = entityNode(hero);
    MsgReleaseScenes release(releaseHeight - ReleaseMargin, heroNode ? heroNode->getPositionY() : 0.0f);
    sendMessage(release);
    heroRisingFaster = Entity::getFloatProperty(hero, Key::JumpOffset) > flight.speed;
    // lift multiplies the speed by this factor, so dividing here gives the same first push at any
    // frame rate. With a factor of 2 the speed 2.0 becomes 1.0, and 2 * 1.0 * 2 is again 4 points.
    // The test keeps a zero factor out of the division.
    if (CoreTime::averageFpsFactor > 0) {
        flight.speed /= CoreTime::averageFpsFactor;
    }
}

void PropellerHatComponent::findFuelLevelForSafeDistance()
{
    const float gravity = Globals::GravityOffset / HalfScale;
    const float halfScreen = eng::Director::getInstance()->getVisibleSize().height / HalfScale;
    const LiftReach reach = findLiftReach(propellerLiftSpeeds(fuelFrames, flight.speed, flight.acceleration),
        LateLiftFrom, gravity, halfScreen);
    releaseHeight = HalfScale * reach.releaseClimb;
    safeAreaOffset
        = HalfScale * reach.lateClimb - findMaxDistanceForJumpOffset(Globals::JumpOffset, -gravity);
}

void PropellerHatComponent::performBehavior()
{
    if (state == State::Lifting) {
        lift();
    } else if (state == State::Detached) {
        executePropellerHatMotionAfterDetachment();
    }
}

// At a factor of 1 the fuel falls by one a call: the speed grows from 2.0 by 0.09 over 120 calls
// to 12.8, holds there, then loses 0.14 on each of the last 25 calls and ends at 9.3.
void PropellerHatComponent::lift()
{
    if (loopSound == AudioManager::INVALID_SOUND_ID) {
        playSoundFile(collectSoundName);
        loopSound = playSoundFile(loopSoundName, true);
    }
    const float f = CoreTime::averageFpsFactor;
    const float heroSpeed = HalfScale * flight.speed * f;
    // A hero who already rises faster keeps his own JumpOffset until the hat catches up. The flag
    // then stays false, and the hat sets his speed on every call.
    if (!heroRisingFaster || HalfScale * flight.speed >= Entity::getFloatProperty(hero, Key::JumpOffset)) {
        Entity::setFloatProperty(hero, Key::JumpOffset, heroSpeed);
        heroRisingFaster = false;
    }
    // At most one branch runs per call, and each makes its own condition false, so each step
    // happens once. The tolerance tells growing, steady and slowing acceleration apart without
    // comparing floats for equality. With 200 frames of fuel the safe area is sent at 90 left, the
    // steady phase starts at 80 and the slowing at 25.
    if (fuel <= 0) {
        endLift();
    } else if (fuel <= static_cast<float>(fuelFrames - SteadyAfter)
        && flight.acceleration > SwitchTolerance) {
        flight.acceleration = 0;
    } else if (fuel <= static_cast<float>(fuelFrames - SafeAreaAfter) && !safeAreaSent) {
        const Transform* own = Entity::getTransform(_owner);
        const float y = own ? own->getWorldPosition().y : 0.0f;
        MsgSafeArea area(Msg_Add_Safe_Area, SafeAreaDistance, y + safeAreaOffset);
        sendMessage(area);
        safeAreaSent = true;
    } else if (fuel <= SlowingFrames && flight.acceleration > -SwitchTolerance) {
        flight.acceleration = Slowing;
    }
    flight.speed += flight.acceleration;
    fuel -= f;
}

void PropellerHatComponent::endLift()
{
    flight.speed += DetachLift;
    flight.acceleration = DetachGravity;
    state = State::Detached;
    Entity::setBoolProperty(hero, Key::PlayerCanJump, true);
    Entity::setBoolProperty(hero, Key::PlayerCanShoot, true);
    // Clears just this booster's bit, so other boosters in the mask stay worn. From here on
    // handleMessage ignores the hat's contacts.
    Entity::setIntegerProperty(
        hero, Key::HasPowerUp, Entity::getIntegerProperty(hero, Key::HasPowerUp) & ~PowerUpBit::PropellerHat);
    const bool movingRight = Entity::getIntegerProperty(hero, Key::MovingDirection) == 1;
    flight.spin = movingRight ? DetachSpin : -DetachSpin;
    flight.sideAcceleration = movingRight ? DetachSideAcceleration : -DetachSideAcceleration;
    // With a drop offset of 4 the side speed starts at 4 + 3 = 7 if the hero moves right, and at 4
    // - 3 = 1 otherwise.
    flight.sideSpeed
        = static_cast<float>(Entity::getIntegerProperty(hero, Key::BoosterDropOffset)) + flight.spin;
    MsgReleaseScenes release(0, 0);
    sendMessage(release);
    MsgWithInt cameraOffset(Msg_Set_Camera_Offset, 0);
    sendMessage(cameraOffset);
    announceBooster(Msg_Booster_Ended, EntityType::PropellerHat);
    Entity::setBoolProperty(hero, Key::CollisionsDisabled, false);
    sendDelayedMessage(MsgWithEntity(Msg_Detach_Entity, _owner));
    if (auto* sprite = Entity::getComponent<SpriteComponent>(_owner)) {
        if (sprite->getNode()) {
            // The blade animation would otherwise keep putting its own frames over frame 0, loaded
            // next.
            sprite->getNode()->stopAllActions();
        }
        sprite->loadWithSpriteFrame(
            resourceHelper::getSpriteFrameForTheme(hatFrame(propellerType, 0).c_str()));
    }
    removeBelowScreen(_owner);
    // The loop is cut short only when an off sound takes its place; without an off name it fades
    // out.
    if (loopSound != AudioManager::INVALID_SOUND_ID && !offSoundName.empty()) {
        stopSound(loopSound);
        playSoundFile(offSoundName);
    } else {
        fadeOutBoosterLoop(hero, loopSound);
    }
}

void PropellerHatComponent::executePropellerHatMotionAfterDetachment()
{
    eng::Node* node = nodeOfComponent(nodeComponent);
    if (!node) {
        return;
    }
    const float f = CoreTime::averageFpsFactor;
    flight.step(node, HalfScale * f * f, f);
}

void PropellerHatComponent::handleMessage(Message& message)
{
    // The hat has to be side A of the contact, which makes side B the touched entity. The bit is
    // read from the hat's parent, so a hat whose parent lacks it touches nothing.
    const auto* collision = message.id == Msg_Collision ? message.as<MsgOnCollision>() : nullptr;
    if (!collision
        || !Entity::hasFlagIntegerProperty(
            Entity::getParent(_owner), Key::HasPowerUp, PowerUpBit::PropellerHat)
        || collision->event.typeA != EntityType::PropellerHat) {
        return;
    }
    const EntityId touched = collision->event.entityB;
    const auto touchedClass = collision->event.classB;
    if (touchedClass == EntityClass::Monster || touchedClass == EntityClass::Ufo) {
        strike(touched);
    } else if (collision->event.typeB == EntityType::ShieldBonus) {
        if (auto* bonus = Entity::getComponent<ShieldBonusComponent>(touched)) {
            bonus->wearShield();
        }
    }
}

void PropellerHatComponent::strike(EntityId monster)
{
    // The list is kept until destruct, so a contact lasting several frames, or a second touch
    // later on, still gives one sound and one blow.
    if (std::find(hitMonsters.begin(), hitMonsters.end(), monster) != hitMonsters.end()) {
        return;
    }
    hitMonsters.push_back(monster);
    playSoundNamed(StrikeSound);
    MsgChangeHealth blow(KillingBlow);
    sendMessage(monster, blow);
}

void PropellerHatComponent::destruct()
{
    stopSound(loopSound);
    hitMonsters.clear();
}

} // namespace kz2
