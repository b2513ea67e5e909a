#pragma once

#include <memory>

namespace eng {

class EventListener;
class Node;

// Delivers touches and controller events. Order: negative fixed priorities, then scene-graph
// listeners front to back, then positive fixed priorities. A listener disabled or removed during
// a dispatch gets nothing more.
class EventDispatcher {
public:
    EventDispatcher();
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    void addEventListenerWithFixedPriority(EventListener* listener, int priority);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* target, bool recursive = false);
    void pauseEventListenersForTarget(Node* target, bool recursive = false);
    void resumeEventListenersForTarget(Node* target, bool recursive = false);
    void removeAllEventListeners();

    // While false (during a fade) touches are swallowed before any listener.
    void setTouchesEnabled(bool enabled);

private:
    struct State;
    std::unique_ptr<State> _state;
};

} // namespace eng
