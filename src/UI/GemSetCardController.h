#pragma once

#include "Base/Ref.h"
#include "Math/Geometry.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace eng {
class FiniteTimeAction;
class Node;
class Sprite;
} // namespace eng

namespace kz2 {

// One slot of the gem row.
struct GemSetCardItem {
    std::string name; // gem kind, for example "gem_2"
    std::string face; // sprite frame name; the bare gem folder stands for an empty slot
    bool collected = false; // read by the static card only
    bool operator==(const GemSetCardItem&) const = default;
};

// The gem set card: the current gem set as a row of gem pictures near the top of the run, every
// change animated, and the character that a complete set unlocks sliding in below it. The base
// builds nothing; the first-in-first-out and the static card fill it in.
class GemSetCardController : public eng::Ref {
public:
    static constexpr const char* CardScene = "gemsetcard";
    static constexpr float GemSpacing = 64.0f; // points between gem centres
    static constexpr float GemRowY = 64.0f; // points up in the row's holder

    ~GemSetCardController() override;

    virtual bool init();
    virtual void setCallback(std::function<void(bool)> callback);
    virtual void setInfo(const std::vector<GemSetCardItem>& items, const std::string& sku);
    virtual void updateCard(const std::vector<GemSetCardItem>& items);
    virtual void animateCardIntoView();
    virtual void animateCardOutView();

    // Puts the unlocked character in the costume panel and slides the panel through.
    void showUnlockedItem();
    void animateCostumeNodeIntoViewWithParams(float hold);

    eng::Node* getCardNode() const { return _card.get(); }
    const std::vector<eng::RefPtr<eng::Sprite>>& getGemSprites() const { return _sprites; }
    const std::string& getSku() const { return _sku; }

protected:
    // Takes the card's editor scene and finds its row and costume panel; false without the scene.
    bool initCard();
    virtual float costumeRestY() const = 0;
    // The picture of a face: the frame of that name, or an empty sprite.
    static eng::Sprite* gemSprite(const std::string& face);
    // Empties the row and lays out one sprite a face.
    void buildRow(const std::vector<GemSetCardItem>& items);
    // The card's rest place near the top, and onto the front-most layer when it is not on one yet.
    void placeCard();
    static eng::Vec2 slotPosition(std::size_t index, std::size_t count);
    // Opacity and scale after `delay`: a fade to `opacity` in half a second with one pulse.
    static eng::FiniteTimeAction* appear(float delay, std::uint8_t opacity, float pulse);
    static eng::FiniteTimeAction* pulse(float scale);
    // Every gem fades in, stays a while and fades out, pulsing once.
    void animateWholeSet(float pulseScale);

    std::function<void(bool)> _callback;
    eng::RefPtr<eng::Node> _card;
    eng::Node* _gemRow = nullptr; // "GemSetNode", inside the retained card
    eng::Node* _costume = nullptr; // "CostumeNode"
    std::string _sku;
    std::vector<eng::RefPtr<eng::Sprite>> _sprites; // the row, left to right
};

} // namespace kz2
