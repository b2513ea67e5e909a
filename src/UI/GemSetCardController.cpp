/*
 * Holds the card, gem row and costume panel that the gem set cards share, with the animations
 * built on them. A derived class calls initCard first, since buildRow and placeCard use _card;
 * buildRow then fills _sprites, on which the row animations work. The unlocked character takes its
 * own path: showUnlockedItem fills the panel from _sku, then slides it through at the height
 * costumeRestY gives. _gemRow and _costume are plain pointers into the card's tree and rely on
 * _card to keep it alive.
 */
#include "UI/GemSetCardController.h"

#include "Actions/ActionEase.h"
#include "Actions/CompositeActions.h"
#include "Actions/InstantActions.h"
#include "Actions/IntervalActions.h"
#include "Core/CharacterRecords.h"
#include "Core/SceneMessages.h"
#include "EngineExt/NodeHelpers.h"
#include "EngineExt/ZibbetSpriteNode.h"
#include "Managers/GemsManager.h"
#include "Render/GLProgram.h"
#include "Render/Sprite.h"
#include "Render/SpriteFrameCache.h"
#include "Resources/SceneFileCache.h"
#include "Scene/Director.h"
#include "Utils/NodeFunctions.h"
#include "Widgets/Text.h"

namespace kz2 {
namespace {

constexpr float CardBelowTop = 250.0f; // points from the top of the screen to the card's place
constexpr float OffScreen = 640.0f; // points left and right of the costume panel's rest place
constexpr float SlideSeconds = 0.5f;
constexpr float FadeSeconds = 0.5f;
constexpr float PulseSeconds = 0.125f; // each way
constexpr float OutStagger = 0.1f; // seconds between the gems that fade out
constexpr float WholeSetRest = 3.0f; // seconds a whole set stays lit
constexpr float WholeSetStagger = 0.3f;
constexpr float UnlockedHold = 3.0f; // seconds the unlocked character stays
constexpr std::uint8_t Opaque = 255;

} // namespace

GemSetCardController::~GemSetCardController() = default;

bool GemSetCardController::init()
{
    return false;
}

void GemSetCardController::setCallback(std::function<void(bool)> callback)
{
    _callback = std::move(callback);
}

void GemSetCardController::setInfo(const std::vector<GemSetCardItem>& /*items*/, const std::string& /*sku*/)
{
}

void GemSetCardController::updateCard(const std::vector<GemSetCardItem>& /*items*/) { }

void GemSetCardController::animateCardIntoView() { }

void GemSetCardController::animateCardOutView()
{
    // An empty row leaves the card where it is, and returning here keeps size() - 1 below from
    // wrapping round.
    if (_sprites.empty()) {
        return;
    }
    for (std::size_t i = 0; i < _sprites.size(); ++i) {
        // Drops entrances and callbacks still waiting on the gem, which would otherwise work
        // against the fade.
        _sprites[i]->stopAllActions();
        _sprites[i]->runAction(eng::Sequence::create(
            {eng::DelayTime::create(OutStagger * static_cast<float>(i)), eng::FadeOut::create(FadeSeconds)}));
    }
    // The card leaves once its last gem has faded.
    const float last = OutStagger * static_cast<float>(_sprites.size() - 1) + FadeSeconds;
    // With three gems the last fade starts at 0.2 s and ends at 0.7 s. Removal only detaches the
    // card: _card still retains it, so placeCard can attach it again.
    _card->runAction(eng::Sequence::create({eng::DelayTime::create(last), eng::RemoveSelf::create()}));
}

bool GemSetCardController::initCard()
{
    _card = SceneFileCache::getInstance().createNode(CardScene);
    if (!_card) {
        return false;
    }
    // Either pointer may be null; the code that uses the row or the panel checks for that.
    _gemRow = findFirstNodeWithName("GemSetNode", _card.get());
    _costume = findFirstNodeWithName("CostumeNode", _card.get());
    return true;
}

eng::Sprite* GemSetCardController::gemSprite(const std::string& face)
{
    // An empty slot or an unknown frame still yields a sprite, so the row keeps one sprite per
    // item and the indexes match.
    if (face != GemsManager::EmptyFace) {
        if (eng::SpriteFrame* frame = eng::SpriteFrameCache::getInstance()->getSpriteFrameByName(face)) {
            return eng::Sprite::createWithSpriteFrame(frame);
        }
    }
    return eng::Sprite::create();
}

eng::Vec2 GemSetCardController::slotPosition(std::size_t index, std::size_t count)
{
    // Centres the row on x = 0: three slots fall at -64, 0 and 64, two at -32 and 32.
    return {(static_cast<float>(index) + 0.5f - static_cast<float>(count) * 0.5f) * GemSpacing, GemRowY};
}

void GemSetCardController::buildRow(const std::vector<GemSetCardItem>& items)
{
    _sprites.clear();
    if (_gemRow == nullptr) {
        return;
    }
    _gemRow->removeAllChildren();
    for (std::size_t i = 0; i < items.size(); ++i) {
        eng::Sprite* sprite = gemSprite(items[i].face);
        sprite->setAnchorPoint({0.5f, 0.5f});
        sprite->setPosition(slotPosition(i, items.size()));
        sprite->setCameraMask(_card->getCameraMask());
        _gemRow->addChild(sprite);
        _sprites.emplace_back(sprite);
    }
}

void GemSetCardController::placeCard()
{
    // The screen height is read on each call; a card that already has a parent is moved but not
    // added again.
    _card->setPosition({0.0f, eng::Director::getInstance()->getVisibleSize().height - CardBelowTop});
    if (_card->getParent() == nullptr) {
        if (eng::Node* layer = getSceneLayerNode(SceneLayerIndex::Topmost)) {
            addNodeToLayerWithCameraMask(_card.get(), layer, 0);
        }
    }
}

eng::FiniteTimeAction* GemSetCardController::pulse(float scale)
{
    // The shrink is the inverse of the growth, so the gem returns to whatever scale it had, 0.25 s
    // after the start.
    eng::ActionInterval* grow = eng::ScaleBy::create(PulseSeconds, scale);
    return eng::Sequence::create({grow, grow->reverse()});
}

eng::FiniteTimeAction* GemSetCardController::appear(float delay, std::uint8_t opacity, float pulseScale)
{
    return eng::Sequence::create({eng::DelayTime::create(delay),
        eng::Spawn::create({eng::FadeTo::create(FadeSeconds, opacity), pulse(pulseScale)})});
}

void GemSetCardController::animateWholeSet(float pulseScale)
{
    // The static card greys its collected gems; the plain program gives them their colours back as
    // the set lights up.
    eng::GLProgram* plain
        = eng::GLProgramCache::getInstance()->getGLProgram(eng::GLProgram::ShaderPositionTextureColor);
    for (std::size_t i = 0; i < _sprites.size(); ++i) {
        eng::Sprite* sprite = _sprites[i].get();
        if (plain != nullptr) {
            sprite->setGLProgram(plain);
        }
        // The gems light up together but go out from left to right: the first rests 3 s, the third
        // 3.6 s.
        const float rest = WholeSetRest + WholeSetStagger * static_cast<float>(i);
        sprite->runAction(eng::Sequence::create({eng::FadeTo::create(FadeSeconds, Opaque),
            eng::DelayTime::create(rest), eng::FadeOut::create(FadeSeconds)}));
        sprite->runAction(pulse(pulseScale));
    }
}

void GemSetCardController::showUnlockedItem()
{
    eng::Node* back = _costume != nullptr ? findFirstNodeWithName("CostumeBack", _costume) : nullptr;
    // Without a character name or a place for the figure, the panel still slides through with what
    // it already holds.
    if (const std::string name = characterOfSku(_sku); !name.empty() && back != nullptr) {
        if (ZibbetSpriteNode* hero = ZibbetSpriteNode::create(name, name)) {
            hero->enableJumpAnimation(false);
            hero->setPosition({0.0f, 0.0f});
            back->addChild(hero);
        }
        if (auto* caption = dynamic_cast<eng::ui::Text*>(findFirstNodeWithName("CostumeName", back))) {
            caption->setString(name);
        }
    }
    // Comes after the hero is added, so that the camera mask set on the panel and its children
    // reaches the hero too.
    animateCostumeNodeIntoViewWithParams(UnlockedHold);
}

void GemSetCardController::animateCostumeNodeIntoViewWithParams(float hold)
{
    if (_costume == nullptr) {
        return;
    }
    const float y = costumeRestY();
    _costume->setVisible(true);
    _costume->setPosition({-OffScreen, y});
    if (eng::Node* layer = getSceneLayerNode(SceneLayerIndex::Topmost)) {
        _costume->setCameraMask(layer->getCameraMask(), true);
    }
    // An earlier pass may still be moving the panel; stopping it leaves one action in charge of
    // the position.
    _costume->stopAllActions();
    _costume->runAction(eng::Sequence::create({
        eng::EaseBackOut::create(eng::MoveTo::create(SlideSeconds, {0.0f, y})),
        eng::DelayTime::create(hold),
        eng::EaseBackIn::create(eng::MoveTo::create(SlideSeconds, {OffScreen, y})),
        eng::Hide::create(),
    }));
}

} // namespace kz2
