#include "Actions/Action.h"

#include <algorithm>

namespace eng {

void Action::startWithTarget(Node* target)
{
    _originalTarget = target;
    _target = target;
}

void Action::stop()
{
    _target = nullptr;
}

bool ActionInterval::initWithDuration(float duration)
{
    _duration = duration;
    _elapsed = 0;
    _firstTick = true;
    return true;
}

void ActionInterval::startWithTarget(Node* target)
{
    FiniteTimeAction::startWithTarget(target);
    _elapsed = 0;
    _firstTick = true;
}

void ActionInterval::step(float dt)
{
    // The first step after a start consumes no time, so a run begins exactly at the start pose.
    if (_firstTick) {
        _firstTick = false;
        _elapsed = 0;
    } else {
        _elapsed += dt;
    }
    update(intervalProgress(_elapsed, _duration));
}

bool ActionInterval::isDone() const
{
    return _elapsed >= _duration;
}

float intervalProgress(float elapsed, float duration)
{
    if (duration <= 0) {
        return 1;
    }
    return std::clamp(elapsed / duration, 0.0f, 1.0f);
}

void ActionInstant::startWithTarget(Node* target)
{
    FiniteTimeAction::startWithTarget(target);
    _done = false;
}

void ActionInstant::step(float /*dt*/)
{
    // Done before the update: a callback that asks whether its own action is done hears yes.
    _done = true;
    update(1);
}

} // namespace eng
