#pragma once

#include "Input/Controller.h"

#include <SDL_gamecontroller.h>
#include <SDL_joystick.h>
#include <SDL_keycode.h>

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace kz2::desktop {

using ControllerCode = eng::ControllerKey;

struct ControllerEvent {
    enum class Kind : std::uint8_t { Connected, Disconnected, ButtonDown, ButtonUp, Axis };
    Kind kind = Kind::Connected;
    ControllerCode code = ControllerCode::JoystickLeftX;
    float value = 0; // axis events: -1 to 1, up and right positive; triggers 0 to 1
    bool operator==(const ControllerEvent&) const = default;
};

// The game listens to controller 0 only, so the keyboard and every real controller are presented
// as that one device: it is connected while any of them is (the keyboard from its first mapped key
// press on), a button is down while any source holds it, and a stick takes the value of the source
// that moved it last. Events are produced only on change.
class ControllerHub {
public:
    static constexpr int Device = 0;

    void keyDown(SDL_Keycode key, bool repeat);
    void keyUp(SDL_Keycode key);
    // Focus went elsewhere: nothing the keyboard held stays held.
    void releaseKeyboard();

    // A key is all or nothing, so it pushes the stick part way only: a held key crosses the screen
    // in about a second and a tap moves the hero about half a platform. It stays above the menus'
    // stick threshold (0.45) so that the same keys still page through the menus.
    static constexpr float KeyStickDeflection = 0.46f; // fraction of full travel

    void padAdded(SDL_JoystickID pad);
    void padRemoved(SDL_JoystickID pad);
    void padButton(SDL_JoystickID pad, SDL_GameControllerButton button, bool down);
    void padAxis(SDL_JoystickID pad, SDL_GameControllerAxis axis, std::int16_t raw);

    bool isConnected() const { return _keyboardSeen || !_pads.empty(); }
    std::vector<ControllerEvent> takeEvents() { return std::exchange(_events, {}); }

private:
    static constexpr SDL_JoystickID KeyboardSource = -1; // SDL instance ids are never negative
    static constexpr std::size_t AxisCount = 6;
    using Holder = std::pair<SDL_JoystickID, int>; // source and the key or button it holds
    using AxisValues = std::array<float, AxisCount>;

    void connectSource(SDL_JoystickID source);
    void press(ControllerCode code, Holder holder);
    void release(ControllerCode code, Holder holder);
    void releaseAllOf(SDL_JoystickID source);
    void moveAxis(SDL_JoystickID source, std::size_t axis, float value);
    void updateKeyboardStick();

    bool _keyboardSeen = false;
    std::set<SDL_JoystickID> _pads;
    std::map<ControllerCode, std::set<Holder>> _held;
    std::map<SDL_JoystickID, AxisValues> _axes;
    AxisValues _sent {};
    std::set<SDL_Keycode> _keysDown;
    std::vector<ControllerEvent> _events;
};

// Pure arithmetic of a real stick: the raw value with a dead zone around rest, rescaled so that
// just past the dead zone is near 0 and a full push is 1.
float stickValue(std::int16_t raw);

} // namespace kz2::desktop
