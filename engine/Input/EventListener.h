#pragma once

#include "Base/Ref.h"

#include <functional>
#include <string>
#include <vector>

namespace eng {

class Controller;
class Event;
class EventDispatcher;
class Node;
class Touch;

// A set of callbacks registered once with the dispatcher, either under a node (scene-graph
// priority: ordered by drawing, paused while the node is out of the scene) or with a fixed priority.
class EventListener : public Ref {
public:
    enum class Type { TouchOneByOne, TouchAllAtOnce, Controller, Custom };

    Type getType() const { return _type; }
    // A disabled listener stays registered and receives nothing.
    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }
    bool isRegistered() const { return _registered; }
    bool isPaused() const { return _paused; }
    Node* getAssociatedNode() const { return _node; }
    int getFixedPriority() const { return _fixedPriority; }

protected:
    explicit EventListener(Type type)
        : _type(type)
    {
    }

private:
    friend class EventDispatcher;

    Type _type;
    bool _enabled = true;
    bool _registered = false;
    bool _paused = false;
    Node* _node = nullptr;
    int _fixedPriority = 0;
};

// Touches one at a time. `onTouchBegan` claims the touch by returning true; only claimers hear its
// moves, end or cancel. A swallowing claimer keeps the touch from every later listener.
class EventListenerTouchOneByOne : public EventListener {
public:
    static EventListenerTouchOneByOne* create();
    bool init() { return true; }

    void setSwallowTouches(bool swallow) { _swallowTouches = swallow; }
    bool isSwallowTouches() const { return _swallowTouches; }

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

    EventListenerTouchOneByOne()
        : EventListener(Type::TouchOneByOne)
    {
    }

private:
    bool _swallowTouches = false;
};

// All touches of one event together, after the one-by-one listeners have swallowed theirs.
class EventListenerTouchAllAtOnce : public EventListener {
public:
    static EventListenerTouchAllAtOnce* create();
    bool init() { return true; }

    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesBegan;
    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesMoved;
    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesEnded;
    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesCancelled;

    EventListenerTouchAllAtOnce()
        : EventListener(Type::TouchAllAtOnce)
    {
    }
};

// Game-controller connection, buttons and axes. Key and axis codes are `ControllerKey` values.
class EventListenerController : public EventListener {
public:
    static EventListenerController* create();
    bool init() { return true; }

    std::function<void(Controller*, Event*)> onConnected;
    std::function<void(Controller*, Event*)> onDisconnected;
    std::function<void(Controller*, int keyCode, Event*)> onKeyDown;
    std::function<void(Controller*, int keyCode, Event*)> onKeyUp;
    std::function<void(Controller*, int axisCode, Event*)> onAxisEvent;

    EventListenerController()
        : EventListener(Type::Controller)
    {
    }
};

class EventCustom;

// Events of one name sent through `EventDispatcher::dispatchCustomEvent`.
class EventListenerCustom : public EventListener {
public:
    static EventListenerCustom* create(std::string eventName, std::function<void(EventCustom*)> callback);
    bool initWithName(std::string eventName, std::function<void(EventCustom*)> callback);

    const std::string& getEventName() const { return _eventName; }
    std::function<void(EventCustom*)> onEvent;

    EventListenerCustom()
        : EventListener(Type::Custom)
    {
    }

private:
    std::string _eventName;
};

} // namespace eng
