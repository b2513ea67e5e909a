/*
 * Shows a queue of gems as a row and animates each change to it. setInfo builds the row without
 * motion, animateCardIntoView places the card and fades the gems in, and updateCard compares the
 * new queue with _shown to find the gem that left, slides the later ones and adds the new one.
 * _shown and _sprites hold the same gems in the same order, so one index serves both.
 */
#include "UI/GemFifoSetCardController.h"

#include "Actions/CompositeActions.h"
#include "Actions/InstantActions.h"
#include "Actions/IntervalActions.h"
#include "Render/Sprite.h"
#include "Scene/Node.h"

#include <algorithm>

namespace kz2 {
namespace {

constexpr float AppearStagger = 0.3f; // seconds between the gems coming in
constexpr float StartScale = 1.35f;
// A factor on the gem's current scale, not a target: a gem at 1.35 peaks near 1.35 * 1.55 = 2.09.
constexpr float AppearPulse = 1.55f;
constexpr float MatchedPulse = 1.95f;
constexpr float SlideSeconds = 0.5f;
constexpr float NewGemDelay = 0.25f;
// Equals NewGemDelay plus the half-second fade in appear, so the matched pulse starts once the new
// gem's own entrance has ended.
constexpr float MatchedDelay = 0.75f; // seconds after the last gem comes in
constexpr float CostumeY = 40.0f; // points
constexpr std::uint8_t Opaque = 255;

} // namespace

GemFifoSetCardController* GemFifoSetCardController::create()
{
    return eng::createAutoreleased<GemFifoSetCardController>();
}

bool GemFifoSetCardController::init()
{
    return initCard();
}

float GemFifoSetCardController::costumeRestY() const
{
    return CostumeY;
}

void GemFifoSetCardController::setInfo(const std::vector<GemSetCardItem>& items, const std::string& sku)
{
    _sku = sku;
    _shown.clear();
    if (_gemRow != nullptr) {
        buildRow(items);
        _shown = items;
    }
    if (_costume != nullptr) {
        _costume->setVisible(false);
    }
}

void GemFifoSetCardController::showGem(eng::Node* node, float delay)
{
    node->setOpacity(0);
    node->setScale(StartScale);
    node->runAction(appear(delay, Opaque, AppearPulse));
}

void GemFifoSetCardController::animateCardIntoView()
{
    placeCard();
    for (std::size_t i = 0; i < _sprites.size(); ++i) {
        showGem(_sprites[i].get(), AppearStagger * static_cast<float>(i));
    }
}

void GemFifoSetCardController::updateCard(const std::vector<GemSetCardItem>& items)
{
    // The row keeps the length it was built with: an update of another size, or one before setInfo
    // has filled _shown, is ignored.
    const std::size_t n = items.size();
    if (n == 0 || n != _shown.size() || _gemRow == nullptr || _sprites.size() != n) {
        return;
    }
    // With a a b shown and a b c arriving, the first difference is at index 1, and stepping back
    // over equal names gives 0. Equal lists leave nothing to animate.
    std::size_t changed = 0;
    while (changed < n && items[changed].name == _shown[changed].name) {
        ++changed;
    }
    if (changed == n) {
        return;
    }
    // The run of equal gems that holds the change loses its first gem; the queue always drops its
    // front, so this is the leftmost one.
    std::size_t leaving = changed;
    while (leaving > 0 && _shown[leaving - 1].name == _shown[changed].name) {
        --leaving;
    }
    _sprites[leaving]->removeFromParent();
    _sprites.erase(_sprites.begin() + static_cast<std::ptrdiff_t>(leaving));
    _shown.erase(_shown.begin() + static_cast<std::ptrdiff_t>(leaving));
    // After the erase these are the gems right of the gap; their move frees slot n - 1 for the
    // arriving one.
    for (std::size_t i = leaving; i + 1 < n; ++i) {
        _sprites[i]->runAction(eng::MoveBy::create(SlideSeconds, {-GemSpacing, 0.0f}));
    }

    eng::Sprite* arriving = gemSprite(items.back().face);
    arriving->setAnchorPoint({0.5f, 0.5f});
    arriving->setPosition(slotPosition(n - 1, n));
    arriving->setCameraMask(_card->getCameraMask());
    _gemRow->addChild(arriving);
    _sprites.emplace_back(arriving);
    _shown.push_back(items.back());
    showGem(arriving, NewGemDelay);

    const bool matched = std::all_of(items.begin(), items.end(),
        [&items](const GemSetCardItem& item) { return item.name == items[0].name; });
    if (matched) {
        // The callback holds a reference, so the controller outlives the delay.
        eng::RefPtr<GemFifoSetCardController> self(this);
        arriving->runAction(
            eng::Sequence::create({eng::DelayTime::create(MatchedDelay), eng::CallFunc::create([self] {
                                       self->animateMatchedSet();
                                       self->showUnlockedItem();
                                   })}));
    }
}

void GemFifoSetCardController::animateMatchedSet()
{
    animateWholeSet(MatchedPulse);
}

} // namespace kz2
