#pragma once

#include "DesktopPeer.h"

#include "Base/Ref.h"
#include "UI/CardKeys.h"

#include <array>
#include <deque>
#include <utility>

namespace eng {
class EventListenerTouchOneByOne;
class Node;
namespace ui {
class Button;
class Widget;
} // namespace ui
} // namespace eng

namespace kz2::desktop {

// The desktop's alerts, drawn as one of the game's own cards over whatever the screen shows. Being
// part of the frame, an alert never holds the frame loop up: the game moves on under it, and
// closing the window or a signal ends the game with an alert up as at any other time. While it
// shows, it takes every touch, key and stick, so that nothing meant for it reaches the screen
// beneath. A tap on a button answers it, as do the keys through the buttons' focus; Escape or a
// controller's X leaves it unanswered, as a phone's back key does. An alert asked for while another
// is up waits its turn.
class AlertCards {
public:
    static constexpr const char* SceneName = "alertcard";
    static constexpr int ZOrder = 10000; // above everything that a scene holds

    AlertCards();
    ~AlertCards();
    AlertCards(const AlertCards&) = delete;
    AlertCards& operator=(const AlertCards&) = delete;

    void present(const AlertRequest& request, AlertAnswer answer);

    bool isShowing() const { return _card != nullptr; }
    eng::Node* card() const { return _card.get(); }
    // The button of a choice while it shows, else null.
    eng::ui::Widget* button(AlertChoice choice) const;
    CardKeys& keys() { return _keys; }

private:
    struct Waiting {
        AlertRequest request;
        AlertAnswer answer;
    };

    void showNext();
    bool build(const AlertRequest& request);
    void layOutButtons(const AlertRequest& request);
    void takeTouches();
    void follow();
    void answer(AlertChoice choice);
    void leave();

    std::deque<Waiting> _waiting;
    AlertAnswer _answer;
    eng::RefPtr<eng::Node> _card;
    // Negative, neutral and positive, in their order across the card.
    std::array<std::pair<AlertChoice, eng::ui::Button*>, 3> _buttons {};
    eng::RefPtr<eng::EventListenerTouchOneByOne> _touches;
    eng::RefPtr<eng::ui::Widget> _pressed;
    CardKeys _keys;
    bool _toldMissing = false;
};

} // namespace kz2::desktop
