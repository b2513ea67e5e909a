/*
 * Answers the first Msg_Jumped_On by marking the platform paid, sending the gold message and then
 * starting two independent animations, the cover's fade and the coin's rise. Payment comes before
 * the sprite lookup, so an owner without a sprite still pays and only the visuals are dropped. The
 * paid flag is not cleared here, so later landings stop at the first check.
 */
#include "Components/Platforms/GoldPlatform.h"

#include "Actions/ActionEase.h"
#include "Actions/CompositeActions.h"
#include "Actions/IntervalActions.h"
#include "Components/Platforms/ObjectMotion.h"
#include "Core/CommonPayloads.h"
#include "Core/Entity.h"
#include "Core/NotificationCenter.h"
#include "Render/Sprite.h"
#include "Resources/ResourceHelper.h"
#include "Resources/SpriteComponent.h"
#include "Utils/NodeFunctions.h"

namespace kz2 {
namespace {

constexpr std::int32_t PaidGold = 1;
constexpr std::uint8_t Opaque = 255;
constexpr float CoverFadeSeconds = 0.3f;
constexpr eng::Vec2 CoinOffset {20, 0}; // points in the coin's holder
constexpr float CoinRiseAbove = 5; // points beyond the sprite's height
constexpr float CoinRiseSeconds = 0.2f;
constexpr float CoinRiseEaseRate = 3.0f;
constexpr float CoinFadeSeconds = 0.2f;
constexpr float Half = 0.5f;

// A holder node carries the coin through one sequence, rise then fade. For a sprite 40 points high
// it starts at 20 and climbs 45, ending at 65.
void floatCoinUp(eng::Sprite* platform)
{
    const float height = platform->getContentSize().height;
    auto* holder = eng::Node::create();
    // The fade runs on the holder, which draws nothing itself; without cascading the coin would
    // stay opaque.
    holder->setCascadeOpacityEnabled(true);
    if (eng::Sprite* coin = resourceHelper::getSpriteForTheme("gold-coin.png")) {
        coin->setPosition(CoinOffset);
        holder->addChild(coin);
    }
    holder->setPosition({0, height * Half});
    addNodeToLayerWithCameraMask(holder, platform, 0);
    holder->runAction(eng::Sequence::create(
        {eng::EaseOut::create(
             eng::MoveBy::create(CoinRiseSeconds, {0, height + CoinRiseAbove}), CoinRiseEaseRate),
            eng::FadeOut::create(CoinFadeSeconds)}));
}

} // namespace

void GoldPlatformBehaviorComponent::handleMessage(Message& message)
{
    if (message.id != Msg_Jumped_On || _paid) {
        return;
    }
    // Set before sending, so a landing handled during the send cannot pay twice.
    _paid = true;
    MsgWithInt gold(Msg_Add_Gold, PaidGold);
    sendMessage(gold);
    eng::Sprite* node = entitySprite(_owner);
    if (!node) {
        return;
    }
    node->setOpacity(Opaque);
    if (eng::Node* cover = node->getChildByTag(CoverTag)) {
        cover->runAction(eng::FadeOut::create(CoverFadeSeconds));
    }
    floatCoinUp(node);
}

} // namespace kz2
