/*
 * Turns Msg_Jumped_On into messages for others. The electric and helmet handlers address the hero
 * through tellHero at every landing and keep no state. The Tondrel handler sends Msg_Play_Note
 * without naming a receiver, and its flag limits that to one landing.
 */
#include "Components/Platforms/LandingMessagePlatforms.h"

#include "Actions/ActionEase.h"
#include "Actions/CompositeActions.h"
#include "Actions/IntervalActions.h"
#include "Components/Platforms/ObjectMotion.h"
#include "Core/Entity.h"
#include "Core/Globals.h"
#include "Core/NotificationCenter.h"
#include "Render/Sprite.h"
#include "Resources/SpriteComponent.h"

namespace kz2 {
namespace {

constexpr float NoteRiseSeconds = 0.25f;
constexpr float NoteRiseEaseRate = 3.0f;
constexpr float NoteRiseAboveSprite = 7.0f; // points beyond the sprite's height
constexpr float NoteFadeSeconds = 0.2f;

void tellHero(std::int32_t messageId)
{
    Message message(messageId);
    sendMessage(Globals::getPlayerEntityId(), message);
}

} // namespace

void ElectricPlatformComponent::handleMessage(Message& message)
{
    if (message.id == Msg_Jumped_On) {
        tellHero(Msg_Electrocute_Player);
    }
}

void HelmetLightingPlatformComponent::handleMessage(Message& message)
{
    if (message.id == Msg_Jumped_On) {
        tellHero(Msg_Helmet_Light);
    }
}

void TondrelPlatformBehaviorComponent::handleMessage(Message& message)
{
    if (message.id != Msg_Jumped_On || _notePlayed) {
        return;
    }
    eng::Sprite* node = entitySprite(_owner);
    if (!node) {
        return;
    }
    // Set only once the sprite is found, so a landing without one leaves the note unspent.
    _notePlayed = true;
    // The note is the sprite's first child; without it the message below still goes out. A sprite
    // 40 points high lifts it 47.
    if (!node->getChildren().empty()) {
        const float rise = node->getContentSize().height + NoteRiseAboveSprite;
        node->getChildren().front()->runAction(eng::Sequence::create(
            {eng::EaseOut::create(eng::MoveBy::create(NoteRiseSeconds, {0.0f, rise}), NoteRiseEaseRate),
                eng::FadeOut::create(NoteFadeSeconds)}));
    }
    Message playNote(Msg_Play_Note);
    sendMessage(playNote);
}

} // namespace kz2
