#pragma once

#include "Math/Geometry.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class Event;
class EventListener;
class Node;

enum class TouchPhase { Began, Moved, Ended, Cancelled };

// One finger of a touch event: in window pixels (y down) when queued, design points when dispatched.
struct TouchPoint {
    int id = 0;
    Vec2 location;
    // The window pixel it came from, when dispatched; the queue fills it in.
    Vec2 locationInView;
};

// Delivers touches and controller events. Order: negative fixed priorities, then scene-graph
// listeners front to back, then positive fixed priorities. A listener disabled or removed during
// a dispatch gets nothing more.
class EventDispatcher {
public:
    EventDispatcher();
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    // A listener is registered once; a second registration is reported and ignored.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // Priority 0 belongs to the scene graph and is refused.
    void addEventListenerWithFixedPriority(EventListener* listener, int priority);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* target, bool recursive = false);
    void pauseEventListenersForTarget(Node* target, bool recursive = false);
    void resumeEventListenersForTarget(Node* target, bool recursive = false);
    void removeAllEventListeners();
    bool hasEventListener(const EventListener* listener) const;

    // While false (during a fade) touches are swallowed before any listener.
    void setTouchesEnabled(bool enabled);
    bool isTouchesEnabled() const;

    // Touches in design points, delivered now.
    void dispatchTouches(TouchPhase phase, const std::vector<TouchPoint>& touches);
    // Controller events, delivered now to the controller listeners in order.
    void dispatchEvent(Event& event);
    // Custom events reach the custom listeners of that name.
    void dispatchCustomEvent(const std::string& eventName, void* userData = nullptr);

    // Safe from any thread: the host and test runners queue raw window-pixel touches here.
    void queueTouches(TouchPhase phase, std::vector<TouchPoint> windowPixels);
    // Controller changes from the host, by its own device handle; see `Controller`. The host's name
    // for a pad is not kept: the game tells pads apart by id only.
    void queueControllerConnected(int hostHandle);
    void queueControllerDisconnected(int hostHandle);
    void queueControllerButton(int hostHandle, int keyCode, bool pressed, float value);
    void queueControllerAxis(int hostHandle, int axisCode, float value);
    // Delivers what was queued, converting pixels with the director; called at the start of a frame.
    // Answers how many events were delivered.
    std::size_t dispatchQueuedInput();

private:
    struct State;
    std::unique_ptr<State> _state;
};

} // namespace eng
