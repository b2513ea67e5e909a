#pragma once

#include "Base/Ref.h"
#include "Core/Message.h"
#include "Math/Geometry.h"
#include "Scene/Node.h"

#include <cstdint>
#include <map>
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

    void loadAssets();
    void prepare(eng::Node* layer) { _layer = layer; }
    void handleMessage(Message& message);
    void addCard(eng::Node* node, std::int32_t size, float priority, std::uint64_t identifier);
    void animateCardsIntoView();
    void animateCardsHide();
    void setVisible(bool visible);
    std::int32_t getSortingCodeForCurrentCards() const;
    const std::vector<CardDesc>& cards() const { return _cards; }
    const std::vector<eng::Node*>& shownCards() const { return _shown; }

private:
    Layout& addLayout(int large, int small);

    eng::RefPtr<eng::Node> _layer;
    std::vector<CardDesc> _cards;
    std::vector<eng::Node*> _shown;
    std::map<std::int32_t, Layout> _layouts;
};

} // namespace kz2
