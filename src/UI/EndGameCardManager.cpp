/*
 * Collects offered cards and slides the best of them in from the left as one column. Offers wait
 * in `_cards`; `animateCardsIntoView` sorts them, drops the lowest until a layout fits their mix,
 * keeps the placed ones in `_shown` and empties `_cards`. `loadAssets` must have filled `_layouts`
 * before that, or all offers are dropped, and `prepare` must have set the layer that takes the
 * cards. Hiding, showing and visibility act on `_shown` alone.
 */
#include "UI/EndGameCardManager.h"

#include "Actions/ActionEase.h"
#include "Actions/IntervalActions.h"
#include "Core/NotificationCenter.h"
#include "EngineExt/NodeHelpers.h"
#include "Render/Sprite.h"
#include "Resources/SceneFileCache.h"
#include "Scene/Director.h"
#include "Utils/Hash.h"
#include "Utils/NodeFunctions.h"
#include "Widgets/Text.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace kz2 {
namespace {

constexpr float OffScreenX = 640.0f; // points left or right of the column
constexpr float HeightMargin = 100.0f; // points added to the screen height that the fractions scale
constexpr float SlideInSeconds = 0.3f;
constexpr float HideSeconds = 0.5f;
constexpr const char* SuitCardScene = "genericsuitcard";
constexpr const char* SuitFramePrefix = "characterselect/suits/";
constexpr float SuitCardPriority = 0.5f;

// Where the cards of each mix of large and small ones stand, as shares of the screen's height, top
// first; a column holds one large card at the most.
struct CardColumn {
    int large;
    int small;
    float largeY;
    std::array<float, 4> smallY;
};
constexpr CardColumn CardColumns[] = {
    {1, 0, 0.53f, {}},
    {0, 1, 0.0f, {0.53f}},
    {1, 1, 0.54f, {0.38f}},
    {0, 2, 0.0f, {0.53f, 0.38f}},
    {1, 2, 0.54f, {0.38f, 0.23f}},
    {0, 3, 0.0f, {0.68f, 0.53f, 0.38f}},
    {0, 4, 0.0f, {0.69f, 0.54f, 0.39f, 0.24f}},
};

} // namespace

// A large card counts 1 and a small one 2, the same sum that `getSortingCodeForCurrentCards`
// builds from the offers, so the two must change together. The table gives keys 1 to 6 and 8; one
// large with three small would be 7, which has no layout. An existing layout is overwritten, so
// loading twice does not double its places.
EndGameCardManager::Layout& EndGameCardManager::addLayout(int large, int small)
{
    const std::int32_t key = large + 2 * small;
    Layout& layout = _layouts[key];
    layout = Layout {key, {}, {}};
    return layout;
}

void EndGameCardManager::loadAssets()
{
    for (const CardColumn& column : CardColumns) {
        Layout& layout = addLayout(column.large, column.small);
        if (column.large > 0) {
            layout.addLargeCard({0.0f, column.largeY});
        }
        for (int i = 0; i < column.small; ++i) {
            layout.addSmallCard({0.0f, column.smallY[static_cast<std::size_t>(i)]});
        }
    }
}

void EndGameCardManager::prepare(eng::Node* layer)
{
    _layer = layer;
    // Only the shown cards are forgotten; offers still waiting in `_cards` carry over to the new
    // layer.
    _shown.clear();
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
    // A second offer with the same identifier replaces the first and goes to the back, so it also
    // loses its turn among cards of equal priority.
    std::erase_if(_cards, [identifier](const CardDesc& card) { return card.identifier == identifier; });
    // `std::clamp` would let a NaN through and the sort needs comparable values, so NaN becomes 0;
    // 1.7 becomes 1 and -3 becomes 0.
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
    // Highest first; the stable sort keeps the order of the offers among equals.
    std::stable_sort(_cards.begin(), _cards.end(),
        [](const CardDesc& a, const CardDesc& b) { return a.priority > b.priority; });
    _shown.clear();
    auto layout = _layouts.find(getSortingCodeForCurrentCards());
    // Each pass drops the lowest card, now at the back. Five small cards sum to 10, which has no
    // layout; without the last one they sum to 8 and fit.
    while (layout == _layouts.end() && !_cards.empty()) {
        _cards.pop_back();
        layout = _layouts.find(getSortingCodeForCurrentCards());
    }
    if (layout != _layouts.end()) {
        placeCards(layout->second);
    }
    _cards.clear();
}

