/*
 * Builds actions out of other actions: one after another, side by side, a number of times,
 * endlessly or with a speed. Sequence, Spawn and Repeat turn their own progress into progress for
 * the actions they hold, and start, finish and stop those themselves, while RepeatForeverAction
 * passes frame time straight to its inner action. A call into an inner action may run code that
 * stops or restarts the composite. These four therefore change _run at each start and stop, and
 * after such a call they compare it with the value they began with and give up if it differs.
 */
#include "Actions/CompositeActions.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

// Null entries are skipped, so a caller may leave optional actions in the list.
std::vector<RefPtr<FiniteTimeAction>> keepNonNull(const std::vector<FiniteTimeAction*>& actions)
{
    std::vector<RefPtr<FiniteTimeAction>> kept;
    kept.reserve(actions.size());
    for (FiniteTimeAction* action : actions) {
        if (action) {
            kept.emplace_back(action);
        }
    }
    return kept;
}

// Clones or reverses every action; null when any of them has none.
template<class Make>
std::vector<FiniteTimeAction*> mapActions(const std::vector<RefPtr<FiniteTimeAction>>& actions, Make make)
{
    std::vector<FiniteTimeAction*> made;
    made.reserve(actions.size());
    for (const auto& action : actions) {
        FiniteTimeAction* copy = make(action.get());
        if (!copy) {
            // One missing copy drops the whole list, since a partial one would play something
            // else. Both reverse methods read the empty list as having no reverse.
            return {};
        }
        made.push_back(copy);
    }
    return made;
}

} // namespace

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions)
{
    return create(std::vector<FiniteTimeAction*>(actions));
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions)
{
    return createAutoreleased<Sequence>(actions);
}

bool Sequence::init(const std::vector<FiniteTimeAction*>& actions)
{
    _actions = keepNonNull(actions);
    if (_actions.empty()) {
        return false;
    }
    float total = 0;
    _starts.clear();
    for (const auto& action : _actions) {
        // Durations 1, 0 and 2 give starts 0, 1 and 1 and a total of 3. Negative durations count
        // as 0, which keeps the starts in ascending order for the binary search in update.
        _starts.push_back(total);
        total += std::max(action->getDuration(), 0.0f);
    }
    return initWithDuration(total);
}

void Sequence::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    ++_run;
    _current = 0;
    _currentStarted = false;
}

void Sequence::stop()
{
    ++_run;
    if (_currentStarted && _current < _actions.size()) {
        // Cleared before the call, so a stop that comes back here does not stop the same action
        // twice. Earlier actions were already stopped by finishUpTo.
        _currentStarted = false;
        _actions[_current]->stop();
    }
    ActionInterval::stop();
}

// Finishes the running action and every one before `index`: start, last update, stop.
bool Sequence::finishUpTo(std::size_t index, unsigned run)
{
    while (_current < index) {
        FiniteTimeAction* action = _actions[_current].get();
        if (!_currentStarted) {
            // Set before the start, so that if starting the action stops the sequence,
            // Sequence::stop passes the stop on to it.
            _currentStarted = true;
            action->startWithTarget(_target);
            if (!sameRun(run)) {
                // False tells the caller that the state now belongs to another run, or to none,
                // and must be left alone.
                return false;
            }
        }
        action->update(1);
        if (!sameRun(run)) {
            return false;
        }
        _currentStarted = false;
        action->stop();
        if (!sameRun(run)) {
            return false;
        }
        ++_current;
    }
    return true;
}

void Sequence::update(float t)
{
    if (!_target) {
        return;
    }
    unsigned run = _run;
    float time = t * _duration;
    // The last action that has begun by now; never an earlier one than the running action.
    auto begun = std::upper_bound(_starts.begin(), _starts.end(), time);
    // With durations 1, 0 and 2, t = 0.5 is time 1.5 and picks index 2. The first action is then
    // finished and the instant run before the third gets any progress.
    std::size_t index = begun == _starts.begin() ? 0 : static_cast<std::size_t>(begun - _starts.begin()) - 1;
    if (t >= 1) {
        index = _actions.size() - 1;
    }
    // An easing may move progress backwards. Finished actions are not reopened; the running one
    // receives a value below 0 instead.
    index = std::max(index, _current);
    if (_current >= _actions.size() || !finishUpTo(index, run)) {
        return;
    }
    FiniteTimeAction* action = _actions[index].get();
    float duration = action->getDuration();
    if (duration <= 0) {
        // An instant at the end: it runs once, and the sequence is then finished.
        finishUpTo(index + 1, run);
        return;
    }
    if (!_currentStarted) {
        _currentStarted = true;
        action->startWithTarget(_target);
        if (!sameRun(run)) {
            return;
        }
    }
    // The last action is measured back from the end, so that t = 1 reaches it as exactly 1.
    bool last = index + 1 == _actions.size();
    // With durations 1, 0 and 2, t = 0.5 gives 1 - 0.5 * (3 / 2) = 0.25, which equals (1.5 - 1) /
    // 2. A last action with a length is not stopped here even at t = 1; that is left to
    // Sequence::stop.
    action->update(last ? 1 - (1 - t) * (_duration / duration) : (time - _starts[index]) / duration);
}

