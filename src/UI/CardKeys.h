#pragma once

#include "Base/Ref.h"

#include <cstddef>
#include <functional>
#include <vector>

namespace eng {
class Controller;
class EventListenerController;
class Node;
namespace ui {
class Widget;
}
} // namespace eng

namespace kz2 {

// Lets a card be answered with a keyboard or a controller, through the focus of its buttons: left
// and right move the focus along the buttons that show, a confirming button presses the focused
// one as a tap would, and a backing button calls `onBack` when the card has one. While the card
// listens, no key or stick reaches the screen beneath it.
class CardKeys {
public:
    struct Button {
        eng::ui::Widget* widget = nullptr; // a child of the card
        std::function<void()> press;
    };

    // The focused button breathes between these, so that it stands out in any picture.
    static constexpr float FocusScaleLow = 1.06f; // of the button's own scale
    static constexpr float FocusScaleHigh = 1.16f;
    static constexpr float FocusBreathSeconds = 0.45f; // each way
    static constexpr float StickThreshold = 0.45f; // stick travel that counts as a push

    CardKeys();
    ~CardKeys();
    CardKeys(const CardKeys&) = delete;
    CardKeys& operator=(const CardKeys&) = delete;

    // Buttons in their order across the card. The card node carries the listener, so that it is
    // asked before the screen beneath; nothing is heard while the card is off the stage.
    void listen(eng::Node* card, std::vector<Button> buttons, std::size_t focused);
    // The card is answered or gone: keys go to the screen again and the focus look is undone.
    void stop();
    bool isListening() const { return _listener != nullptr; }

    eng::ui::Widget* focusedButton() const;
    void keyDown(int keyCode);
    void stickMoved(float x);

    std::function<void()> onBack;

private:
    void moveFocus(int step);
    void focus(std::size_t index);
    void unfocus();
    static bool isShown(const eng::ui::Widget* widget);

    std::vector<Button> _buttons;
    std::vector<float> _scales; // each button's own scale
    std::size_t _focused = 0;
    int _stickSide = 0; // -1 or 1 while the stick is pushed that way
    eng::RefPtr<eng::EventListenerController> _listener;
};

} // namespace kz2
