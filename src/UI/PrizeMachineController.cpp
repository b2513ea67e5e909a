/*
 * Runs the prize machine card from payment to reveal. A start tap checks and takes the gold, draws
 * the character and sets the notices, while the timeline plays the spin; the timeline's frame
 * events then call back to place the prize sprite and play sounds. Retry only rewinds the card for
 * another start tap. The gold is read from the settings on each touch, so the label is a display
 * and not the source of the balance.
 */
#include "UI/PrizeMachineController.h"

#include "Actions/ActionEase.h"
#include "Actions/CompositeActions.h"
#include "Actions/InstantActions.h"
#include "Actions/IntervalActions.h"
#include "Base/Random.h"
#include "Core/Globals.h"
#include "Core/NotificationCenter.h"
#include "EngineExt/NodeHelpers.h"
#include "EngineExt/ZibbetSpriteNode.h"
#include "Platform/AudioManager.h"
#include "Resources/SceneFileCache.h"
#include "Scene/Director.h"
#include "Storage/EncryptedValueMap.h"
#include "Timeline/Timeline.h"
#include "Widgets/Button.h"
#include "Widgets/LayoutPass.h"
#include "Widgets/Text.h"

#include <fmt/format.h>

namespace kz2 {
namespace {

constexpr const char* GoldKey = "gold";
constexpr const char* StartingCharacter = "original"; // owned from the start: never a prize
constexpr const char* SpinClip = "SpinCycle";
constexpr const char* CoinImage = "laundromat/100coin.png";
constexpr const char* NoCoinImage = "laundromat/100coin-disabled.png";
constexpr const char* WasherImage = "laundromat/washer.png";
constexpr const char* NoWasherImage = "laundromat/washer-disabled.png";
constexpr const char* ErrorSound = "audio-ogg/error.ogg";
constexpr const char* NewSuitSound = "audio-ogg/new-suit-notification.ogg";
constexpr float SlideSeconds = 0.3f;
constexpr float SlideUpRate = 3.0f;
constexpr float SlideDownRate = 2.0f;
constexpr float PrizePlatformHeight = 92.0f; // points up in the platform where the prize lands
constexpr float PrizeHeight = 40.0f; // points up in the platform where it first stands

// The frame events that only play a sound.
struct SoundEvent {
    const char* name;
    const char* sound;
};
constexpr SoundEvent SoundEvents[] = {
    {"play_laundromat_door", "audio-ogg/laundromat-door.ogg"},
    {"play_laundromat_motor", "audio-ogg/laundromat-motor.ogg"},
    {"play_laundromat_swirl", "audio-ogg/laundromat-swirl.ogg"},
    {"play_laundromat_switch", "audio-ogg/laundromat-switch.ogg"},
};

// The first card of each process gives a player without a spin's gold enough for a few.
bool s_goldGiven = false;

void playSound(const char* path)
{
    if (AudioManager* audio = AudioManager::getInstance()) {
        audio->playEffect(path, false, 1.0f, 0.0f, 1.0f);
    }
}

std::int32_t storedGold()
{
    return UserSettings::getInstance().getIntegerForKey(GoldKey, 0);
}

eng::ui::Button* buttonIn(eng::Node* card, const char* name)
{
    return dynamic_cast<eng::ui::Button*>(findFirstNodeWithName(name, card));
}

void setText(eng::Node* card, const char* name, const std::string& text)
{
    if (auto* label = dynamic_cast<eng::ui::Text*>(findFirstNodeWithName(name, card))) {
        label->setString(text);
    }
}

void setVisible(eng::Node* card, const char* name, bool visible)
{
    if (eng::Node* node = findFirstNodeWithName(name, card)) {
        node->setVisible(visible);
    }
}

// Decides which records take part in a draw. The count and the draw both use this test, so a roll
// below the count has a record to land on. Requiring a map also lets ownedRecord read the fields
// of a drawn record.
bool winnable(const std::string& name, const eng::Value& record)
{
    return !name.empty() && name != StartingCharacter && record.getType() == eng::Value::Type::Map;
}

// Expects a record that is a map. A missing "isOwned" field, or one that is not a boolean, counts
// as not owned, so the prize is then announced as new.
bool ownedRecord(const eng::Value& record)
{
    const eng::ValueMap& fields = record.asValueMap();
    const auto owned = fields.find("isOwned");
    return owned != fields.end() && owned->second.getType() == eng::Value::Type::Boolean
        && owned->second.asBool();
}

} // namespace

namespace prize {

int winnableCount(const CharacterRecords& records)
{
    int count = 0;
    for (const auto& [name, record] : records) {
        count += winnable(name, record) ? 1 : 0;
    }
    return count;
}

// Walks the records and counts only the winnable ones. If the walk meets "original", "a" and "b"
// in that order, roll 0 gives "a" and roll 1 gives "b". A negative roll or one at or past
// winnableCount gives no name. The map's order is unspecified but stays the same while the map is
// not changed, so the count and the draw agree within one spin.
std::optional<std::string> drawnCharacter(const CharacterRecords& records, int roll)
{
    int index = 0;
    for (const auto& [name, record] : records) {
        // The index moves on only for winnable records, because the right side of the && is
        // skipped for the others.
        if (winnable(name, record) && index++ == roll) {
            return name;
        }
    }
    return std::nullopt;
}

} // namespace prize

eng::Node* PrizeMachineController::getPrizeMachineCard()
{
    eng::Node* card = SceneFileCache::getInstance().createNode(CardScene);
    // The anchor at the top left makes the card's y the height of its top edge, which
    // showPrizeMachineCard uses for the slide.
    card->setAnchorPoint({0.0f, 1.0f});
    // The card's reference keeps the autoreleased controller alive after this call. The controller
    // points back with a plain pointer, so the two do not hold each other in a cycle.
    card->setUserObject(create(card));
    const eng::Size visible = eng::Director::getInstance()->getVisibleSize();
    card->setContentSize(visible);
    if (eng::Node* panel = findFirstNodeWithName("MainPanel", card)) {
        panel->setContentSize(visible);
    }
    // The layout pass comes after both sizes are set, so that it works from the visible size and
    // not from the size in the scene.
    eng::ui::layOutTree(card);
    return card;
}

void PrizeMachineController::showPrizeMachineCard(eng::Node* parent)
{
    if (parent == nullptr) {
        return;
    }
    eng::Node* card = getPrizeMachineCard();
    const float height = eng::Director::getInstance()->getVisibleSize().height;
    // At y 0 the whole card hangs below the parent's bottom edge. With a visible height of 1136 it
    // starts between -1136 and 0 and slides until its top stands at 1136.
    card->setPosition({0.0f, 0.0f});
    parent->addChild(card);
    card->runAction(eng::EaseOut::create(eng::MoveTo::create(SlideSeconds, {0.0f, height}), SlideUpRate));
    eng::ui::Button* exit = buttonIn(card, "ExitButton");
    if (exit == nullptr) {
        return;
    }
    // The exit button is the card's own child, so the card outlives every click on it.
    exit->addClickEventListener([card](eng::Ref*) {
        // The message goes out before the slide begins, so its receivers hear of the closing while
        // the card is still on its parent.
        MsgPrizeMachineCardClosed closed(card);
        sendMessage(closed);
        // Ends the slide up if it is still running, and with it the timeline, which runs as an
        // action of the card. No frame event then fires on the way down.
        card->stopAllActions();
        card->runAction(eng::Sequence::create({
            eng::EaseIn::create(eng::MoveTo::create(SlideSeconds, {0.0f, 0.0f}), SlideDownRate),
            eng::RemoveSelf::create(),
        }));
    });
}

PrizeMachineController* PrizeMachineController::create(eng::Node* card)
{
    return eng::createAutoreleased<PrizeMachineController>(card);
}

// Gives the starting gold if it is due, attaches the timeline and the button listeners, and shows
// the balance. A button or timeline that the scene lacks is passed over, so the rest of the card
// still works.
bool PrizeMachineController::init(eng::Node* card)
{
    if (!s_goldGiven) {
        if (storedGold() < SpinPrice) {
            // The gift replaces the balance and is not added to it: 40 gold becomes 350, enough
            // for three spins with 50 left over.
            UserSettings::getInstance().setIntegerForKey(GoldKey, GiftedGold);
        }
        // Set even when no gift was needed, so a player who runs out of gold later in the same
        // process gets none.
        s_goldGiven = true;
    }
    _cardNode = card;
    _timeline = SceneFileCache::getInstance().createTimeline(CardScene);
    // The buttons and the timeline live on the card, which holds this controller: their callbacks
    // never outlive it.
    if (_timeline) {
        card->runAction(_timeline.get());
        _timeline->setFrameEventCallFunc(
            [this](const eng::FrameEvent& event, eng::Node*) { onFrameEvent(event); });
    }
    if (eng::ui::Button* start = buttonIn(card, "StartButton")) {
        start->addClickEventListener([this](eng::Ref* sender) { onStartButtonTouched(sender); });
    }
    if (eng::ui::Button* play = buttonIn(card, "PlayButton")) {
        play->addClickEventListener([this](eng::Ref* sender) { onPlayButtonTouched(sender); });
    }
    if (eng::ui::Button* retry = buttonIn(card, "RetryButton")) {
        retry->addClickEventListener([this](eng::Ref* sender) { onRetryButtonTouched(sender); });
    }
    // Read after the gift, so that the label and the button picture show the new balance.
    const std::int32_t gold = storedGold();
    showGold(gold);
    if (eng::ui::Button* start = buttonIn(card, "StartButton")) {
        start->loadTextureNormal(gold < SpinPrice ? NoCoinImage : CoinImage, eng::ui::TextureResType::Plist);
    }
    return true;
}

void PrizeMachineController::showGold(std::int32_t gold)
{
    setText(_cardNode, "CurrencyLabel", fmt::format("{}", gold));
}

// Refuses the spin before anything is changed, then takes the price and settles the prize in the
// same call. The frame events later in the clip depend on what is left here: the reveal reads
// _prizeName, and the sound of a new prize checks whether the "NewNotification" node is visible.
void PrizeMachineController::onStartButtonTouched(eng::Ref* /*sender*/)
{
    const std::int32_t gold = storedGold();
    const int prizes = prize::winnableCount(Globals::CharacterData);
    // Without a character to win, a spin would take the gold for nothing.
    if (gold < SpinPrice || prizes == 0) {
        playSound(ErrorSound);
        return;
    }
    if (_timeline) {
        _timeline->play(SpinClip, false);
    }
    if (eng::ui::Button* start = buttonIn(_cardNode, "StartButton")) {
        // Stops a second tap from paying again during the spin; onRetryButtonTouched turns touches
        // back on.
        start->setTouchEnabled(false);
    }
    showGold(gold - SpinPrice);
    UserSettings& settings = UserSettings::getInstance();
    settings.setIntegerForKey(GoldKey, gold - SpinPrice);
    if (eng::ui::Button* retry = buttonIn(_cardNode, "RetryButton")) {
        // The picture tells whether the gold left after this spin pays for another. From 250 gold,
        // 150 remain and the washer stays lit; from 150 only 50 remain, so the disabled picture is
        // used.
        retry->loadTextureNormal(
            gold < 2 * SpinPrice ? NoWasherImage : WasherImage, eng::ui::TextureResType::Plist);
    }
    // One draw among the characters that can be won: never a redraw that might not end.
    _prizeName = prize::drawnCharacter(Globals::CharacterData, eng::randomInt(0, prizes - 1)).value_or("");
    // Ownership is looked up for the notices only; an owned character can be drawn and then shows
    // the "TryAgainNotification" node.
    const auto record = Globals::CharacterData.find(_prizeName);
    const bool owned = record != Globals::CharacterData.end() && ownedRecord(record->second);
    setVisible(_cardNode, "NewNotification", !owned);
    setVisible(_cardNode, "TryAgainNotification", owned);
    setText(_cardNode, "SuitNameLabel", _prizeName);
    settings.synchronize();
}

// Resets the card for another spin without charging for it; the price is taken by the next start
// tap. With too little gold the finished card stays as it is and only the error sound plays.
void PrizeMachineController::onRetryButtonTouched(eng::Ref* /*sender*/)
{
    if (storedGold() < SpinPrice) {
        playSound(ErrorSound);
        return;
    }
    if (_prizeSprite) {
        // The sprite is a child of the platform and not part of the clip, so rewinding the
        // timeline would not take it away.
        _prizeSprite->removeFromParent();
        _prizeSprite = nullptr;
    }
    if (_timeline) {
        _timeline->gotoFrameAndPause(0);
    }
    if (eng::ui::Button* start = buttonIn(_cardNode, "StartButton")) {
        start->setTouchEnabled(true);
        start->setEnabled(true);
    }
}

void PrizeMachineController::onPlayButtonTouched(eng::Ref* /*sender*/)
{
    Message play(Msg_New_Game_Scene);
    sendMessage(play);
}

void PrizeMachineController::onFrameEvent(const eng::FrameEvent& event)
{
    if (event.name == "reveal_zibbet") {
        // Clears a sprite from an earlier reveal first, so the platform never carries two prizes
        // from this controller.
        if (_prizeSprite) {
            _prizeSprite->removeFromParent();
            _prizeSprite = nullptr;
        }
        eng::Node* platform = findFirstNodeWithName("PrizePlatform", _cardNode);
        if (platform == nullptr || _prizeName.empty()) {
            return;
        }
        _prizeSprite = ZibbetSpriteNode::create(_prizeName, _prizeName);
        if (!_prizeSprite) {
            return;
        }
        const float middle = platform->getContentSize().width / 2.0f;
        // The platform position is where the prize ends up, at 92 points, while the position set
        // next is where it first stands, at 40. Both are in the platform's own coordinates and
        // centred on its width.
        _prizeSprite->setPlatformPosition({middle, PrizePlatformHeight});
        _prizeSprite->setPosition({middle, PrizeHeight});
        // The sprite is made in code and not by the scene, so it takes the platform's mask to be
        // drawn by the same camera.
        _prizeSprite->setCameraMask(platform->getCameraMask());
        platform->addChild(_prizeSprite.get());
        return;
    }
    if (event.name == "play_new_notification") {
        // The clip fires this event for each spin, so the notice's visibility decides whether the
        // prize is new enough for a sound.
        if (eng::Node* notice = findFirstNodeWithName("NewNotification", _cardNode);
            notice && notice->isVisible()) {
            playSound(NewSuitSound);
        }
        return;
    }
    for (const SoundEvent& sound : SoundEvents) {
        if (event.name == sound.name) {
            playSound(sound.sound);
            return;
        }
    }
}

} // namespace kz2
