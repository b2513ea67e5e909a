/*
 * Builds the optional cards of the game over screen and wires up their buttons. addGameOverCards
 * checks the saved gold and asks by message which ads are available, adds the cards that qualify
 * to the card manager, and then animates them in. Clicks later act through messages to the rest of
 * the game.
 */
#include "UI/UserInterfaceManager.h"

#include "Core/NotificationCenter.h"
#include "EngineExt/NodeHelpers.h"
#include "Platform/PlatformMessages.h"
#include "Resources/SceneFileCache.h"
#include "Storage/EncryptedValueMap.h"
#include "UI/EndGameCardManager.h"
#include "Utils/Hash.h"
#include "Utils/NodeFunctions.h"
#include "Widgets/Button.h"

namespace kz2 {
namespace {

// The limit is inclusive: 100 gold brings the offer, 99 does not.
constexpr std::int32_t PrizeGold = 100; // gold from which the prize machine is offered
constexpr float PrizeCardPriority = 0.95f;
constexpr float VideoCardPriority = 0.85f;
constexpr std::uint64_t PrizeCardId = 0;
constexpr const char* VideoCardName = "videoadcard";
constexpr std::int32_t RewardedVideoAd = 4; // the ad type, also its bit in the available types
constexpr float ButtonRestSeconds = 0.5f; // a second click cannot open the machine twice
constexpr const char* NotReadyText = "Advertisement is not yet ready - still loading";
constexpr const char* NotReadyButton = "understood";

// A card without its button is not offered.
eng::ui::Button* cardButton(eng::Node* card, const char* name)
{
    // The cast also gives null when the name is not found or belongs to a node that is not a
    // button.
    return card == nullptr ? nullptr : dynamic_cast<eng::ui::Button*>(findFirstNodeWithName(name, card));
}

void offerPrizeCard(EndGameCardManager& cards)
{
    eng::Node* card = SceneFileCache::getInstance().createNode("prizecard");
    eng::ui::Button* button = cardButton(card, "PrizeMachineButton");
    if (button == nullptr) {
        return;
    }
    button->addClickEventListener([button](eng::Ref*) {
        Message open(Msg_Open_Prize_Machine);
        sendMessage(open);
        disableWidgetForDuration(button, ButtonRestSeconds);
    });
    cards.addCard(card, EndGameCardManager::SmallCard, PrizeCardPriority, PrizeCardId);
}

void watchVideo(eng::ui::Button* button)
{
    MsgShowAd show(RewardedVideoAd);
    sendMessage(show);
    // The receiver reports back in the message itself; a status of 0 leads to the "not ready"
    // dialog.
    if (show.status == 0) {
        MsgShowAlertDialog alert;
        alert.message = NotReadyText;
        alert.positiveButton = NotReadyButton;
        sendMessage(alert);
    }
    // Runs after either outcome, so each video card accepts a single click.
    button->setEnabled(false);
    button->setVisible(false);
}

void offerVideoCard(EndGameCardManager& cards)
{
    MsgAdStatus status;
    sendMessage(status);
    // Tests one bit of the mask: 6 & 4 gives 4 and the card is offered, while 3 & 4 gives 0 and it
    // is not.
    if ((status.adTypesAvailable & RewardedVideoAd) == 0) {
        return;
    }
    eng::Node* card = SceneFileCache::getInstance().createNode(VideoCardName);
    eng::ui::Button* button = cardButton(card, "WatchVideoButton");
    if (button == nullptr) {
        return;
    }
    button->addClickEventListener([button](eng::Ref*) { watchVideo(button); });
    cards.addCard(card, EndGameCardManager::SmallCard, VideoCardPriority, sdbm(VideoCardName));
}

} // namespace

void UserInterfaceManager::addGameOverCards()
{
    if (!_endGameCards) {
        return;
    }
    if (UserSettings::getInstance().getIntegerForKey("gold", 0) >= PrizeGold) {
        offerPrizeCard(*_endGameCards);
    }
    offerVideoCard(*_endGameCards);
    // Comes after both offers so that new cards take part in the animation. It runs even when
    // neither card was added.
    _endGameCards->animateCardsIntoView();
}

} // namespace kz2
