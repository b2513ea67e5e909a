// Controller discovery on the desktop host: SDL's game-controller layer, watched as its events
// are queued, so the host's own event loop needs to know nothing of controllers.
#include "Input/Controller.h"

#include "Input/EventDispatcher.h"
#include "Scene/Director.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <string>
#include <utility>

namespace eng {

namespace {

constexpr float StickFullScale = 32767.0f; // SDL axis units at full deflection

bool discovering = false;
bool builtInDiscovery = true;

int keyCodeOf(Uint8 button)
{
    constexpr std::array<std::pair<SDL_GameControllerButton, ControllerKey>, 15> buttons {{
        {SDL_CONTROLLER_BUTTON_A, ControllerKey::ButtonA},
        {SDL_CONTROLLER_BUTTON_B, ControllerKey::ButtonB},
        {SDL_CONTROLLER_BUTTON_X, ControllerKey::ButtonX},
        {SDL_CONTROLLER_BUTTON_Y, ControllerKey::ButtonY},
        {SDL_CONTROLLER_BUTTON_BACK, ControllerKey::ButtonSelect},
        // The guide button is the one a desktop pad offers for pausing.
        {SDL_CONTROLLER_BUTTON_GUIDE, ControllerKey::ButtonPause},
        {SDL_CONTROLLER_BUTTON_START, ControllerKey::ButtonStart},
        {SDL_CONTROLLER_BUTTON_LEFTSTICK, ControllerKey::ButtonLeftThumbstick},
        {SDL_CONTROLLER_BUTTON_RIGHTSTICK, ControllerKey::ButtonRightThumbstick},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, ControllerKey::ButtonLeftShoulder},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, ControllerKey::ButtonRightShoulder},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, ControllerKey::DpadUp},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, ControllerKey::DpadDown},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, ControllerKey::DpadLeft},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, ControllerKey::DpadRight},
    }};
    auto found
        = std::find_if(buttons.begin(), buttons.end(), [&](const auto& b) { return b.first == button; });
    return found == buttons.end() ? 0 : static_cast<int>(found->second);
}

// SDL's y axes point down; the engine's point up.
std::pair<int, float> axisOf(Uint8 axis, Sint16 raw)
{
    float value = std::clamp(static_cast<float>(raw) / StickFullScale, -1.0f, 1.0f);
    switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX:
        return {static_cast<int>(ControllerKey::JoystickLeftX), value};
    case SDL_CONTROLLER_AXIS_LEFTY:
        return {static_cast<int>(ControllerKey::JoystickLeftY), -value};
    case SDL_CONTROLLER_AXIS_RIGHTX:
        return {static_cast<int>(ControllerKey::JoystickRightX), value};
    case SDL_CONTROLLER_AXIS_RIGHTY:
        return {static_cast<int>(ControllerKey::JoystickRightY), -value};
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
        return {static_cast<int>(ControllerKey::AxisLeftTrigger), value};
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
        return {static_cast<int>(ControllerKey::AxisRightTrigger), value};
    default:
        return {0, 0.0f};
    }
}

// Opens a pad once; returns its instance id, or -1 when it is no game controller.
int openDevice(int deviceIndex)
{
    if (!SDL_IsGameController(deviceIndex)) {
        return -1;
    }
    SDL_JoystickID instance = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    SDL_GameController* pad = SDL_GameControllerFromInstanceID(instance);
    if (!pad && !(pad = SDL_GameControllerOpen(deviceIndex))) {
        return -1;
    }
    return instance;
}

int watchEvent(void* /*userData*/, SDL_Event* event)
{
    auto* dispatcher = Director::getInstance()->getEventDispatcher();
    switch (event->type) {
    case SDL_CONTROLLERDEVICEADDED: {
        if (int instance = openDevice(event->cdevice.which); instance >= 0) {
            dispatcher->queueControllerConnected(instance);
        }
        break;
    }
    case SDL_CONTROLLERDEVICEREMOVED:
        if (SDL_GameController* pad = SDL_GameControllerFromInstanceID(event->cdevice.which)) {
            SDL_GameControllerClose(pad);
        }
        dispatcher->queueControllerDisconnected(event->cdevice.which);
        break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        if (int key = keyCodeOf(event->cbutton.button)) {
            bool pressed = event->cbutton.state == SDL_PRESSED;
            dispatcher->queueControllerButton(event->cbutton.which, key, pressed, pressed ? 1.0f : 0.0f);
        }
        break;
    case SDL_CONTROLLERAXISMOTION: {
        auto [axis, value] = axisOf(event->caxis.axis, event->caxis.value);
        if (axis) {
            dispatcher->queueControllerAxis(event->caxis.which, axis, value);
        }
        break;
    }
    default:
        break;
    }
    return 0;
}

} // namespace

void Controller::startDiscoveryController()
{
    // Headless runs have no SDL host; their controllers arrive through the queue alone.
    if (discovering || !builtInDiscovery || SDL_WasInit(SDL_INIT_EVENTS) == 0) {
        return;
    }
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        return;
    }
    discovering = true;
    SDL_AddEventWatch(watchEvent, nullptr);
    // Pads attached before now count at once, so a caller can ask right after starting.
    auto* dispatcher = Director::getInstance()->getEventDispatcher();
    for (int index = 0; index < SDL_NumJoysticks(); ++index) {
        if (int instance = openDevice(index); instance >= 0) {
            connect(*dispatcher, instance);
        }
    }
}

void Controller::setBuiltInDiscoveryEnabled(bool enabled)
{
    if (!enabled) {
        stopDiscoveryController();
    }
    builtInDiscovery = enabled;
}

void Controller::stopDiscoveryController()
{
    if (!discovering) {
        return;
    }
    discovering = false;
    SDL_DelEventWatch(watchEvent, nullptr);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

} // namespace eng