Sequence* Sequence::clone() const
{
    return create(mapActions(_actions, [](FiniteTimeAction* a) { return a->clone(); }));
}

Sequence* Sequence::reverse() const
{
    auto reversed = mapActions(_actions, [](FiniteTimeAction* a) { return a->reverse(); });
    // The order turns round as well, so the last action plays first.
    std::reverse(reversed.begin(), reversed.end());
    return reversed.empty() ? nullptr : create(reversed);
}

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions)
{
    return create(std::vector<FiniteTimeAction*>(actions));
}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions)
{
    return createAutoreleased<Spawn>(actions);
}

bool Spawn::init(const std::vector<FiniteTimeAction*>& actions)
{
    _actions = keepNonNull(actions);
    if (_actions.empty()) {
        return false;
    }
    float longest = 0;
    for (const auto& action : _actions) {
        longest = std::max(longest, action->getDuration());
    }
    return initWithDuration(longest);
}

void Spawn::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    unsigned run = ++_run;
    // Reset before any inner action starts, because one of them may call stop, which reads this
    // list.
    _finished.assign(_actions.size(), false);
    for (const auto& action : _actions) {
        action->startWithTarget(target);
        if (run != _run) {
            return;
        }
    }
}

void Spawn::stop()
{
    ++_run;
    for (std::size_t i = 0; i < _actions.size() && i < _finished.size(); ++i) {
        if (!_finished[i]) {
            // Marked before the call, so a nested stop passes over this action.
            _finished[i] = true;
            _actions[i]->stop();
        }
    }
    ActionInterval::stop();
}

void Spawn::update(float t)
{
    if (!_target) {
        return;
    }
    unsigned run = _run;
    float time = t * _duration;
    for (std::size_t i = 0; i < _actions.size(); ++i) {
        if (_finished[i]) {
            continue;
        }
        FiniteTimeAction* action = _actions[i].get();
        float duration = action->getDuration();
        // Actions as long as the spawn get t unchanged, easing overshoot included, and run until
        // Spawn::stop. Shorter ones are finished early: with durations 1 and 2, t = 0.6 is time
        // 1.2, so the first gets 1 and is stopped while the second gets 0.6. An instant beside a
        // longer action is finished at the first update.
        bool longest = duration == _duration;
        float local = longest ? t : (duration > 0 ? time / duration : 1);
        if (!longest && local >= 1) {
            action->update(1);
            if (run != _run) {
                return;
            }
            _finished[i] = true;
            action->stop();
        } else {
            action->update(local);
        }
        if (run != _run) {
            return;
        }
    }
}

Spawn* Spawn::clone() const
{
    return create(mapActions(_actions, [](FiniteTimeAction* a) { return a->clone(); }));
}

Spawn* Spawn::reverse() const
{
    auto reversed = mapActions(_actions, [](FiniteTimeAction* a) { return a->reverse(); });
    return reversed.empty() ? nullptr : create(reversed);
}

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times)
{
    return action ? createAutoreleased<Repeat>(action, times) : nullptr;
}

bool Repeat::init(FiniteTimeAction* action, unsigned times)
{
    _inner = action;
    _times = times;
    // Zero times gives no duration, and update then does nothing.
    return initWithDuration(std::max(action->getDuration(), 0.0f) * static_cast<float>(times));
}

void Repeat::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    ++_run;
    _round = 0;
    _innerStarted = false;
}

void Repeat::stop()
{
    ++_run;
    if (_innerStarted) {
        _innerStarted = false;
        _inner->stop();
    }
    ActionInterval::stop();
}

