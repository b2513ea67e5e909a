#pragma once

#include "Base/Ref.h"
#include "Input/EventDispatcher.h"
#include "Input/EventListener.h"
#include "Scene/Director.h"

namespace eng {

// Hands each one-by-one touch to the owner's four handlers, in the owner's place in the scene graph.
// Both widget kinds listen this way; the listener is what they hold and later remove.
template<typename Owner> RefPtr<EventListenerTouchOneByOne> listenToTouches(Owner* owner, bool swallow)
{
    RefPtr<EventListenerTouchOneByOne> listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(swallow);
    listener->onTouchBegan
        = [owner](Touch* touch, Event* event) { return owner->onTouchBegan(touch, event); };
    listener->onTouchMoved = [owner](Touch* touch, Event* event) { owner->onTouchMoved(touch, event); };
    listener->onTouchEnded = [owner](Touch* touch, Event* event) { owner->onTouchEnded(touch, event); };
    listener->onTouchCancelled
        = [owner](Touch* touch, Event* event) { owner->onTouchCancelled(touch, event); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        listener.get(), owner);
    return listener;
}

} // namespace eng
