/*
 * Collects taps, presses and stick moves between frames and turns them into engine events in
 * flush(). Each flush first ends what the previous one began, then begins the new touch and
 * buttons, so a tap or press spans exactly one flush interval. Stick values get no such release:
 * an axis is queued only when stick() was called.
 */
#include "SimInput.h"

#include "Input/EventDispatcher.h"
#include "Scene/Director.h"

namespace kz2::sim {
namespace {

eng::Vec2 framePixelOf(eng::Vec2 points)
{
    eng::Director* director = eng::Director::getInstance();
    const eng::Vec2 yUp = director->getDesignToFrameTransform().apply(points);
    // The transformed y grows upward, the queued touch's downward: in a frame 960 high, 100
    // becomes 860.
    return {yUp.x, director->getFrameSize().height - yUp.y};
}

} // namespace

void SimInput::tap(eng::Vec2 points)
{
    _taps.push_back(points);
}

void SimInput::press(eng::ControllerKey key)
{
    _presses.push_back(key);
}

void SimInput::stick(eng::ControllerKey axis, float value)
{
    _axes.emplace_back(axis, value);
}

void SimInput::connect()
{
    if (!_connected) {
        _connected = true;
        eng::Director::getInstance()->getEventDispatcher()->queueControllerConnected(Device);
    }
}

void SimInput::flush()
{
    eng::EventDispatcher* dispatcher = eng::Director::getInstance()->getEventDispatcher();
    // Must precede the new touch, which reuses finger id 0.
    for (eng::Vec2 at : _releases) {
        dispatcher->queueTouches(eng::TouchPhase::Ended, {{0, framePixelOf(at)}});
    }
    _releases.clear();
    for (eng::ControllerKey key : _held) {
        dispatcher->queueControllerButton(Device, static_cast<int>(key), false, 0.0f);
    }
    _held.clear();
    // One finger: a second tap in the same frame waits for the next.
    if (!_taps.empty()) {
        dispatcher->queueTouches(eng::TouchPhase::Began, {{0, framePixelOf(_taps.front())}});
        _releases.push_back(_taps.front());
        ++_tapsQueued;
        _taps.clear();
    }
    // The controller has to be announced before its first button or axis event.
    if (!_presses.empty() || !_axes.empty()) {
        connect();
    }
    for (eng::ControllerKey key : _presses) {
        dispatcher->queueControllerButton(Device, static_cast<int>(key), true, 1.0f);
        _held.push_back(key);
    }
    _presses.clear();
    for (auto [axis, value] : _axes) {
        dispatcher->queueControllerAxis(Device, static_cast<int>(axis), value);
    }
    _axes.clear();
}

} // namespace kz2::sim
