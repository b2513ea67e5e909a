/*
 * Merges the keyboard and the pads into one queue of controller events. The key and pad handlers
 * translate SDL's codes and pass them to press, release and moveAxis, which queue an event only
 * when the merged state changes. A button's state is the set of sources holding it; an axis has a
 * value per source beside the value last sent. Pad buttons and axes count only between padAdded
 * and padRemoved.
 */
#include "ControllerHub.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace kz2::desktop {
namespace {

constexpr float StickDeadZone = 0.15f; // fraction of full travel that a resting stick may drift
constexpr float RawFullTravel = 32767.0f; // SDL's axis value at full push

using Kind = ControllerEvent::Kind;

std::optional<ControllerCode> keyButton(SDL_Keycode key)
{
    switch (key) {
    case SDLK_SPACE:
        return ControllerCode::ButtonB;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return ControllerCode::ButtonStart;
    case SDLK_ESCAPE:
    case SDLK_p:
        return ControllerCode::ButtonX;
    case SDLK_TAB:
        return ControllerCode::ButtonA;
    default:
        return std::nullopt;
    }
}

enum class StickKey : std::uint8_t { Left, Right, Up, Down };

std::optional<StickKey> keyStick(SDL_Keycode key)
{
    switch (key) {
    case SDLK_LEFT:
    case SDLK_a:
        return StickKey::Left;
    case SDLK_RIGHT:
    case SDLK_d:
        return StickKey::Right;
    case SDLK_UP:
        return StickKey::Up;
    case SDLK_DOWN:
        return StickKey::Down;
    default:
        return std::nullopt;
    }
}

std::optional<ControllerCode> padButtonCode(SDL_GameControllerButton button)
{
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
        return ControllerCode::ButtonA;
    case SDL_CONTROLLER_BUTTON_B:
        return ControllerCode::ButtonB;
    case SDL_CONTROLLER_BUTTON_X:
        return ControllerCode::ButtonX;
    case SDL_CONTROLLER_BUTTON_Y:
        return ControllerCode::ButtonY;
    case SDL_CONTROLLER_BUTTON_BACK:
        return ControllerCode::ButtonSelect;
    case SDL_CONTROLLER_BUTTON_GUIDE:
        // The one button a desktop pad has for pausing.
        return ControllerCode::ButtonPause;
    case SDL_CONTROLLER_BUTTON_START:
        return ControllerCode::ButtonStart;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK:
        return ControllerCode::ButtonLeftThumbstick;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
        return ControllerCode::ButtonRightThumbstick;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
        return ControllerCode::ButtonLeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
        return ControllerCode::ButtonRightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return ControllerCode::DpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        return ControllerCode::DpadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return ControllerCode::DpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return ControllerCode::DpadRight;
    default:
        return std::nullopt;
    }
}

// Indexed by SDL's axis number, so the order must stay that of SDL_GameControllerAxis, with
// AxisCount entries.
constexpr std::array AxisCodes {ControllerCode::JoystickLeftX, ControllerCode::JoystickLeftY,
    ControllerCode::JoystickRightX, ControllerCode::JoystickRightY, ControllerCode::AxisLeftTrigger,
    ControllerCode::AxisRightTrigger};

} // namespace

float stickValue(std::int16_t raw)
{
    // The raw range reaches -32768, one step beyond full travel, which the clamp brings back to
    // -1.
    float value = std::clamp(static_cast<float>(raw) / RawFullTravel, -1.0f, 1.0f);
    float magnitude = std::fabs(value);
    if (magnitude <= StickDeadZone) {
        return 0.0f;
    }
    // A push to half travel gives (0.5 - 0.15) / 0.85, about 0.41, and the same push the other way
    // about -0.41.
    return std::copysign((magnitude - StickDeadZone) / (1.0f - StickDeadZone), value);
}

void ControllerHub::keyDown(SDL_Keycode key, bool repeat)
{
    auto button = keyButton(key);
    auto stick = keyStick(key);
    // The insertion comes last, so that only mapped keys enter the set. keyUp relies on this: a
    // key it can erase is either a button or a stick key.
    if (repeat || (!button && !stick) || !_keysDown.insert(key).second) {
        return;
    }
    // Connecting first puts Connected in the queue ahead of the key's own event.
    connectSource(KeyboardSource);
    if (button) {
        // The key is part of the holder, so with Return and keypad Enter both down, Start stays
        // down until both are up.
        press(*button, {KeyboardSource, key});
    } else {
        updateKeyboardStick();
    }
}

void ControllerHub::keyUp(SDL_Keycode key)
{
    if (_keysDown.erase(key) == 0) {
        return;
    }
    if (auto button = keyButton(key)) {
        release(*button, {KeyboardSource, key});
    } else {
        updateKeyboardStick();
    }
}

void ControllerHub::releaseKeyboard()
{
    // A copy, because keyUp erases from the set while this loop runs.
    auto keys = _keysDown;
    for (SDL_Keycode key : keys) {
        keyUp(key);
    }
}

void ControllerHub::padAdded(SDL_JoystickID pad)
{
    // A negative id is SDL's error value and would also collide with the keyboard's source.
    if (pad >= 0 && !_pads.contains(pad)) {
        connectSource(pad);
    }
}

