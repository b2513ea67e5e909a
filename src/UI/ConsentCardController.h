#pragma once

#include "Base/Ref.h"

#include <functional>

namespace eng {
class LayerColor;
class Node;
} // namespace eng

namespace kz2 {

// The card that asks the player to accept the terms of use and the privacy policy before the
// first game. It fades away when answered and then reports the answer.
class ConsentCardController : public eng::Ref {
public:
    static ConsentCardController* create();
    // False when the card's editor scene or its cover or accept button is missing.
    bool init();

    // Shows the card on a dimmed layer over `parent`.
    void animateCardIntoView(eng::Node* parent);
    // Fades the card and its dimming away, then calls `onAnswer` with the answer.
    void animateCardOutView(bool agreed);
    // The card is shown and not yet answered.
    bool isOnScreen() const;

    std::function<void(bool agreed)> onAnswer;

private:
    void finish();

    bool _answer = false;
    bool _answered = false;
    eng::RefPtr<eng::Node> _card;
};

} // namespace kz2
