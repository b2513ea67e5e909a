/*
 * Turns mouse calls into at most one open touch: a press begins it, moves count only once past the
 * dead zone, and a release or cancel ends it. A call that does not fit the current state gives
 * nothing.
 */
#include "MouseTouch.h"

namespace kz2::desktop {

using Phase = TouchEvent::Phase;

std::optional<TouchEvent> MouseTouch::press(eng::Vec2 position)
{
    if (_down) {
        return std::nullopt;
    }
    _down = true;
    _dragging = false;
    _start = position;
    _last = position;
    return TouchEvent {Phase::Began, position};
}

std::optional<TouchEvent> MouseTouch::move(eng::Vec2 position)
{
    if (!_down || position == _last) {
        return std::nullopt;
    }
    // Only the first departure is measured: once dragging, even moves back near the start are
    // reported.
    if (!_dragging && position.distance(_start) <= _deadZone) {
        return std::nullopt;
    }
    _dragging = true;
    _last = position;
    return TouchEvent {Phase::Moved, position};
}

std::optional<TouchEvent> MouseTouch::release(eng::Vec2 position)
{
    if (!_down) {
        return std::nullopt;
    }
    _down = false;
    // A click that wandered 3 pixels ends exactly where it began.
    return TouchEvent {Phase::Ended, _dragging ? position : _start};
}

std::optional<TouchEvent> MouseTouch::cancel()
{
    if (!_down) {
        return std::nullopt;
    }
    _down = false;
    return TouchEvent {Phase::Cancelled, _last};
}

} // namespace kz2::desktop
