/*
 * Delivers touches, controller events and custom events to registered listeners in priority order.
 * Host input is queued as closures under a mutex and takes effect when dispatchQueuedInput runs
 * them. Each dispatch walks a snapshot made by State::ordered, which holds references, so
 * callbacks may add, remove or dispatch again without disturbing the walk. Removal only marks a
 * listener; its entry leaves the list once no dispatch is running. For touches, claims made at
 * touch-down decide which one-by-one listeners hear the later phases, and whatever they don't
 * swallow goes on to the all-at-once listeners.
 */
#include "Input/EventDispatcher.h"

#include "Base/Report.h"
#include "Input/Controller.h"
#include "Input/DrawingOrder.h"
#include "Input/Event.h"
#include "Input/EventListener.h"
#include "Input/Touch.h"
#include "Scene/Director.h"
#include "Scene/Node.h"

#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <mutex>

namespace eng {

namespace {

bool isShownWithAncestors(const Node* node)
{
    for (; node; node = node->getParent()) {
        if (!node->isVisible()) {
            return false;
        }
    }
    return true;
}

// Climbs from the node, so the cost is its depth and not the size of the ancestor's subtree. A
// null ancestor matches nothing.
bool isDescendantOrSelf(const Node* node, const Node* ancestor)
{
    for (; node; node = node->getParent()) {
        if (node == ancestor) {
            return true;
        }
    }
    return false;
}

EventTouch::EventCode eventCodeOf(TouchPhase phase)
{
    switch (phase) {
    case TouchPhase::Began:
        return EventTouch::EventCode::Began;
    case TouchPhase::Moved:
        return EventTouch::EventCode::Moved;
    case TouchPhase::Ended:
        return EventTouch::EventCode::Ended;
    case TouchPhase::Cancelled:
        break;
    }
    return EventTouch::EventCode::Cancelled;
}

// Where one ordering of listeners does its work. There is one for each ordering alive at once, so
// that dispatching in a steady frame allocates nothing; only `result` holds references, and only
// while its dispatch runs.
struct OrderScratch {
    // Raw pointers are enough while ordering, since the dispatcher's list holds the listeners;
    // `result` takes references before callbacks run.
    std::vector<EventListener*> fixed;
    std::vector<std::pair<DrawPosition, EventListener*>> graph; // spare entries keep their paths' room
    // Indexes into `graph`, so that sorting moves small numbers and not entries with their paths.
    std::vector<std::size_t> graphOrder;
    // Distinct tree roots in the order they were met; a root's index is its rank.
    std::vector<Node*> roots;
    std::vector<RefPtr<EventListener>> result;
};

// An ordering's listeners, held until the dispatch that walks them ends; then its room is free again.
class OrderedListeners {
public:
    // Counting starts here, after the listeners have been filled in, and makes a nested ordering
    // take the next scratch entry.
    OrderedListeners(std::vector<RefPtr<EventListener>>& listeners, std::size_t& alive)
        : _listeners(listeners)
        , _alive(alive)
    {
        ++_alive;
    }
    // Orderings must end in the reverse of the order they began, as scoped objects do, because the
    // count also picks the scratch entry to use next.
    ~OrderedListeners()
    {
        --_alive;
        _listeners.clear();
    }
    // A copy would lower the count twice. `ordered` can still return one by value, as the object
    // is built directly in the caller's place.
    OrderedListeners(const OrderedListeners&) = delete;
    OrderedListeners& operator=(const OrderedListeners&) = delete;

    auto begin() const { return _listeners.cbegin(); }
    auto end() const { return _listeners.cend(); }

private:
    std::vector<RefPtr<EventListener>>& _listeners;
    std::size_t& _alive;
};

} // namespace

struct EventDispatcher::State {
    // In order of registration, which settles ties between equal priorities. It may still hold
    // unregistered listeners while a dispatch runs.
    std::vector<RefPtr<EventListener>> listeners;
    std::deque<OrderScratch>
        orderScratch; // a deque: a nested ordering's room leaves the outer one's in place
    std::size_t orderings = 0; // those alive now
    // Counts nested dispatches; entries are erased from `listeners` only when it is 0.
    int dispatchDepth = 0;
    bool touchesEnabled = true;