void Repeat::update(float t)
{
    if (!_target || _times == 0) {
        return;
    }
    unsigned run = _run;
    float duration = _inner->getDuration();
    float time = t * _duration;
    // Rounds of an instant all happen at once; otherwise the round follows the time.
    unsigned target = _times - 1;
    if (duration > 0 && t < 1) {
        // An inner duration of 0.5 repeated 3 times has time 0.75 at t = 0.5, which is round 1.
        // Round 0 is finished first, then the inner action gets (0.75 - 0.5) / 0.5 = 0.5.
        float round = std::floor(std::max(time, 0.0f) / duration);
        target = static_cast<unsigned>(std::min(round, static_cast<float>(_times - 1)));
    }
    // Progress that moves backwards does not reopen a finished round.
    target = std::max(target, _round);
    auto startInner = [&] {
        if (!_innerStarted) {
            _innerStarted = true;
            _inner->startWithTarget(_target);
        }
        return run == _run;
    };
    // A timed action leaves the target round running for the code after the loop; an instant has
    // all its rounds finished inside it.
    unsigned end = duration > 0 ? target : _times;
    while (_round < end) {
        if (!startInner()) {
            return;
        }
        // Rounds that one long frame skips still get their start, final update and stop, so their
        // callbacks are not lost.
        _inner->update(1);
        if (run != _run) {
            return;
        }
        _innerStarted = false;
        _inner->stop();
        if (run != _run) {
            return;
        }
        ++_round;
    }
    if (duration > 0 && startInner()) {
        bool last = _round + 1 == _times;
        _inner->update(last ? 1 - (1 - t) * static_cast<float>(_times)
                            : (time - duration * static_cast<float>(_round)) / duration);
    }
}

Repeat* Repeat::clone() const
{
    FiniteTimeAction* inner = _inner->clone();
    return inner ? create(inner, _times) : nullptr;
}

Repeat* Repeat::reverse() const
{
    FiniteTimeAction* inner = _inner->reverse();
    return inner ? create(inner, _times) : nullptr;
}

RepeatForeverAction* RepeatForeverAction::create(ActionInterval* action)
{
    return action ? createAutoreleased<RepeatForeverAction>(action) : nullptr;
}

bool RepeatForeverAction::init(ActionInterval* action)
{
    _inner = action;
    // This is the length of one round. The step below does not advance this action's own elapsed
    // time.
    return initWithDuration(action->getDuration());
}

void RepeatForeverAction::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    ++_run;
    _inner->startWithTarget(target);
}

void RepeatForeverAction::stop()
{
    ++_run;
    _inner->stop();
    ActionInterval::stop();
}

void RepeatForeverAction::step(float dt)
{
    unsigned run = _run;
    _inner->step(dt);
    // Every round that ends in this frame restarts at once with the time left over; a round of no
    // length restarts once a frame.
    while (run == _run && _inner->isDone()) {
        // Read before the restart, which sets the elapsed time to 0. With a round of 0.5, a step
        // of 0.3 from 0.4 reaches 0.7 and leaves 0.2 for the next round.
        float overshoot = _inner->getElapsed() - _inner->getDuration();
        _inner->stop();
        if (run != _run) {
            return;
        }
        _inner->startWithTarget(_target);
        if (run != _run || _inner->getDuration() <= 0) {
            // Without this return, a round of no length would be done again at once and the loop
            // would not end.
            return;
        }
        // The first step after a start consumes no time; without this one the overshoot would be
        // lost.
        _inner->step(0);
        if (run != _run) {
            return;
        }
        if (overshoot > 0) {
            _inner->step(overshoot);
        }
    }
}

RepeatForeverAction* RepeatForeverAction::clone() const
{
    return create(_inner->clone());
}

RepeatForeverAction* RepeatForeverAction::reverse() const
{
    ActionInterval* inner = _inner->reverse();
    return inner ? create(inner) : nullptr;
}

Speed* Speed::create(ActionInterval* action, float speed)
{
    return action ? createAutoreleased<Speed>(action, speed) : nullptr;
}

bool Speed::init(ActionInterval* action, float speed)
{
    _inner = action;
    _speed = speed;
    return true;
}

void Speed::startWithTarget(Node* target)
{
    // Speed starts and stops through Action itself and sets no duration of its own.
    Action::startWithTarget(target);
    _inner->startWithTarget(target);
}

void Speed::stop()
{
    // The inner action stops first, while this one still has its target.
    _inner->stop();
    Action::stop();
}

Speed* Speed::clone() const
{
    return create(_inner->clone(), _speed);
}

Speed* Speed::reverse() const
{
    ActionInterval* inner = _inner->reverse();
    return inner ? create(inner, _speed) : nullptr;
}

} // namespace eng
