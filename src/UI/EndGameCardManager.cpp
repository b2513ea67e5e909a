#include "UI/EndGameCardManager.h"

#include "Actions/ActionEase.h"
#include "Actions/IntervalActions.h"
#include "Scene/Director.h"
#include "Utils/NodeFunctions.h"

#include <algorithm>
#include <cmath>

namespace kz2 {
namespace {

constexpr float OffScreenX = 640.0f; // points left or right of the column
constexpr float HeightMargin = 100.0f; // points added to the screen height that the fractions scale
constexpr float SlideInSeconds = 0.3f;
constexpr float HideSeconds = 0.5f;
constexpr std::int32_t LargeCard = 0;

} // namespace

EndGameCardManager::Layout& EndGameCardManager::addLayout(int large, int small)
{
    const std::int32_t key = large + 2 * small;
    Layout& layout = _layouts[key];
    layout = Layout {key, {}, {}};
    return layout;
}

void EndGameCardManager::loadAssets()
{
    addLayout(1, 0).addLargeCard({0.0f, 0.53f});
    addLayout(0, 1).addSmallCard({0.0f, 0.53f});
    Layout& mixed = addLayout(1, 1);
    mixed.addLargeCard({0.0f, 0.54f});
    mixed.addSmallCard({0.0f, 0.38f});
    Layout& twoSmall = addLayout(0, 2);
    twoSmall.addSmallCard({0.0f, 0.53f});
    twoSmall.addSmallCard({0.0f, 0.38f});
    Layout& largeTwoSmall = addLayout(1, 2);
    largeTwoSmall.addLargeCard({0.0f, 0.54f});
    largeTwoSmall.addSmallCard({0.0f, 0.38f});
    largeTwoSmall.addSmallCard({0.0f, 0.23f});
    Layout& threeSmall = addLayout(0, 3);
    for (float y : {0.68f, 0.53f, 0.38f}) {
        threeSmall.addSmallCard({0.0f, y});
    }
    Layout& fourSmall = addLayout(0, 4);
    for (float y : {0.69f, 0.54f, 0.39f, 0.24f}) {
        fourSmall.addSmallCard({0.0f, y});
    }
}

void EndGameCardManager::handleMessage(Message& message)
{
    if (message.id != Msg_Add_End_Game_Card) {
        return;
    }
    if (const auto* offer = message.as<MsgAddEndGameCard>(); offer != nullptr && offer->node != nullptr) {
        addCard(offer->node, offer->size, offer->priority, offer->identifier);
    }
}

void EndGameCardManager::addCard(eng::Node* node, std::int32_t size, float priority, std::uint64_t identifier)
{
    std::erase_if(_cards, [identifier](const CardDesc& card) { return card.identifier == identifier; });
    const float clamped = std::isnan(priority) ? 0.0f : std::clamp(priority, 0.0f, 1.0f);
    node->setAnchorPoint({0.0f, 0.0f});
    _cards.push_back({node, identifier, clamped, size});
}

std::int32_t EndGameCardManager::getSortingCodeForCurrentCards() const
{
    std::int32_t key = 0;
    for (const CardDesc& card : _cards) {
        key += card.size == LargeCard ? 1 : 2;
    }
    return key;
}

void EndGameCardManager::animateCardsIntoView()
{
    std::stable_sort(_cards.begin(), _cards.end(),
        [](const CardDesc& a, const CardDesc& b) { return a.priority > b.priority; });
    _shown.clear();
    const float height = eng::Director::getInstance()->getVisibleSize().height + HeightMargin;
    auto layout = _layouts.find(getSortingCodeForCurrentCards());
    while (layout == _layouts.end() && !_cards.empty()) {
        _cards.pop_back();
        layout = _layouts.find(getSortingCodeForCurrentCards());
    }
    if (layout != _layouts.end()) {
        auto place = [this, height](const std::vector<eng::Vec2>& places, std::int32_t size) {
            auto card = _cards.begin();
            for (const eng::Vec2& fraction : places) {
                card = std::find_if(card, _cards.end(), [size](const CardDesc& c) { return c.size == size; });
                if (card == _cards.end()) {
                    return;
                }
                eng::Node* node = card->node.get();
                const float y = height * fraction.y;
                node->setPosition({-OffScreenX, y});
                node->runAction(
                    eng::EaseBackOut::create(eng::MoveTo::create(SlideInSeconds, {fraction.x, y})));
                if (_layer) {
                    addNodeToLayerWithCameraMask(node, _layer.get(), 0);
                }
                _shown.push_back(node);
                ++card;
            }
        };
        place(layout->second.large, LargeCard);
        place(layout->second.small, 1);
    }
    _cards.clear();
}

void EndGameCardManager::animateCardsHide()
{
    for (eng::Node* node : _shown) {
        node->runAction(
            eng::EaseBackIn::create(eng::MoveTo::create(HideSeconds, {OffScreenX, node->getPositionY()})));
    }
}

void EndGameCardManager::setVisible(bool visible)
{
    for (eng::Node* node : _shown) {
        node->setVisible(visible);
    }
}

} // namespace kz2