    // Keeps one Touch object from touch-down to its end, so that every phase of a touch passes the
    // same object.
    std::map<int, RefPtr<Touch>> activeTouches;
    // Claimers of each active touch, by touch id.
    std::map<int, std::vector<RefPtr<EventListener>>> claims;

    // Guards `queue` alone. The rest of the state is used without a lock, so registering and
    // dispatching must not run on several threads at once.
    std::mutex queueMutex;
    std::vector<std::function<void(EventDispatcher&)>> queue;

    void add(EventListener* listener, Node* node, int priority);
    void unregister(EventListener* listener);
    void compactIfIdle();
    OrderedListeners ordered(EventListener::Type type);
    void dispatchOneByOne(EventTouch::EventCode code, std::vector<Touch*>& touches, EventTouch& event);
    void dispatchAllAtOnce(EventTouch::EventCode code, const std::vector<Touch*>& touches, EventTouch& event);
};

namespace {

// Visibility is not part of this test; the touch dispatches check it separately, and controller
// and custom events ignore it.
bool canReceive(const EventListener& listener)
{
    return listener.isRegistered() && listener.isEnabled() && !listener.isPaused();
}

} // namespace

void EventDispatcher::State::add(EventListener* listener, Node* node, int priority)
{
    if (listener->_registered) {
        report("EventDispatcher: a listener can be registered only once");
        return;
    }
    // One removed earlier in this dispatch is still listed until the dispatch ends.
    bool listed = std::any_of(
        listeners.begin(), listeners.end(), [&](const auto& held) { return held.get() == listener; });
    // A listener removed and added again within one dispatch reuses its entry, and so keeps its
    // former place among equals.
    listener->_registered = true;
    listener->_node = node;
    listener->_fixedPriority = priority;
    // A listener on a node that isn't running starts paused and waits for
    // resumeEventListenersForTarget. One with a fixed priority has no node and starts active.
    listener->_paused = node && !node->isRunning();
    if (!listed) {
        listeners.emplace_back(listener);
    }
}

void EventDispatcher::State::unregister(EventListener* listener)
{
    // Only marks the listener, leaving `listeners` untouched, so callers may be iterating over
    // that list. They call compactIfIdle afterwards.
    listener->_registered = false;
    listener->_node = nullptr;
    // Dropping the claims keeps a listener that is registered again from receiving the rest of a
    // touch it claimed before.
    for (auto& [id, claimers] : claims) {
        std::erase_if(claimers, [&](const auto& held) { return held.get() == listener; });
    }
}

void EventDispatcher::State::compactIfIdle()
{
    // When a nested dispatch ends, the depth is still above 0, so the outermost one does the
    // erasing.
    if (dispatchDepth == 0) {
        std::erase_if(listeners, [](const auto& held) { return !held->isRegistered(); });
    }
}

// Negative fixed priorities, the scene graph front to back, then positive fixed priorities. Lists
// are short, so each entry is inserted in its place, after its equals: the order is stable and no
// sort needs a buffer.
OrderedListeners EventDispatcher::State::ordered(EventListener::Type type)
{
    if (orderings == orderScratch.size()) {
        orderScratch.emplace_back();
    }
    // This entry counts as taken only when OrderedListeners is built at the end, so no other
    // ordering may begin before then.
    OrderScratch& work = orderScratch[orderings];
    work.fixed.clear();
    work.graphOrder.clear();
    work.roots.clear();
    std::size_t graphUsed = 0;
    for (const auto& listener : listeners) {
        if (listener->getType() != type || !canReceive(*listener)) {
            continue;
        }
        Node* node = listener->getAssociatedNode();
        if (!node) {
            const int priority = listener->getFixedPriority();
            // Searching for the upper bound puts equals in order of registration: priorities 5,
            // -2, 5 become -2, the first 5, the second 5.
            work.fixed.insert(std::upper_bound(work.fixed.begin(), work.fixed.end(), priority,
                                  [](int p, const EventListener* l) { return p < l->getFixedPriority(); }),
                listener.get());
            continue;
        }
        if (graphUsed == work.graph.size()) {
            work.graph.emplace_back();
        }
        // Entries past `graphUsed` are left from earlier orderings, so each reused one must have
        // all its fields set again.
        auto& [position, held] = work.graph[graphUsed++];
        position.globalZ = node->getGlobalZOrder();
        position.rootRank = 0;
        position.path.clear();
        held = listener.get();
    }
    // A lone scene-graph listener needs no order.
    if (graphUsed > 1) {
        for (std::size_t i = 0; i < graphUsed; ++i) {
            auto& [position, listener] = work.graph[i];
            // Trees are ranked as their listeners are met, so at equal global z the tree whose
            // listener was registered first goes first.
            locateInDrawingOrder(listener->getAssociatedNode(), work.roots, position);
        }
    }
    for (std::size_t i = 0; i < graphUsed; ++i) {
        // Listeners on the same node compare equal and stay in order of registration.
        work.graphOrder.insert(std::upper_bound(work.graphOrder.begin(), work.graphOrder.end(), i,
                                   [&](std::size_t a, std::size_t b) {
                                       return touchedBefore(work.graph[a].first, work.graph[b].first);
                                   }),
            i);
    }
    // Priority 0 is refused at registration, so this splits the sorted list into negatives and
    // positives. Fixed priorities -10, -1 and 5 with one scene-graph listener G give -10, -1, G,
    // 5.
    auto firstPositive = std::find_if(work.fixed.begin(), work.fixed.end(),
        [](const auto* listener) { return listener->getFixedPriority() > 0; });
    work.result.clear();
    work.result.insert(work.result.end(), work.fixed.begin(), firstPositive);
    for (std::size_t index : work.graphOrder) {
        work.result.emplace_back(work.graph[index].second);
    }
    work.result.insert(work.result.end(), firstPositive, work.fixed.end());
    return OrderedListeners(work.result, orderings);
}

// Removes swallowed touches from `touches`, which the all-at-once dispatch reads next. If the
// first of two touches is swallowed, that dispatch sees only the second.
void EventDispatcher::State::dispatchOneByOne(
    EventTouch::EventCode code, std::vector<Touch*>& touches, EventTouch& event)
{
    const auto order = ordered(EventListener::Type::TouchOneByOne);
    // The predicate does the delivery itself: it offers one touch to the listeners in order, and
    // returning true takes the touch out of the list.
    std::erase_if(touches, [&](Touch* touch) {
        bool swallowed = false;
        // Looked up afresh around each call: a callback may dispatch or remove listeners itself.
        auto hasClaimed = [&](const EventListener& listener) {
            auto found = claims.find(touch->getId());
            return found != claims.end()
                && std::any_of(found->second.begin(), found->second.end(),
                    [&](const auto& c) { return c.get() == &listener; });
        };
        for (const auto& held : order) {
            auto& listener = static_cast<EventListenerTouchOneByOne&>(*held);
            // Re-checked before every call: an earlier callback may have removed or disabled it.
            Node* node = listener.getAssociatedNode();
            // A claimant that is hidden, paused or disabled in mid-touch misses the phases sent
            // meanwhile, but keeps its claim until the touch ends.
            if (!canReceive(listener) || (node && !isShownWithAncestors(node))) {
                continue;
            }
            // Read before the callback runs, so a listener that removes itself while handling a
            // move still swallows that move.
            bool claimed = hasClaimed(listener);
            if (code == EventTouch::EventCode::Began) {
                // Only a callback returning true makes a claim, so a listener without onTouchBegan
                // never hears the later phases. One that unregistered itself in the callback gets
                // no claim either.
                if (listener.onTouchBegan && listener.onTouchBegan(touch, &event)
                    && listener.isRegistered()) {
                    claims[touch->getId()].emplace_back(&listener);
                    claimed = true;
                }
            } else if (claimed) {
                auto& callback = code == EventTouch::EventCode::Moved ? listener.onTouchMoved
                    : code == EventTouch::EventCode::Ended            ? listener.onTouchEnded
                                                                      : listener.onTouchCancelled;
                if (callback) {
                    callback(touch, &event);
                }
            }
            // Swallowing needs a claim as well as the flag. Listeners further down the order then
            // don't get this touch in this phase.
            if (claimed && listener.isSwallowTouches()) {
                swallowed = true;
                break;
            }
        }
        return swallowed;
    });
}

void EventDispatcher::State::dispatchAllAtOnce(
    EventTouch::EventCode code, const std::vector<Touch*>& touches, EventTouch& event)
{
    // Happens when the one-by-one listeners swallowed every touch.
    if (touches.empty()) {
        return;
    }
    // The ordering lives until the loop ends, so its references keep each listener alive through
    // its callback.
    for (const auto& held : ordered(EventListener::Type::TouchAllAtOnce)) {
        auto& listener = static_cast<EventListenerTouchAllAtOnce&>(*held);
        Node* node = listener.getAssociatedNode();
        if (!canReceive(listener) || (node && !isShownWithAncestors(node))) {
            continue;
        }
        // One call passes all remaining touches together; there are no claims here, so later
        // phases arrive whatever happened at touch-down.
        auto& callback = code == EventTouch::EventCode::Began ? listener.onTouchesBegan
            : code == EventTouch::EventCode::Moved            ? listener.onTouchesMoved
            : code == EventTouch::EventCode::Ended            ? listener.onTouchesEnded
                                                              : listener.onTouchesCancelled;
        if (callback) {
            callback(touches, &event);
        }
    }
}

EventDispatcher::EventDispatcher()
    : _state(std::make_unique<State>())
{
}

EventDispatcher::~EventDispatcher()
{
    // Others may hold references to these listeners beyond this point; clearing the marks lets
    // them be registered with another dispatcher.
    for (auto& listener : _state->listeners) {
        listener->_registered = false;
        listener->_node = nullptr;
    }
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node)
{
    if (!listener || !node) {
        report("EventDispatcher: a scene-graph listener needs a listener and a node");
        return;
    }
    // The 0 is only a filler: `ordered` reads the fixed priority just for listeners without a
    // node.
    _state->add(listener, node, 0);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority)
{
    // Zero is refused because it has no place in the order, which puts negatives before the scene
    // graph and positives after it.
    if (!listener || priority == 0) {
        report("EventDispatcher: a fixed-priority listener needs a listener and a priority other than 0");
        return;
    }
    _state->add(listener, nullptr, priority);
}

void EventDispatcher::removeEventListener(EventListener* listener)
{
    // A listener registered with another dispatcher is not in this list and is left alone.
    if (!listener || !hasEventListener(listener)) {
        return;
    }
    // Holds the listener while it is taken out: the list may own its last reference.
    RefPtr<EventListener> keep(listener);
    _state->unregister(listener);
    _state->compactIfIdle();
}

namespace {

// The action must not add or erase list entries, as the loop is walking them; removal therefore
// compacts afterwards. A null target matches nothing.
template<class Action>
void forTargetListeners(
    std::vector<RefPtr<EventListener>>& listeners, const Node* target, bool recursive, Action action)
{
    for (auto& listener : listeners) {
        const Node* node = listener->getAssociatedNode();
        if (listener->isRegistered() && node
            && (node == target || (recursive && isDescendantOrSelf(node, target)))) {
            action(*listener);
        }
    }
}

} // namespace

void EventDispatcher::removeEventListenersForTarget(Node* target, bool recursive)
{
    if (!target) {
        return;
    }
    // Unregistering may free a callback's captures, never a listener: the list still holds it.
    forTargetListeners(
        _state->listeners, target, recursive, [&](EventListener& l) { _state->unregister(&l); });
    _state->compactIfIdle();
}

// Paused listeners stay registered and keep their touch claims. The mark is separate from the
// enabled flag, so resuming doesn't enable a disabled listener.
void EventDispatcher::pauseEventListenersForTarget(Node* target, bool recursive)
{
    forTargetListeners(_state->listeners, target, recursive, [](EventListener& l) { l._paused = true; });
}

void EventDispatcher::resumeEventListenersForTarget(Node* target, bool recursive)
{
    forTargetListeners(_state->listeners, target, recursive, [](EventListener& l) { l._paused = false; });
}

void EventDispatcher::removeAllEventListeners()
{
    for (auto& listener : _state->listeners) {
        _state->unregister(listener.get());
    }
    _state->compactIfIdle();
}

bool EventDispatcher::hasEventListener(const EventListener* listener) const
{
    // Both tests are needed: the mark doesn't tell which dispatcher holds the listener, and the
    // list may still contain removed ones during a dispatch.
    return listener && listener->isRegistered()
        && std::any_of(_state->listeners.begin(), _state->listeners.end(),
            [&](const auto& held) { return held.get() == listener; });
}

// Turning touches off stops delivery, not tracking. A touch that began while they were off has no
// claimers, so after turning them on its moves reach only all-at-once listeners.
void EventDispatcher::setTouchesEnabled(bool enabled)
{
    _state->touchesEnabled = enabled;
}

bool EventDispatcher::isTouchesEnabled() const
{
    return _state->touchesEnabled;
}

void EventDispatcher::dispatchTouches(TouchPhase phase, const std::vector<TouchPoint>& points)
{
    State& s = *_state;
    // Holds the touches through the callbacks, because ended ones leave `activeTouches` before
    // delivery.
    std::vector<RefPtr<Touch>> held;
    for (const TouchPoint& point : points) {
        if (phase == TouchPhase::Began) {
            // A new touch-down on an id still open means its end was lost: forget its claims.
            s.claims.erase(point.id);
            held.emplace_back(Touch::create(point.id, point.location, point.locationInView));
            s.activeTouches[point.id] = held.back();
            continue;
        }
        // A move or end for an id that never began, or has already ended, is ignored.
        auto found = s.activeTouches.find(point.id);
        if (found == s.activeTouches.end()) {
            continue;
        }
        found->second->moveTo(point.location, point.locationInView);
        held.push_back(found->second);
        if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) {
            s.activeTouches.erase(found);
        }
    }
    if (held.empty()) {
        return;
    }
    // A separate list, since swallowed touches are removed from it, while `held` stays complete
    // for the cleanup below.
    std::vector<Touch*> touches;
    for (auto& touch : held) {
        touches.push_back(touch.get());
    }
    if (s.touchesEnabled) {
        EventTouch event;
        ++s.dispatchDepth;
        s.dispatchOneByOne(eventCodeOf(phase), touches, event);
        s.dispatchAllAtOnce(eventCodeOf(phase), touches, event);
        --s.dispatchDepth;
    }
    // Claims must outlast the delivery, which looks them up to find who gets the end of the touch.
    // They are dropped even when touches are turned off.
    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) {
        for (auto& touch : held) {
            s.claims.erase(touch->getId());
        }
    }
    s.compactIfIdle();
}

