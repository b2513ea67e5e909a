#pragma once

#include "Base/Ref.h"
#include "UI/CardKeys.h"

#include <functional>

namespace eng {
class Node;
namespace ui {
class Widget;
}
} // namespace eng

namespace kz2 {

// The card that asks the player to accept the terms of use and the privacy policy. It fades away
// when answered and then reports the answer through `onAnswer`, which its creator sets.
class ConsentCardController : public eng::Ref {
public:
    static constexpr const char* SceneName = "consentcard_agree";

    static ConsentCardController* create();
    // False when the card's editor scene or its cover or accept button is missing.
    bool init();

    // Shows the card on a dimmed layer over `parent`.
    void animateCardIntoView(eng::Node* parent);
    // Fades the card and its dimming away, then calls `onAnswer` with the answer; a second answer
    // while the first fades is ignored.
    void animateCardOutView(bool agreed);
    void onAgreeButtonTouched(eng::Ref* button);
    void onDisagreeButtonTouched(eng::Ref* button);
    // The card is shown and not yet answered.
    bool isOnScreen() const;
    eng::Node* getCardNode() const { return _card.get(); }
    eng::ui::Widget* getAgreeButton() const { return _agreeButton; }
    // The keys that press the focused accept button.
    CardKeys& keys() { return _keys; }

    std::function<void(bool agreed)> onAnswer;

private:
    void finish();

    bool _answer = false;
    bool _answered = false;
    eng::RefPtr<eng::Node> _card;
    eng::ui::Widget* _agreeButton = nullptr; // a child of the card
    CardKeys _keys;
};

} // namespace kz2
