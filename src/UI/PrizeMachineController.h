#pragma once

#include "Base/Ref.h"
#include "Core/Message.h"
#include "Files/Value.h"

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

namespace eng {
class Node;
class Timeline;
struct FrameEvent;
} // namespace eng

namespace kz2 {

class ZibbetSpriteNode;

// `Msg_Prize_Machine_Card_Closed`: the card that its exit button closed.
struct MsgPrizeMachineCardClosed : Payload<MsgPrizeMachineCardClosed, "MsgPrizeMachineCardClosed"> {
    eng::Node* card = nullptr;

    explicit MsgPrizeMachineCardClosed(eng::Node* closed)
        : Payload(Msg_Prize_Machine_Card_Closed)
        , card(closed)
    {
    }
};

namespace prize {

// The character records as the game keeps them, by name.
using CharacterRecords = std::unordered_map<std::string, eng::Value>;

// The character a spin shows: the record at `roll` among those that can be won (a name that is not
// empty and not the starting character), in the records' order; none when none can be won.
std::optional<std::string> drawnCharacter(const CharacterRecords& records, int roll);
// How many records can be won.
int winnableCount(const CharacterRecords& records);

} // namespace prize

// The prize machine: a full-screen washing machine that, for a spin's price in gold, plays its spin
// cycle and shows a random character on a small platform, marked new when the player does not own
// it. It only shows the character; it unlocks nothing. The card keeps its controller as its user
// object.
class PrizeMachineController : public eng::Ref {
public:
    static constexpr const char* CardScene = "laundromat";
    static constexpr std::int32_t SpinPrice = 100; // gold
    static constexpr std::int32_t GiftedGold = 350; // for the first card of a process, below a spin

    // A new card with its controller, laid out to the visible size.
    static eng::Node* getPrizeMachineCard();
    // Slides a new card up over `parent`; its exit button slides it down and away.
    static void showPrizeMachineCard(eng::Node* parent);

    static PrizeMachineController* create(eng::Node* card);
    bool init(eng::Node* card);

    void onStartButtonTouched(eng::Ref* sender);
    void onPlayButtonTouched(eng::Ref* sender);
    void onRetryButtonTouched(eng::Ref* sender);
    void onFrameEvent(const eng::FrameEvent& event);

    const std::string& getPrizeName() const { return _prizeName; }
    ZibbetSpriteNode* getPrizeSprite() const { return _prizeSprite.get(); }
    eng::Timeline* getTimeline() const { return _timeline.get(); }

private:
    void showGold(std::int32_t gold);

    eng::Node* _cardNode = nullptr; // holds this controller
    eng::RefPtr<ZibbetSpriteNode> _prizeSprite;
    eng::RefPtr<eng::Timeline> _timeline;
    std::string _prizeName;
};

} // namespace kz2