void EventDispatcher::dispatchEvent(Event& event)
{
    // Touch and custom events have their own entry points and are ignored here.
    if (event.getType() != Event::Type::Controller) {
        return;
    }
    State& s = *_state;
    ++s.dispatchDepth;
    for (const auto& held : s.ordered(EventListener::Type::Controller)) {
        auto& listener = static_cast<EventListenerController&>(*held);
        // Checked before each listener, so the one that stops the event is the last to get it, and
        // an event stopped beforehand reaches nobody.
        if (event.isStopped()) {
            break;
        }
        if (!canReceive(listener)) {
            continue;
        }
        auto& e = static_cast<EventController&>(event);
        Controller* controller = e.getController();
        switch (e.getControllerEventType()) {
        case EventController::ControllerEventType::Connection:
            if (auto& callback = e.isConnected() ? listener.onConnected : listener.onDisconnected) {
                callback(controller, &event);
            }
            break;
        case EventController::ControllerEventType::ButtonStatusChanged:
            // The controller's key status already holds the new state when the event is sent.
            if (auto& callback = e.isPressed() ? listener.onKeyDown : listener.onKeyUp) {
                callback(controller, e.getKeyCode(), &event);
            }
            break;
        // The event carries only the axis code; the value is read from the controller's key
        // status.
        case EventController::ControllerEventType::AxisStatusChanged:
            if (listener.onAxisEvent) {
                listener.onAxisEvent(controller, e.getKeyCode(), &event);
            }
            break;
        }
    }
    --s.dispatchDepth;
    s.compactIfIdle();
}

