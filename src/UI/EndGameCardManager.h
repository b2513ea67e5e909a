#pragma once

#include "Base/Ref.h"
#include "Core/Message.h"
#include "Math/Geometry.h"
#include "Scene/Node.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace kz2 {

// `Msg_Add_End_Game_Card`: a card offered for the column under the game-over menu.
struct MsgAddEndGameCard : Payload<MsgAddEndGameCard, "MsgAddEndGameCard"> {
    std::int32_t size = 0; // 0 large, 1 small
    float priority = 0.0f;
    eng::Node* node = nullptr;
    std::uint64_t identifier = 0;

    MsgAddEndGameCard(std::int32_t cardSize, float cardPriority, eng::Node* card, std::uint64_t cardId)
        : Payload(Msg_Add_End_Game_Card)
        , size(cardSize)
        , priority(cardPriority)
        , node(card)
        , identifier(cardId)
    {
    }
};

// Collects the cards offered after a run and slides them in by a fixed layout for their mix.
class EndGameCardManager {
public:
    struct CardDesc {
        eng::RefPtr<eng::Node> node;
        std::uint64_t identifier = 0;
        float priority = 0.0f;
        std::int32_t size = 0;
    };
    struct Layout {
        std::int32_t key = 0;
        std::vector<eng::Vec2> large;
        std::vector<eng::Vec2> small;
        void addLargeCard(eng::Vec2 place) { large.push_back(place); }
        void addSmallCard(eng::Vec2 place) { small.push_back(place); }
    };

    static constexpr std::int32_t LargeCard = 0;
    static constexpr std::int32_t SmallCard = 1;

    void loadAssets();
    // The cards shown so far belong to the old scene and leave with it.
    void prepare(eng::Node* layer);
    void handleMessage(Message& message);
    void addCard(eng::Node* node, std::int32_t size, float priority, std::uint64_t identifier);
    void animateCardsIntoView();
    void animateCardsHide();
    void animateCardsShow();
    void setVisible(bool visible);
    bool containsCardWithIdentifier(std::uint64_t identifier) const;
    void clear() { _cards.clear(); }
    // The first offered card of `size` after `after` (from the start for null); null when there is
    // none, also when `after` was not offered.
    eng::Node* getNextCardWithSize(eng::Node* after, std::int32_t size) const;
    eng::Node* getNextLargeCard(eng::Node* after) const { return getNextCardWithSize(after, LargeCard); }
    eng::Node* getNextSmallCard(eng::Node* after) const { return getNextCardWithSize(after, SmallCard); }
    std::int32_t getSortingCodeForCurrentCards() const;
    const std::vector<CardDesc>& cards() const { return _cards; }
    const std::vector<eng::RefPtr<eng::Node>>& shownCards() const { return _shown; }

private:
    Layout& addLayout(int large, int small);
    void placeCards(const Layout& layout);

    eng::RefPtr<eng::Node> _layer;
    std::vector<CardDesc> _cards;
    // Held so that a card the layer let go of is never touched after it is freed.
    std::vector<eng::RefPtr<eng::Node>> _shown;
    std::map<std::int32_t, Layout> _layouts;
};

// Offers the small card that names a character's suit.
void addCharacterCard(const std::string& name, float unused);

} // namespace kz2
