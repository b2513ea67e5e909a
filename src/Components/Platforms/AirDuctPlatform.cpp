/*
 * Pushes up whatever touches a duct's air column and loops a sound while contacts keep coming. A
 * collision with the column shape first goes to lift, which adds to the other entity's JumpOffset
 * speed, then to keepSounding, which restarts a delayed stop on the sprite node. Leaving the
 * column is not handled as an event: the sound ends once half a second passes without contact. The
 * lift strength is computed in awake, so a column height set later doesn't change it.
 */
#include "Components/Platforms/AirDuctPlatform.h"

#include "Actions/CompositeActions.h"
#include "Actions/InstantActions.h"
#include "Actions/IntervalActions.h"
#include "Components/Platforms/ObjectMotion.h"
#include "Components/Platforms/ObjectSound.h"
#include "Core/ComponentPool.h"
#include "Core/Entity.h"
#include "Core/Globals.h"
#include "Core/MonoNodeComponent.h"
#include "Core/Physics/CollisionSystem.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "kz2/ShapeNames.h"

#include <cmath>
#include <string_view>

namespace kz2 {
namespace {

constexpr float FullLiftAtMouth = 4; // points a frame for a column of no height
constexpr float LiftLossPerHeight = 3.0f / 480.0f; // points a frame less for each point of height
constexpr float ReachLossPerSide = 0.1f / 50.0f; // share of the column lost per point to the side
constexpr float CatchesBelowShareOfJump = 0.5f; // of a normal bounce's speed
constexpr float SoundLingerSeconds = 0.5f;
constexpr float HiddenAtMenuBelow = 8; // points of the duct's height when the run ends

struct DuctTint {
    std::string_view character;
    eng::Color3B color;
};

constexpr DuctTint CharacterTints[] = {
    {"headphones", {90, 158, 163}},
    {"rainy", {171, 224, 244}},
    {"aviator", {65, 109, 96}},
    {"sleepy", {162, 204, 197}},
    {"desert", {73, 120, 158}},
    {"stoneage", {84, 127, 90}},
    {"space", {114, 187, 204}},
};
constexpr eng::Color3B OtherCharacterTint {124, 196, 182};

} // namespace

// Taller columns push more gently: 360 points give 4 - 2.25 = 1.75, and at 640 points the strength
// reaches 0.
float airDuctLiftStrength(float columnHeight)
{
    return FullLiftAtMouth - LiftLossPerHeight * columnHeight;
}

// For a 360-point column of strength 1.75, a body 50 points to the side has a reach of 360 * 0.9 =
// 324; at a height of 162 it gets half the strength, 0.875. The early return also keeps the
// division away from a zero reach.
float airDuctPush(float columnHeight, float liftStrength, float dx, float dy)
{
    const float reach = columnHeight * (1 - ReachLossPerSide * std::fabs(dx));
    // Far enough to the side the column has no reach left; nothing is pushed there.
    if (reach <= 0 || dy > reach) {
        return 0;
    }
    return liftStrength * (1 - dy / reach);
}

void AirDuctPlatformBehaviorComponent::awake()
{
    _platformEntity = _owner;
    _liftStrength = airDuctLiftStrength(_columnHeight);
    _spriteNode = entitySprite(_owner);
    colorifyComponentForTheme();
}

void AirDuctPlatformBehaviorComponent::destruct()
{
    // The delayed stop is cancelled while _spriteNode is still set; once the reference is gone it
    // couldn't be reached from here.
    stopSound();
    if (_spriteNode) {
        _spriteNode->stopAllActionsByTag(StopSoundTag);
    }
    _spriteNode = nullptr;
}

void AirDuctPlatformBehaviorComponent::colorifyComponentForTheme()
{
    // Stays in use when the active character has no entry in the table. The character is read at
    // the time of the call, so a later change needs another call.
    eng::Color3B tint = OtherCharacterTint;
    for (const DuctTint& entry : CharacterTints) {
        if (entry.character == Globals::ActiveCharacter) {
            tint = entry.color;
        }
    }
    if (eng::Sprite* sprite = entitySprite(_platformEntity)) {
        sprite->setColor(tint);
    }
}

void AirDuctPlatformBehaviorComponent::handleMessage(Message& message)
{
    if (message.id == Msg_Collision) {
        const auto* collision = message.as<MsgOnCollision>();
        // Contacts with other shapes of the duct neither lift nor sound. The sound is kept up even
        // when lift declines to push.
        if (collision && collision->ownShape == shapes::airDuctColumnShape) {
            lift(collision->other);
            keepSounding();
        }
    } else if (message.id == Msg_Fall_To_Menu_Started) {
        const auto* holder = Entity::getComponent<MonoNodeComponent>(_platformEntity);
        eng::Node* node = holder ? holder->getNode() : nullptr;
        if (node && node->getPosition().y < HiddenAtMenuBelow) {
            node->setVisible(false);
        }
    }
}

void AirDuctPlatformBehaviorComponent::lift(EntityId other)
{
    const float speed = Entity::getFloatProperty(other, Key::JumpOffset);
    const eng::Node* otherNode = entityNode(other);
    const eng::Node* own = entityNode(_owner);
    // Bodies rising faster than half a normal bounce are left alone, so the column doesn't boost a
    // fresh jump. With a bounce of 10, a speed of 6 is ignored while 4 or -8 is pushed.
    if (speed > Globals::JumpOffset * CatchesBelowShareOfJump || !otherNode || !own) {
        return;
    }
    const eng::Vec2 offset = otherNode->getPosition() - own->getPosition();
    const float push = airDuctPush(_columnHeight, _liftStrength, offset.x, offset.y);
    if (push != 0) {
        Entity::setFloatProperty(other, Key::JumpOffset, speed + push);
    }
}

void AirDuctPlatformBehaviorComponent::keepSounding()
{
    // Contacts repeat, so the loop starts only when none is held; otherwise each contact would
    // stack another one.
    if (_loopSoundId == AudioManager::INVALID_SOUND_ID) {
        _loopSoundId = playSoundFile(AirSound, true);
    }
    if (!_spriteNode) {
        return;
    }
    // Removes the stop set by the previous contact, which would otherwise silence the air while
    // something is still inside.
    _spriteNode->stopAllActionsByTag(StopSoundTag);
    eng::Action* linger = eng::Sequence::create({eng::DelayTime::create(SoundLingerSeconds),
        eng::CallFunc::create(componentCallback(*this, &AirDuctPlatformBehaviorComponent::stopSound))});
    linger->setTag(StopSoundTag);
    _spriteNode->runAction(linger);
}

void AirDuctPlatformBehaviorComponent::stopSound()
{
    // The qualifier picks the free function; a bare name would find this method instead.
    kz2::stopSound(_loopSoundId);
}

} // namespace kz2
