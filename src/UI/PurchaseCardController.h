#pragma once

#include "Base/Ref.h"
#include "Files/Value.h"

#include <functional>

namespace eng {
class LayerColor;
class Node;
namespace ui {
class Widget;
}
} // namespace eng

namespace kz2 {

// A card that asks the player to confirm buying an item for coins earned in play, with a Yes and a
// No button; the opener hears the answer through its callback. It slides in from the left over a
// dimmed screen, holding the touches of what lies below, and out to the right.
class PurchaseCardController : public eng::Ref {
public:
    static constexpr const char* CardScene = "purchasecard";

    // Null when the card's editor scene cannot be made.
    static PurchaseCardController* create();
    ~PurchaseCardController() override;
    bool init();

    // True for Yes, false for No; given once, as the card begins to leave.
    void setCallback(std::function<void(bool)> callback) { _callback = std::move(callback); }
    // Shows the map's "price" in the question; without one the scene's text stays.
    void setInfo(const eng::ValueMap& info);
    void animateCardIntoView();
    void animateCardOutView();
    void onYesButtonTouched(eng::Ref* sender);
    void onNoButtonTouched(eng::Ref* sender);

    eng::Node* getCardNode() const { return _card.get(); }
    eng::ui::Widget* getYesButton() const { return _yesButton.get(); }
    eng::ui::Widget* getNoButton() const { return _noButton.get(); }

private:
    void answer(bool yes);

    std::function<void(bool)> _callback;
    eng::RefPtr<eng::Node> _card;
    eng::RefPtr<eng::ui::Widget> _yesButton;
    eng::RefPtr<eng::ui::Widget> _noButton;
    eng::RefPtr<eng::LayerColor> _dim;
    eng::RefPtr<eng::Node> _heldLayer; // the layer whose touches wait while the card is up
    bool _answered = false;
};

} // namespace kz2
