/*
 * Keeps one button of a card focused and turns controller events into focus moves, presses and
 * back calls. listen undoes any earlier card, stores the buttons with their scales and adds a
 * listener that feeds keyDown and stickMoved. _buttons and _scales run in step, both indexed by
 * _focused. stop reverses it all; the destructor needs it too, since the listener's callbacks hold
 * this.
 */
#include "UI/CardKeys.h"

#include "Actions/ActionEase.h"
#include "Actions/CompositeActions.h"
#include "Actions/IntervalActions.h"
#include "Input/Controller.h"
#include "Input/Event.h"
#include "Input/EventDispatcher.h"
#include "Input/EventListener.h"
#include "Scene/Director.h"
#include "Widgets/Widget.h"

#include <algorithm>

namespace kz2 {
namespace {

using Key_ = eng::ControllerKey;

constexpr int BreathTag = 0x4B45; // the focused button's breathing

eng::EventDispatcher* dispatcher()
{
    return eng::Director::getInstance()->getEventDispatcher();
}

int sideOf(float x)
{
    return x <= -CardKeys::StickThreshold ? -1 : x >= CardKeys::StickThreshold ? 1 : 0;
}

} // namespace

CardKeys::CardKeys() = default;

CardKeys::~CardKeys()
{
    stop();
}

void CardKeys::listen(eng::Node* card, std::vector<Button> buttons, std::size_t focused)
{
    // Must come before the scales are read: a button still breathing from an earlier listen would
    // have its enlarged scale recorded as its own.
    stop();
    _buttons = std::move(buttons);
    std::erase_if(_buttons, [](const Button& button) { return button.widget == nullptr; });
    if (card == nullptr || _buttons.empty()) {
        return;
    }
    _scales.clear();
    for (const Button& button : _buttons) {
        _scales.push_back(button.widget->getScale());
    }
    _stickSide = 0;
    _listener = eng::EventListenerController::create();
    // Connections are no answer and pass on; every key and stick is the card's while it is up.
    _listener->onKeyDown = [this](eng::Controller*, int key, eng::Event* event) {
        event->stopPropagation();
        keyDown(key);
    };
    _listener->onKeyUp = [](eng::Controller*, int, eng::Event* event) { event->stopPropagation(); };
    _listener->onAxisEvent = [this](eng::Controller* controller, int axis, eng::Event* event) {
        event->stopPropagation();
        if (controller != nullptr && axis == static_cast<int>(Key_::JoystickLeftX)) {
            stickMoved(controller->getKeyStatus(axis).value);
        }
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(_listener.get(), card);
    // focused counts among the buttons left once null widgets are dropped; a value past the end
    // lands on the last one.
    focus(std::min(focused, _buttons.size() - 1));
}

void CardKeys::stop()
{
    if (_listener) {
        dispatcher()->removeEventListener(_listener.get());
        _listener = nullptr;
    }
    // These calls read both lists, so the lists are cleared only afterwards. The widgets are raw
    // pointers and must still be alive here.
    if (eng::ui::Widget* widget = focusedButton()) {
        unfocus();
        widget->dispatchFocusEvent(widget, nullptr);
    }
    _buttons.clear();
    _scales.clear();
    _focused = 0;
}

eng::ui::Widget* CardKeys::focusedButton() const
{
    return _focused < _buttons.size() ? _buttons[_focused].widget : nullptr;
}

void CardKeys::keyDown(int keyCode)
{
    if (_buttons.empty()) {
        return;
    }
    switch (static_cast<Key_>(keyCode)) {
    case Key_::DpadLeft:
        moveFocus(-1);
        break;
    case Key_::DpadRight:
        moveFocus(1);
        break;
    case Key_::ButtonA:
    case Key_::ButtonB:
    case Key_::ButtonStart:
        // The press may answer the card, which then stops listening and may release itself.
        if (isShown(_buttons[_focused].widget) && _buttons[_focused].press) {
            // The copy keeps the callable alive if it leads to stop, which clears _buttons while
            // the press is still running.
            std::function<void()> press = _buttons[_focused].press;
            press();
        }
        break;
    case Key_::ButtonX:
        if (onBack) {
            std::function<void()> back = onBack;
            back();
        }
        break;
    default:
        break;
    }
}

void CardKeys::stickMoved(float x)
{
    // Only a change of side moves the focus: 0.5, 0.8, 1.0 is one step right. The stick must fall
    // under 0.45 or cross over before it counts again.
    const int side = sideOf(x);
    if (side != 0 && side != _stickSide) {
        moveFocus(side);
    }
    _stickSide = side;
}

void CardKeys::moveFocus(int step)
{
    // Signed, so that a step left from button 0 gives -1 and ends the loop. Hidden or disabled
    // buttons are passed over; with none left that way the focus stays, without wrapping.
    const auto count = static_cast<int>(_buttons.size());
    for (int index = static_cast<int>(_focused) + step; index >= 0 && index < count; index += step) {
        if (isShown(_buttons[static_cast<std::size_t>(index)].widget)) {
            focus(static_cast<std::size_t>(index));
            return;
        }
    }
}

void CardKeys::focus(std::size_t index)
{
    eng::ui::Widget* losing = focusedButton();
    if (losing != nullptr) {
        unfocus();
    }
    _focused = index;
    eng::ui::Widget* getting = _buttons[index].widget;
    const float scale = _scales[index];
    // Starting at the high end makes the first shrink a full one: an own scale of 0.8 jumps to
    // 0.928, falls to 0.848 and climbs back.
    getting->setScale(scale * FocusScaleHigh);
    auto* breath = eng::RepeatForeverAction::create(eng::Sequence::create(
        {eng::EaseSineInOut::create(eng::ScaleTo::create(FocusBreathSeconds, scale * FocusScaleLow)),
            eng::EaseSineInOut::create(eng::ScaleTo::create(FocusBreathSeconds, scale * FocusScaleHigh))}));
    breath->setTag(BreathTag);
    getting->runAction(breath);
    getting->dispatchFocusEvent(losing == getting ? nullptr : losing, getting);
}

void CardKeys::unfocus()
{
    eng::ui::Widget* widget = focusedButton();
    widget->stopActionByTag(BreathTag);
    widget->setScale(_scales[_focused]);
}

bool CardKeys::isShown(const eng::ui::Widget* widget)
{
    // A hidden parent hides the button too, hence the walk up to the root.
    for (const eng::Node* node = widget; node != nullptr; node = node->getParent()) {
        if (!node->isVisible()) {
            return false;
        }
    }
    return widget->isEnabled();
}

} // namespace kz2
