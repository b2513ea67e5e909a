#pragma once

#include "UI/GemSetCardController.h"

#include <cstdint>

namespace kz2 {

// The card of the static gem set: the set's gems in their order, the collected ones grey and the
// next one wanted large; a wrong gem brings the collected ones back in colour.
class GemStaticSetCardController : public GemSetCardController {
public:
    static GemStaticSetCardController* create();

    bool init() override;
    void setInfo(const std::vector<GemSetCardItem>& items, const std::string& sku) override;
    void updateCard(const std::vector<GemSetCardItem>& items) override;
    void animateCardIntoView() override;

    void animateCollectedSet();
    void animateFailedSet();

    std::int32_t getShownCollectedCount() const { return _shownCollected; }

protected:
    float costumeRestY() const override;

private:
    void collectNext(std::size_t remaining);

    std::int32_t _shownCollected = 0;
};

} // namespace kz2
