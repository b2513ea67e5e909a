#pragma once

#include "UI/GemSetCardController.h"

namespace kz2 {

// The card of the first-in-first-out gem set: the last gems taken, the oldest leaving at the left
// as each new one comes in at the right; a row of equal gems pulses and shows the character.
class GemFifoSetCardController : public GemSetCardController {
public:
    static GemFifoSetCardController* create();

    bool init() override;
    void setInfo(const std::vector<GemSetCardItem>& items, const std::string& sku) override;
    void updateCard(const std::vector<GemSetCardItem>& items) override;
    void animateCardIntoView() override;

    void animateMatchedSet();
    void showGem(eng::Node* node, float delay);

    const std::vector<GemSetCardItem>& getShownItems() const { return _shown; }

protected:
    float costumeRestY() const override;

private:
    std::vector<GemSetCardItem> _shown;
};

} // namespace kz2