void EventDispatcher::dispatchCustomEvent(const std::string& eventName, void* userData)
{
    State& s = *_state;
    EventCustom event(eventName, userData);
    ++s.dispatchDepth;
    // Orders all custom listeners and filters by name in the loop. Every match is called, as
    // stopPropagation isn't consulted here.
    for (const auto& held : s.ordered(EventListener::Type::Custom)) {
        auto& listener = static_cast<EventListenerCustom&>(*held);
        if (!canReceive(listener) || listener.getEventName() != eventName || !listener.onEvent) {
            continue;
        }
        listener.onEvent(&event);
    }
    --s.dispatchDepth;
    s.compactIfIdle();
}

void EventDispatcher::queueTouches(TouchPhase phase, std::vector<TouchPoint> windowPixels)
{
    std::lock_guard lock(_state->queueMutex);
    _state->queue.emplace_back(
        [phase, points = std::move(windowPixels)](EventDispatcher& dispatcher) mutable {
            // Conversion waits until delivery, so the director is used by the dispatching thread
            // and not by the one that queued the touches.
            auto* director = Director::getInstance();
            for (TouchPoint& point : points) {
                // The window position must be saved before the next line overwrites it with the
                // converted one.
                point.locationInView = point.location;
                point.location = director->convertToGL(point.location);
            }
            dispatcher.dispatchTouches(phase, points);
        });
}

