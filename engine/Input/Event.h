#pragma once

#include <string>
#include <utility>

namespace eng {

class Controller;

// What a listener callback is handed besides its own arguments.
class Event {
public:
    enum class Type { Touch, Controller, Custom };

    explicit Event(Type type)
        : _type(type)
    {
    }
    virtual ~Event() = default;

    Type getType() const { return _type; }
    // A listener that has dealt with a controller event keeps it from the listeners after it.
    void stopPropagation() { _stopped = true; }
    bool isStopped() const { return _stopped; }

private:
    Type _type;
    bool _stopped = false;
};

class EventTouch : public Event {
public:
    enum class EventCode { Began, Moved, Ended, Cancelled };

    EventTouch()
        : Event(Type::Touch)
    {
    }
};

class EventController : public Event {
public:
    enum class ControllerEventType { Connection, ButtonStatusChanged, AxisStatusChanged };

    static EventController connection(Controller* controller, bool connected)
    {
        EventController event(ControllerEventType::Connection, controller, 0);
        event._connected = connected;
        return event;
    }
    static EventController button(Controller* controller, int keyCode, bool pressed)
    {
        EventController event(ControllerEventType::ButtonStatusChanged, controller, keyCode);
        event._pressed = pressed;
        return event;
    }
    static EventController axis(Controller* controller, int axisCode)
    {
        return EventController(ControllerEventType::AxisStatusChanged, controller, axisCode);
    }

    ControllerEventType getControllerEventType() const { return _controllerEventType; }
    Controller* getController() const { return _controller; }
    // The key code of a button event or the axis code of an axis event.
    int getKeyCode() const { return _code; }
    bool isConnected() const { return _connected; }
    bool isPressed() const { return _pressed; }

private:
    ControllerEventType _controllerEventType;
    Controller* _controller;
    int _code;
    bool _connected = false;
    bool _pressed = false;

    EventController(ControllerEventType type, Controller* controller, int code)
        : Event(Type::Controller)
        , _controllerEventType(type)
        , _controller(controller)
        , _code(code)
    {
    }
};

// A named event that the engine or the game sends; what `userData` points to is agreed per name.
class EventCustom : public Event {
public:
    EventCustom(std::string eventName, void* userData)
        : Event(Type::Custom)
        , _eventName(std::move(eventName))
        , _userData(userData)
    {
    }
    const std::string& getEventName() const { return _eventName; }
    void* getUserData() const { return _userData; }

private:
    std::string _eventName;
    void* _userData;
};

} // namespace eng