void EndGameCardManager::placeCards(const Layout& layout)
{
    const float height = eng::Director::getInstance()->getVisibleSize().height + HeightMargin;
    auto place = [this, height](const std::vector<eng::Vec2>& places, std::int32_t size) {
        eng::Node* card = nullptr;
        for (const eng::Vec2& fraction : places) {
            // `card` is also the cursor: null starts at the front, then each search goes on behind
            // the card just placed, so the places are filled in order of priority. Running out of
            // cards ends the column early.
            card = getNextCardWithSize(card, size);
            if (card == nullptr) {
                return;
            }
            // With a visible height of 1136 the share 0.53 gives 1236 * 0.53 = 655 points.
            const float y = height * fraction.y;
            card->setPosition({-OffScreenX, y});
            card->runAction(eng::EaseBackOut::create(eng::MoveTo::create(SlideInSeconds, {fraction.x, y})));
            if (_layer) {
                addNodeToLayerWithCameraMask(card, _layer.get(), 0);
            }
            _shown.emplace_back(card);
        }
    };
    place(layout.large, LargeCard);
    place(layout.small, SmallCard);
}

eng::Node* EndGameCardManager::getNextCardWithSize(eng::Node* after, std::int32_t size) const
{
    auto card = _cards.begin();
    if (after != nullptr) {
        card = std::find_if(
            _cards.begin(), _cards.end(), [after](const CardDesc& c) { return c.node.get() == after; });
        if (card == _cards.end()) {
            return nullptr;
        }
        ++card;
    }
    card = std::find_if(card, _cards.end(), [size](const CardDesc& c) { return c.size == size; });
    return card == _cards.end() ? nullptr : card->node.get();
}

bool EndGameCardManager::containsCardWithIdentifier(std::uint64_t identifier) const
{
    return std::any_of(
        _cards.begin(), _cards.end(), [identifier](const CardDesc& c) { return c.identifier == identifier; });
}

// Cards leave to the right although they come in from the left. The slides never change y, so the
// node's own y is still its place in the column.
void EndGameCardManager::animateCardsHide()
{
    for (const eng::RefPtr<eng::Node>& node : _shown) {
        node->runAction(
            eng::EaseBackIn::create(eng::MoveTo::create(HideSeconds, {OffScreenX, node->getPositionY()})));
    }
}

void EndGameCardManager::animateCardsShow()
{
    for (const eng::RefPtr<eng::Node>& node : _shown) {
        const float y = node->getPositionY();
        node->setPosition({-OffScreenX, y});
        node->runAction(eng::EaseBackOut::create(eng::MoveTo::create(HideSeconds, {0.0f, y})));
    }
}

void EndGameCardManager::setVisible(bool visible)
{
    for (const eng::RefPtr<eng::Node>& node : _shown) {
        node->setVisible(visible);
    }
}

void addCharacterCard(const std::string& name, float /*weight*/)
{
    eng::Node* card = SceneFileCache::getInstance().createNode(SuitCardScene);
    if (card == nullptr) {
        return;
    }
    if (auto* suit = dynamic_cast<eng::Sprite*>(findFirstNodeWithName("CharacterSuit", card))) {
        suit->setSpriteFrame(SuitFramePrefix + name + ".png");
    }
    if (auto* title = dynamic_cast<eng::ui::Text*>(findFirstNodeWithName("SuitTitleLabel", card))) {
        title->setString("don't drown, get " + name + " suit!");
    }
    if (auto* discover = dynamic_cast<eng::ui::Text*>(findFirstNodeWithName("DiscoverLabel", card))) {
        discover->setString("");
    }
    // The identifier is the hash of the name, so offering the same suit again replaces the waiting
    // card instead of adding one.
    MsgAddEndGameCard offer(EndGameCardManager::SmallCard, SuitCardPriority, card, sdbm(name));
    sendMessage(offer);
}

} // namespace kz2
