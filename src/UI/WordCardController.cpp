/*
 * Builds a card from an editor scene, fills it with one text node per letter and, if asked, a
 * character figure, and slides it across the screen. The object holds its own reference to the
 * card, so the card outlives its removal from a layer and can be shown again. The filling methods
 * look up their parts by node name and skip what the scene lacks. setInfo hides the costume part
 * and setUnlockedItem shows it, so setUnlockedItem must come second when both are used. init must
 * have succeeded before any of them, since they use the card unchecked.
 */
#include "UI/WordCardController.h"

#include "Actions/ActionEase.h"
#include "Actions/CompositeActions.h"
#include "Actions/InstantActions.h"
#include "Actions/IntervalActions.h"
#include "Core/CharacterRecords.h"
#include "Core/SceneMessages.h"
#include "EngineExt/NodeHelpers.h"
#include "EngineExt/ZibbetSpriteNode.h"
#include "Managers/WordsManager.h"
#include "Resources/SceneFileCache.h"
#include "Scene/Director.h"
#include "Utils/NodeFunctions.h"
#include "Widgets/Text.h"

namespace kz2 {
namespace {

constexpr const char* LetterFont = "fonts/sans_bold.ttf";
constexpr const char* LetterNodeName = "letter";
constexpr float LetterFontSize = 70.0f;
constexpr float OutlineWidth = 3.0f;
constexpr eng::Color4B CollectedColour {30, 144, 255, 255};
constexpr eng::Color4B CollectedOutline {165, 42, 42, 255};
constexpr eng::Color4B MissingColour {135, 187, 209, 255};
constexpr eng::Color4B MissingOutline {77, 77, 77, 255};
constexpr float OffScreen = 640.0f; // points left and right of the card's rest place
constexpr float PassingHeight = 0.85f; // of the visible height, for the card shown at a pick-up
constexpr float StayingHeight = 0.83f;
constexpr float SlideSeconds = 0.5f;
constexpr int PassingZOrder = 10;
constexpr int StayingZOrder = 0;
constexpr float PanelEdge = 24.0f; // points of the card's panel beside the row, its rounded ends

float visibleHeight()
{
    return eng::Director::getInstance()->getVisibleSize().height;
}

// The back easings run past an end of the path: arriving, the card overshoots its place and
// settles; leaving, it first draws back a little. The casts give both branches one type, which the
// conditional operator needs.
eng::FiniteTimeAction* slideTo(float x, float y, bool in)
{
    eng::ActionInterval* move = eng::MoveTo::create(SlideSeconds, {x, y});
    return in ? static_cast<eng::FiniteTimeAction*>(eng::EaseBackOut::create(move))
              : static_cast<eng::FiniteTimeAction*>(eng::EaseBackIn::create(move));
}

// Without the layer the card stays under its present parent, or under none.
void addToLayer(eng::Node* card, SceneLayerIndex index, int zOrder)
{
    if (eng::Node* layer = getSceneLayerNode(index)) {
        // addNodeToLayerWithCameraMask adds only a node that has no parent, so the card must leave
        // its old layer first.
        card->removeFromParent();
        addNodeToLayerWithCameraMask(card, layer, zOrder);
    }
}

} // namespace

WordCardController* WordCardController::create()
{
    return eng::createAutoreleased<WordCardController>();
}

bool WordCardController::init()
{
    _card = SceneFileCache::getInstance().createNode(WordsManager::CardScene);
    return _card != nullptr;
}

void WordCardController::setInfo(const std::vector<Letter>& letters)
{
    if (eng::Node* costume = findFirstNodeWithName("CostumeNode", _card.get())) {
        costume->setVisible(false);
    }
    eng::Node* row = findFirstNodeWithName("LettersNode", _card.get());
    if (row == nullptr) {
        return;
    }
    const auto count = static_cast<float>(letters.size());
    for (std::size_t i = 0; i < letters.size(); ++i) {
        eng::ui::Text* text = eng::ui::Text::create(letters[i].letter, LetterFont, LetterFontSize);
        text->setName(LetterNodeName);
        text->setAnchorPoint({0.5f, 0.5f});
        text->setTextHorizontalAlignment(eng::TextHAlignment::Center);
        text->setTextVerticalAlignment(eng::TextVAlignment::Center);
        text->setTextColor(letters[i].collected ? CollectedColour : MissingColour);
        text->enableOutline(letters[i].collected ? CollectedOutline : MissingOutline, OutlineWidth);
        // Covers letters added while the card already stands in a layer; a later addToLayer sets
        // the mask on the whole card again.
        text->setCameraMask(_card->getCameraMask());
        // Centres the row on x = 0: of five letters the first stands at (0 + 0.5 - 2.5) x 64 =
        // -128 and the last at +128.
        text->setPosition({(static_cast<float>(i) + 0.5f - count * 0.5f) * LetterSpacing, LetterRowY});
        row->addChild(text);
    }
    // The longest words would run to the panel's very ends: the whole row shrinks to stay on it.
    if (eng::Node* panel = findFirstNodeWithName("panel", _card.get())) {
        // A panel 400 points wide leaves 352; six letters take 384, so the row shrinks to 352 /
        // 384, about 0.92.
        const float room = panel->getContentSize().width - 2.0f * PanelEdge;
        const float length = count * LetterSpacing;
        row->setScale(length > room ? room / length : 1.0f);
    }
}

void WordCardController::setUnlockedItem(const std::string& sku)
{
    eng::Node* costume = findFirstNodeWithName("CostumeNode", _card.get());
    if (costume == nullptr) {
        return;
    }
    // Shown before the name is checked, so an sku without a character still reveals this part,
    // with no figure added.
    costume->setVisible(true);
    eng::Node* back = findFirstNodeWithName("CostumeBack", costume);
    const std::string name = characterOfSku(sku);
    if (name.empty() || back == nullptr) {
        return;
    }
    if (ZibbetSpriteNode* hero = ZibbetSpriteNode::create(name, name)) {
        hero->enableJumpAnimation(false);
        hero->setPosition({0.0f, 0.0f});
        hero->setCameraMask(_card->getCameraMask());
        back->addChild(hero);
    }
    // The cast gives null both for a missing node and for one that is not a text, so either just
    // goes without a caption.
    if (auto* caption = dynamic_cast<eng::ui::Text*>(findFirstNodeWithName("CostumeName", back))) {
        caption->setString(name);
    }
}

void WordCardController::animateCardIntoViewWithParams(float delay, float hold)
{
    const float y = PassingHeight * visibleHeight();
    // An earlier sequence may still be running, and its RemoveSelf would take the card away during
    // the new slide.
    _card->stopAllActions();
    _card->setPosition({-OffScreen, y});
    addToLayer(_card.get(), SceneLayerIndex::Topmost, PassingZOrder);
    // With a delay of 1 and a hold of 2 the card waits 1 s off screen, slides in for 0.5 s, rests
    // 2 s and leaves in 0.5 s: 4 s in all.
    _card->runAction(eng::Sequence::create({eng::DelayTime::create(delay), slideTo(0.0f, y, true),
        eng::DelayTime::create(hold), slideTo(OffScreen, y, false), eng::RemoveSelf::create()}));
}

void WordCardController::animateCardIntoView()
{
    const float y = StayingHeight * visibleHeight();
    _card->stopAllActions();
    _card->setPosition({-OffScreen, y});
    addToLayer(_card.get(), SceneLayerIndex::OverFade, StayingZOrder);
    _card->runAction(slideTo(0.0f, y, true));
}

void WordCardController::animateCardOutView()
{
    _card->stopAllActions();
    // Starts from wherever the card is and aims at the height that animateCardIntoView uses, so a
    // card resting there leaves level.
    _card->runAction(eng::Sequence::create(
        {slideTo(OffScreen, StayingHeight * visibleHeight(), false), eng::RemoveSelf::create()}));
}

} // namespace kz2