void ControllerHub::padRemoved(SDL_JoystickID pad)
{
    if (!_pads.contains(pad)) {
        return;
    }
    // Held buttons and axes are settled before Disconnected is queued, so the game isn't left with
    // a button down on a device that is gone.
    releaseAllOf(pad);
    _axes.erase(pad);
    for (std::size_t axis = 0; axis < AxisCount; ++axis) {
        float fallback = 0.0f;
        // The pad's own row is gone by now. Of the sources still off centre the highest id wins,
        // so a pad at 0.3 beats a key at 0.46, the keyboard's id being -1.
        for (const auto& [source, values] : _axes) {
            if (values[axis] != 0.0f) {
                fallback = values[axis];
            }
        }
        if (_sent[axis] != fallback) {
            _sent[axis] = fallback;
            _events.push_back({Kind::Axis, AxisCodes[axis], fallback});
        }
    }
    _pads.erase(pad);
    // Once a mapped key has been pressed the keyboard counts as connected for good, and no
    // Disconnected follows.
    if (!isConnected()) {
        _events.push_back({Kind::Disconnected});
    }
}

void ControllerHub::padButton(SDL_JoystickID pad, SDL_GameControllerButton button, bool down)
{
    auto code = padButtonCode(button);
    if (!code || !_pads.contains(pad)) {
        return;
    }
    if (down) {
        press(*code, {pad, button});
    } else {
        release(*code, {pad, button});
    }
}

void ControllerHub::padAxis(SDL_JoystickID pad, SDL_GameControllerAxis axis, std::int16_t raw)
{
    if (!_pads.contains(pad) || axis < 0 || static_cast<std::size_t>(axis) >= AxisCount) {
        return;
    }
    float value = stickValue(raw);
    // SDL counts y down; the game reads a push up as positive, as the d-pad's up means "next".
    if (axis == SDL_CONTROLLER_AXIS_LEFTY || axis == SDL_CONTROLLER_AXIS_RIGHTY) {
        // Keeps a stick at rest at plain zero instead of negative zero.
        value = value == 0.0f ? 0.0f : -value;
    }
    if (axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) {
        value = std::max(value, 0.0f);
    }
    moveAxis(pad, static_cast<std::size_t>(axis), value);
}

void ControllerHub::connectSource(SDL_JoystickID source)
{
    bool wasConnected = isConnected();
    if (source == KeyboardSource) {
        _keyboardSeen = true;
    } else {
        _pads.insert(source);
    }
    if (!wasConnected) {
        _events.push_back({Kind::Connected});
    }
}

void ControllerHub::press(ControllerCode code, Holder holder)
{
    auto& holders = _held[code];
    // Only the first holder sends ButtonDown: Space followed by a pad's B gives one event, and a
    // repeated press by the same holder gives none.
    if (holders.insert(holder).second && holders.size() == 1) {
        _events.push_back({Kind::ButtonDown, code});
    }
}

void ControllerHub::release(ControllerCode code, Holder holder)
{
    auto& holders = _held[code];
    // Only the last holder to let go sends ButtonUp; a release without a matching press is
    // ignored.
    if (holders.erase(holder) == 1 && holders.empty()) {
        _events.push_back({Kind::ButtonUp, code});
    }
}

void ControllerHub::releaseAllOf(SDL_JoystickID source)
{
    for (auto& [code, holders] : _held) {
        std::vector<Holder> mine;
        // Collected first, because release erases from the set being read. The map itself gains no
        // entry, as the code is already in it.
        std::copy_if(holders.begin(), holders.end(), std::back_inserter(mine),
            [source](const Holder& holder) { return holder.first == source; });
        for (const Holder& holder : mine) {
            release(code, holder);
        }
    }
}

void ControllerHub::moveAxis(SDL_JoystickID source, std::size_t axis, float value)
{
    auto& values = _axes[source];
    // Compared with the source's own last value, not the one sent, so a pad that keeps reporting
    // rest doesn't cancel a held key. A new source starts with zeros.
    if (values[axis] == value) {
        return;
    }
    values[axis] = value;
    if (_sent[axis] != value) {
        _sent[axis] = value;
        _events.push_back({Kind::Axis, AxisCodes[axis], value});
    }
}

void ControllerHub::updateKeyboardStick()
{
    auto held = [this](StickKey direction) {
        return std::any_of(_keysDown.begin(), _keysDown.end(), [direction](SDL_Keycode key) {
            auto stick = keyStick(key);
            return stick && *stick == direction;
        });
    };
    auto axis = [&](StickKey positive, StickKey negative) {
        // Opposite keys held together cancel out to 0.
        return static_cast<float>(static_cast<int>(held(positive)) - static_cast<int>(held(negative)));
    };
    moveAxis(KeyboardSource, 0, KeyStickDeflection * axis(StickKey::Right, StickKey::Left));
    // Up and down send the full 1 or -1; the part-way deflection applies to left and right only.
    moveAxis(KeyboardSource, 1, axis(StickKey::Up, StickKey::Down));
}

} // namespace kz2::desktop
