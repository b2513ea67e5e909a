/*
 * Plays an inner action over that action's own duration, starting and stopping it along with the
 * wrapper; a null inner action fails initialisation.
 */
#include "Actions/ActionEase.h"

namespace eng {

bool ActionEase::initWithAction(ActionInterval* inner)
{
    if (!inner) {
        return false;
    }
    _inner = inner;
    return initWithDuration(inner->getDuration());
}

void ActionEase::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    _inner->startWithTarget(target);
}

void ActionEase::stop()
{
    _inner->stop();
    ActionInterval::stop();
}

} // namespace eng