void EventDispatcher::queueControllerConnected(int hostHandle)
{
    std::lock_guard lock(_state->queueMutex);
    // The controller is made when the queue is delivered, not now, so it exists before any button
    // or axis change queued after it.
    _state->queue.emplace_back(
        [hostHandle](EventDispatcher& dispatcher) { Controller::connect(dispatcher, hostHandle); });
}

void EventDispatcher::queueControllerDisconnected(int hostHandle)
{
    std::lock_guard lock(_state->queueMutex);
    _state->queue.emplace_back(
        [hostHandle](EventDispatcher& dispatcher) { Controller::disconnect(dispatcher, hostHandle); });
}

void EventDispatcher::queueControllerButton(int hostHandle, int keyCode, bool pressed, float value)
{
    std::lock_guard lock(_state->queueMutex);
    // Each change is queued separately and none are merged, so a press and release between two
    // deliveries both take effect, in that order.
    _state->queue.emplace_back([=](EventDispatcher& dispatcher) {
        Controller::changeButton(dispatcher, hostHandle, keyCode, pressed, value);
    });
}

void EventDispatcher::queueControllerAxis(int hostHandle, int axisCode, float value)
{
    std::lock_guard lock(_state->queueMutex);
    _state->queue.emplace_back([=](EventDispatcher& dispatcher) {
        Controller::changeAxis(dispatcher, hostHandle, axisCode, value);
    });
}

std::size_t EventDispatcher::dispatchQueuedInput()
{
    std::vector<std::function<void(EventDispatcher&)>> pending;
    {
        // The lock covers only the swap. Callbacks can then queue more input without deadlock, and
        // it waits for the next call: if one of 3 pending items queues another, this call delivers
        // 3 and returns 3.
        std::lock_guard lock(_state->queueMutex);
        pending.swap(_state->queue);
    }
    for (auto& deliver : pending) {
        deliver(*this);
    }
    return pending.size();
}

} // namespace eng
