/*
 * Runs platforms whose solidity changes with landings. Collisions are switched by messages a
 * platform sends to itself, apart from the opacity actions, so they are told to go off at once
 * while the picture is still fading. The revealable kind starts transparent and pass-through; a
 * reveal message makes it blink and turn solid, and a landing makes it vanish and send a reveal
 * message to one higher platform, which keeps the chain going.
 */
#include "Components/Platforms/VanishingPlatforms.h"

#include "Actions/ActionEase.h"
#include "Actions/CompositeActions.h"
#include "Actions/InstantActions.h"
#include "Actions/IntervalActions.h"
#include "Components/Platforms/ObjectMotion.h"
#include "Components/Platforms/ObjectSound.h"
#include "Core/ComponentPool.h"
#include "Core/Entity.h"
#include "Core/Globals.h"
#include "Core/NotificationCenter.h"
#include "Core/Scene.h"
#include "Core/Vocabulary/EntityKinds.h"
#include "Core/Vocabulary/PropertyKeys.h"
#include "Render/Sprite.h"
#include "Resources/SpriteComponent.h"

#include <optional>

namespace kz2 {
namespace {

constexpr float FadeSeconds = 0.5f;
constexpr float FadeEaseRate = 2.0f;
constexpr float RevealSeconds = 0.05f;
constexpr float BlinkLegSeconds = 0.05f;
constexpr std::uint8_t BlinkDimOpacity = 75;
constexpr std::uint8_t Opaque = 255;

void tellSelf(EntityId self, std::int32_t messageId)
{
    Message message(messageId);
    sendMessage(self, message);
}

} // namespace

void DisappearingPlatformComponent::handleMessage(Message& message)
{
    if (message.id != Msg_Jumped_On || _vanished) {
        return;
    }
    eng::Sprite* node = entitySprite(_owner);
    // Returning before _vanished is set leaves the collisions on and lets a later landing try
    // again.
    if (!node) {
        return;
    }
    node->runAction(eng::EaseOut::create(eng::FadeTo::create(FadeSeconds, 0), FadeEaseRate));
    _vanished = true;
    playSoundFile(VanishSound);
    tellSelf(_owner, Msg_Disable_Collisions);
}

void InvisiblePlatformComponent::awake()
{
    // Cleared first, since revealPlatform below returns early when this property is already true.
    Entity::setBoolProperty(_owner, Key::IsRevealed, false);
    if (eng::Sprite* node = entitySprite(_owner)) {
        node->setCascadeOpacityEnabled(true);
        node->setOpacity(0);
    }
    tellSelf(_owner, Msg_Disable_Collisions);
    if (_revealOnAwake) {
        revealPlatform(false);
    }
}

void InvisiblePlatformComponent::revealPlatform(bool withSound)
{
    if (Entity::getBoolProperty(_owner, Key::IsRevealed)) {
        return;
    }
    if (eng::Node* root = entityNode(_owner)) {
        // One blink takes 0.1 s, dimming to 75 of 255 and back. Being endless, it is started from
        // a callback once the fade-in is over, and the callback holds a reference to it until
        // then.
        auto* blink = eng::RepeatForeverAction::create(
            eng::Sequence::create({eng::FadeTo::create(BlinkLegSeconds, BlinkDimOpacity),
                eng::FadeTo::create(BlinkLegSeconds, Opaque)}));
        root->runAction(eng::Sequence::create({eng::FadeIn::create(RevealSeconds),
            eng::CallFunc::create([root, blink = eng::RefPtr<eng::RepeatForeverAction>(blink)] {
                root->runAction(blink.get());
            })}));
    }
    tellSelf(_owner, Msg_Enable_Collisions);
    Entity::setBoolProperty(_owner, Key::IsRevealed, true);
    if (withSound) {
        playSoundFile(AppearSound);
    }
    // Stopping the previous loop before its id is overwritten keeps it from playing on with no id
    // left to stop it.
    stopSound(_blinkSoundId);
    _blinkSoundId = playSoundFile(BlinkSound, true);
}

void InvisiblePlatformComponent::handleMessage(Message& message)
{
    if (message.id == Msg_Jumped_On) {
        vanish();
    } else if (message.id == Msg_Reveal_Platform) {
        revealPlatform(true);
    }
}

void InvisiblePlatformComponent::vanish()
{
    if (eng::Node* root = entityNode(_owner)) {
        root->runAction(eng::Sequence::create({eng::DelayTime::create(_vanishDuration / 2),
            eng::CallFunc::create(componentCallback(*this, &InvisiblePlatformComponent::fadeOut))}));
    }
    stopSound(_blinkSoundId);
    // IsRevealed stays true, so a later reveal message is ignored and the platform stays gone
    // unless awake runs again.
    tellSelf(_owner, Msg_Disable_Collisions);
    revealNextAbove();
}

void InvisiblePlatformComponent::fadeOut()
{
    if (eng::Node* root = entityNode(_owner)) {
        // The endless blink would go on rewriting the opacity during the fade, so it has to be
        // stopped first.
        root->stopAllActions();
        root->runAction(eng::FadeOut::create(_vanishDuration / 2));
    }
}

void InvisiblePlatformComponent::revealNextAbove() const
{
    const eng::Node* own = entityNode(_owner);
    const Scene* scene = Globals::getActiveScene();
    if (!own || !scene) {
        return;
    }
    // The first hidden one in the scene's order, not the nearest: designed chains list them bottom up.
    std::optional<EntityId> next;
    for (const EntityId other : scene->getActiveEntities()) {
        const eng::Node* node = entityNode(other);
        // The strict comparison also rules out the platform itself: with heights 100, 200 and 300
        // listed in that order, a landing at 200 picks 300.
        if (Entity::getIntegerProperty(other, Key::Type) == EntityType::InvisiblePlatform && node
            && node->getPosition().y > own->getPosition().y) {
            next = other;
            break;
        }
    }
    if (next) {
        tellSelf(*next, Msg_Reveal_Platform);
    }
}

void InvisiblePlatformComponent::destruct()
{
    stopSound(_blinkSoundId);
}

} // namespace kz2
