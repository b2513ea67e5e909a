#pragma once

#include <memory>
#include <string>
#include <vector>

namespace eng {

class EventDispatcher;

// Key and axis codes of game controllers. Axes report -1..1 (sticks, y up) or 0..1 (triggers).
enum class ControllerKey : int {
    JoystickLeftX = 1000,
    JoystickLeftY = 1001,
    JoystickRightX = 1002,
    JoystickRightY = 1003,
    ButtonA = 1004,
    ButtonB = 1005,
    ButtonC = 1006,
    ButtonX = 1007,
    ButtonY = 1008,
    ButtonZ = 1009,
    DpadUp = 1010,
    DpadDown = 1011,
    DpadLeft = 1012,
    DpadRight = 1013,
    DpadCenter = 1014,
    ButtonLeftShoulder = 1015,
    ButtonRightShoulder = 1016,
    AxisLeftTrigger = 1017,
    AxisRightTrigger = 1018,
    ButtonLeftThumbstick = 1019,
    ButtonRightThumbstick = 1020,
    ButtonStart = 1021,
    ButtonSelect = 1022,
    ButtonPause = 1023,
};

inline constexpr int FirstControllerKey = static_cast<int>(ControllerKey::JoystickLeftX);
inline constexpr int ControllerKeyCount
    = static_cast<int>(ControllerKey::ButtonPause) - FirstControllerKey + 1;

// A connected game controller and the last state of its buttons and axes. Device ids are small
// integers from 0, the lowest free one given at connection, so a lone controller is device 0.
class Controller {
public:
    struct KeyStatus {
        bool isPressed = false;
        float value = 0;
        bool isAnalog = false;
    };

    // Connected controllers, in order of connection. A controller is destroyed right after its
    // disconnection has been dispatched.
    static const std::vector<Controller*>& getAllController();
    static Controller* getControllerByDeviceId(int deviceId);
    // Attaches to the host's controllers when it runs a window; without one, controllers come
    // only from the dispatcher's queue.
    static void startDiscoveryController();
    static void stopDiscoveryController();
    // A host that presents its devices through the queue itself (the desktop host shows the keyboard
    // and every pad as device 0) turns this off, so that no pad is seen twice.
    static void setBuiltInDiscoveryEnabled(bool enabled);

    int getDeviceId() const { return _deviceId; }
    // Unknown codes give a released key with value 0.
    KeyStatus getKeyStatus(int keyCode) const;

    // The dispatcher's side: change the state, then tell the controller listeners. `hostHandle`
    // names the host device; connecting it twice returns the controller already made.
    static Controller* connect(EventDispatcher& dispatcher, int hostHandle);
    static void disconnect(EventDispatcher& dispatcher, int hostHandle);
    static void changeButton(
        EventDispatcher& dispatcher, int hostHandle, int keyCode, bool pressed, float value);
    static void changeAxis(EventDispatcher& dispatcher, int hostHandle, int axisCode, float value);
    // Drops every controller without telling anyone (the end of a test or of the program).
    static void forgetAll();

    ~Controller();
    Controller(const Controller&) = delete;
    Controller& operator=(const Controller&) = delete;

private:
    Controller(int deviceId, int hostHandle);
    static Controller* byHostHandle(int hostHandle);
    KeyStatus* status(int keyCode);

    int _deviceId;
    int _hostHandle;
    std::vector<KeyStatus> _keys;
};

} // namespace eng
