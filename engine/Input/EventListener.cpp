/*
 * Builds the touches and listeners that the dispatcher works with. The create functions hand out
 * autoreleased objects, so a caller that means to keep one must hold its own reference. The
 * listeners carry callbacks only; registering them is a separate step.
 */
#include "Input/EventListener.h"

#include "Input/Touch.h"

namespace eng {

Touch* Touch::create(int id, Vec2 location, Vec2 locationInView)
{
    auto* touch = new Touch();
    touch->initWithLocation(id, location, locationInView);
    touch->autorelease();
    return touch;
}

bool Touch::initWithLocation(int id, Vec2 location, Vec2 locationInView)
{
    _id = id;
    // All three positions start equal, so getDelta is zero until the first moveTo. moveTo leaves
    // the start position alone, so it stays the touch-down point.
    _location = _previousLocation = _startLocation = location;
    _view = _previousView = _startView = locationInView;
    return true;
}

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create()
{
    return createAutoreleased<EventListenerTouchOneByOne>();
}

EventListenerTouchAllAtOnce* EventListenerTouchAllAtOnce::create()
{
    return createAutoreleased<EventListenerTouchAllAtOnce>();
}

EventListenerController* EventListenerController::create()
{
    return createAutoreleased<EventListenerController>();
}

EventListenerCustom* EventListenerCustom::create(
    std::string eventName, std::function<void(EventCustom*)> callback)
{
    auto* listener = new EventListenerCustom();
    listener->initWithName(std::move(eventName), std::move(callback));
    listener->autorelease();
    return listener;
}

bool EventListenerCustom::initWithName(std::string eventName, std::function<void(EventCustom*)> callback)
{
    _eventName = std::move(eventName);
    onEvent = std::move(callback);
    return true;
}

} // namespace eng
