/*
 * Keeps the connected controllers and turns changes reported by host handle into events. One list
 * owns the controllers and another says which are connected; lookups search only the second. State
 * changes come before the event is dispatched, so listeners that ask a controller see the new
 * state. No lock guards the lists, so calls must not overlap from several threads.
 */
#include "Input/Controller.h"

#include "Input/Event.h"
#include "Input/EventDispatcher.h"

#include <algorithm>

namespace eng {

namespace {

// Owned here; listeners get plain pointers that stay valid until the disconnection is dispatched.
std::vector<std::unique_ptr<Controller>>& owned()
{
    // Allocated and never deleted, so the list stays usable while other static objects are
    // destroyed at exit.
    static auto* controllers = new std::vector<std::unique_ptr<Controller>>();
    return *controllers;
}

std::vector<Controller*>& connected()
{
    static auto* controllers = new std::vector<Controller*>();
    return *controllers;
}

// Searches the connected controllers only, so a number freed by a disconnection is used again:
// with 0 and 2 taken, the next is 1.
int lowestFreeDeviceId()
{
    int id = 0;
    while (Controller::getControllerByDeviceId(id)) {
        ++id;
    }
    return id;
}

} // namespace

Controller::Controller(int deviceId, int hostHandle)
    : _deviceId(deviceId)
    , _hostHandle(hostHandle)
    , _keys(ControllerKeyCount)
{
    // Marked once here; the later changes touch only `isPressed` and `value`.
    for (auto axis :
        {ControllerKey::JoystickLeftX, ControllerKey::JoystickLeftY, ControllerKey::JoystickRightX,
            ControllerKey::JoystickRightY, ControllerKey::AxisLeftTrigger, ControllerKey::AxisRightTrigger}) {
        status(static_cast<int>(axis))->isAnalog = true;
    }
}

Controller::~Controller() = default;

const std::vector<Controller*>& Controller::getAllController()
{
    return connected();
}

Controller* Controller::getControllerByDeviceId(int deviceId)
{
    auto& list = connected();
    auto found = std::find_if(
        list.begin(), list.end(), [&](const Controller* c) { return c->_deviceId == deviceId; });
    return found == list.end() ? nullptr : *found;
}

Controller* Controller::byHostHandle(int hostHandle)
{
    auto& list = connected();
    auto found = std::find_if(
        list.begin(), list.end(), [&](const Controller* c) { return c->_hostHandle == hostHandle; });
    return found == list.end() ? nullptr : *found;
}

Controller::KeyStatus* Controller::status(int keyCode)
{
    int index = keyCode - FirstControllerKey;
    // The first code maps to index 0; a code below it or past the last key gives null, which
    // callers must check.
    return index >= 0 && index < ControllerKeyCount ? &_keys[static_cast<std::size_t>(index)] : nullptr;
}

// Returns a copy, and a default status for a code out of range, so no caller can change the state
// through it.
Controller::KeyStatus Controller::getKeyStatus(int keyCode) const
{
    int index = keyCode - FirstControllerKey;
    return index >= 0 && index < ControllerKeyCount ? _keys[static_cast<std::size_t>(index)] : KeyStatus {};
}

Controller* Controller::connect(EventDispatcher& dispatcher, int hostHandle)
{
    // A second connection of the same handle gives the same controller and sends no second event.
    if (Controller* known = byHostHandle(hostHandle)) {
        return known;
    }
    auto* controller = new Controller(lowestFreeDeviceId(), hostHandle);
    // In both lists before the event goes out, so that listeners can already find it by its
    // number.
    owned().emplace_back(controller);
    connected().push_back(controller);
    auto event = EventController::connection(controller, true);
    dispatcher.dispatchEvent(event);
    return controller;
}

void Controller::disconnect(EventDispatcher& dispatcher, int hostHandle)
{
    Controller* controller = byHostHandle(hostHandle);
    // Covers an unknown handle and a repeated call, also one made by a listener during the
    // dispatch below.
    if (!controller) {
        return;
    }
    // Listeners asking for the connected controllers already miss this one.
    std::erase(connected(), controller);
    auto event = EventController::connection(controller, false);
    dispatcher.dispatchEvent(event);
    // Destroyed only now, as the event carries the pointer. It is looked up again by address,
    // since a listener may have changed the list meanwhile.
    std::erase_if(owned(), [&](const auto& held) { return held.get() == controller; });
}

void Controller::changeButton(
    EventDispatcher& dispatcher, int hostHandle, int keyCode, bool pressed, float value)
{
    Controller* controller = byHostHandle(hostHandle);
    KeyStatus* key = controller ? controller->status(keyCode) : nullptr;
    if (!key) {
        return;
    }
    key->isPressed = pressed;
    // Kept as given, unlike the value of an axis, which is clamped.
    key->value = value;
    auto event = EventController::button(controller, keyCode, pressed);
    dispatcher.dispatchEvent(event);
}

void Controller::changeAxis(EventDispatcher& dispatcher, int hostHandle, int axisCode, float value)
{
    Controller* controller = byHostHandle(hostHandle);
    KeyStatus* axis = controller ? controller->status(axisCode) : nullptr;
    if (!axis) {
        return;
    }
    // A host value of 1.2 is stored as 1.0. The event carries only the code, so listeners read the
    // value from the controller.
    axis->value = std::clamp(value, -1.0f, 1.0f);
    auto event = EventController::axis(controller, axisCode);
    dispatcher.dispatchEvent(event);
}

void Controller::forgetAll()
{
    // Sends no disconnection events; pointers still held elsewhere dangle afterwards. The plain
    // pointers go first, so that the list never names a destroyed controller.
    connected().clear();
    owned().clear();
}

} // namespace eng
