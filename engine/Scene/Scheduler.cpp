#include "Scene/Scheduler.h"

#include "Scene/Node.h"

#include <algorithm>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <utility>
#include <vector>

namespace eng {
namespace {

struct UpdateEntry {
    const void* target = nullptr;
    int priority = 0;
    Scheduler::Callback callback;
    bool removed = false;
};

struct Timer {
    const void* target = nullptr;
    std::string key;
    Scheduler::Callback callback;
    float interval = 0; // seconds between calls after the first
    float delay = 0; // seconds before the first call
    unsigned repeat = 0; // extra calls after the first; RepeatForever never stops
    float elapsed = 0; // seconds since the last call
    unsigned timesFired = 0;
    bool useDelay = false;
    bool started = false;
    bool cancelled = false;

    bool forever() const { return repeat == RepeatForever; }
    // Called after counting a call: "repeat n" makes n + 1 calls.
    bool lastCall() const { return !forever() && timesFired > repeat; }
};

using TimerKey = std::pair<const void*, std::string>;

} // namespace

struct Scheduler::State {
    std::vector<std::shared_ptr<UpdateEntry>> updates; // sorted by priority, then arrival
    std::map<const void*, std::shared_ptr<UpdateEntry>> updateByTarget;
    std::vector<std::shared_ptr<Timer>> timers; // arrival order
    std::map<TimerKey, std::shared_ptr<Timer>, std::less<>> timerByKey;
    std::set<const void*> pausedTargets;
    bool timersEnabled = true;
    // The outermost update walks copies of the lists kept here, so a frame allocates no list.
    std::vector<std::shared_ptr<UpdateEntry>> updateWalk;
    std::vector<std::shared_ptr<Timer>> timerWalk;
    bool updating = false;

    mutable std::mutex queueMutex;
    std::deque<std::function<void()>> queue;
    std::vector<std::function<void()>> nextFrame;

    bool isPaused(const void* target) const { return pausedTargets.count(target) != 0; }
    void stepTimer(const std::shared_ptr<Timer>& timer, float dt);
    void fire(const std::shared_ptr<Timer>& timer, float dt);
    void sweep();
};

Scheduler::Scheduler()
    : _state(std::make_unique<State>())
{
}

Scheduler::~Scheduler() = default;

void Scheduler::scheduleUpdate(const void* target, int priority, Callback callback, bool paused)
{
    unscheduleUpdate(target);
    auto entry = std::make_shared<UpdateEntry>();
    entry->target = target;
    entry->priority = priority;
    entry->callback = std::move(callback);
    auto& updates = _state->updates;
    auto place = std::upper_bound(updates.begin(), updates.end(), entry,
        [](const auto& a, const auto& b) { return a->priority < b->priority; });
    updates.insert(place, entry);
    _state->updateByTarget[target] = entry;
    if (paused) {
        _state->pausedTargets.insert(target);
    }
}

void Scheduler::unscheduleUpdate(const void* target)
{
    auto found = _state->updateByTarget.find(target);
    if (found == _state->updateByTarget.end()) {
        return;
    }
    // Entries leave the list in `sweep`: an update pass may be walking it.
    found->second->removed = true;
    _state->updateByTarget.erase(found);
}

void Scheduler::schedule(const void* target, std::string_view key, Callback callback, float interval,
    unsigned repeat, float delay, bool paused)
{
    if (paused) {
        _state->pausedTargets.insert(target);
    }
    auto found = _state->timerByKey.find(TimerKey {target, std::string(key)});
    if (found != _state->timerByKey.end()) {
        // Scheduling a key again keeps its timing, so a caller that repeats itself still fires.
        found->second->callback = std::move(callback);
        found->second->interval = interval;
        return;
    }
    auto timer = std::make_shared<Timer>();
    timer->target = target;
    timer->key = key;
    timer->callback = std::move(callback);
    timer->interval = std::max(interval, 0.0f);
    timer->delay = std::max(delay, 0.0f);
    timer->repeat = repeat;
    timer->useDelay = delay > 0;
    _state->timers.push_back(timer);
    _state->timerByKey.emplace(TimerKey {target, timer->key}, timer);
}

void Scheduler::unschedule(const void* target, std::string_view key)
{
    auto found = _state->timerByKey.find(TimerKey {target, std::string(key)});
    if (found == _state->timerByKey.end()) {
        return;
    }
    found->second->cancelled = true;
    _state->timerByKey.erase(found);
}

bool Scheduler::isScheduled(const void* target, std::string_view key) const
{
    return _state->timerByKey.count(TimerKey {target, std::string(key)}) != 0;
}

std::size_t Scheduler::callbackCount() const
{
    return _state->updateByTarget.size() + _state->timerByKey.size();
}

void Scheduler::unscheduleAllForTarget(const void* target)
{
    auto& byKey = _state->timerByKey;
    for (auto it = byKey.lower_bound(TimerKey {target, std::string()});
         it != byKey.end() && it->first.first == target;) {
        it->second->cancelled = true;
        it = byKey.erase(it);
    }
    unscheduleUpdate(target);
    // A later object at the same address must not inherit the pause.
    _state->pausedTargets.erase(target);
}

void Scheduler::pauseTarget(const void* target)
{
    _state->pausedTargets.insert(target);
}

void Scheduler::resumeTarget(const void* target)
{
    _state->pausedTargets.erase(target);
}

bool Scheduler::isTargetPaused(const void* target) const
{
    return _state->isPaused(target);
}

void Scheduler::performFunctionInMainThread(std::function<void()> function)
{
    std::lock_guard lock(_state->queueMutex);
    _state->queue.push_back(std::move(function));
}

std::size_t Scheduler::runQueuedFunctions()
{
    // One call at a time, taken under the lock and run outside it: a call may queue more or pump
    // the queue again, and other threads keep adding.
    for (std::size_t ran = 0;; ++ran) {
        std::function<void()> function;
        {
            std::lock_guard lock(_state->queueMutex);
            if (_state->queue.empty()) {
                return ran;
            }
            function = std::move(_state->queue.front());
            _state->queue.pop_front();
        }
        if (function) {
            function();
        }
    }
}

void Scheduler::performFunctionInNextFrame(std::function<void()> function)
{
    std::lock_guard lock(_state->queueMutex);
    _state->nextFrame.push_back(std::move(function));
}

std::size_t Scheduler::queuedFunctionCount() const
{
    std::lock_guard lock(_state->queueMutex);
    return _state->queue.size() + _state->nextFrame.size();
}

void Scheduler::setTimersEnabled(bool enabled)
{
    _state->timersEnabled = enabled;
}

void Scheduler::State::fire(const std::shared_ptr<Timer>& timer, float dt)
{
    ++timer->timesFired;
    if (timer->lastCall()) {
        // Free the key before the call, which may schedule the same key again.
        timer->cancelled = true;
        auto found = timerByKey.find(TimerKey {timer->target, timer->key});
        if (found != timerByKey.end() && found->second == timer) {
            timerByKey.erase(found);
        }
    }
    // Keep the callback alive while it runs: it may unschedule its own timer.
    auto callback = timer->callback;
    callback(dt);
}

void Scheduler::State::stepTimer(const std::shared_ptr<Timer>& timer, float dt)
{
    if (!timer->started) {
        // The first frame a timer sees measures from the moment it was scheduled: no time yet.
        timer->started = true;
        return;
    }
    timer->elapsed += dt;
    if (timer->useDelay) {
        if (timer->elapsed < timer->delay) {
            return;
        }
        timer->elapsed -= timer->delay;
        timer->useDelay = false;
        fire(timer, timer->delay);
    }
    // A long frame may owe several calls of a short interval; an interval of 0 means every frame.
    while (!timer->cancelled && !isPaused(timer->target) && timer->elapsed >= timer->interval
        && (timer->interval > 0 || timer->elapsed > 0)) {
        float step = timer->interval > 0 ? timer->interval : timer->elapsed;
        timer->elapsed -= step;
        fire(timer, step);
        if (timer->interval <= 0) {
            break;
        }
    }
}

void Scheduler::State::sweep()
{
    std::erase_if(updates, [](const auto& entry) { return entry->removed; });
    std::erase_if(timers, [](const auto& timer) { return timer->cancelled; });
}

std::size_t Scheduler::update(float dt)
{
    auto& state = *_state;
    {
        // What waited for this frame joins the queue behind what is there already.
        std::lock_guard lock(state.queueMutex);
        for (auto& function : state.nextFrame) {
            state.queue.push_back(std::move(function));
        }
        state.nextFrame.clear();
    }
    if (state.timersEnabled) {
        // Walk copies: callbacks may schedule and unschedule anything, their own entry included.
        const bool nested = std::exchange(state.updating, true);
        std::vector<std::shared_ptr<UpdateEntry>> nestedUpdates;
        std::vector<std::shared_ptr<Timer>> nestedTimers;
        auto& updates = nested ? nestedUpdates : state.updateWalk;
        auto& timers = nested ? nestedTimers : state.timerWalk;
        updates.assign(state.updates.begin(), state.updates.end());
        for (const auto& entry : updates) {
            if (!entry->removed && !state.isPaused(entry->target)) {
                // The walk holds the entry, and a scheduled update's callback is never replaced.
                entry->callback(dt);
            }
        }
        timers.assign(state.timers.begin(), state.timers.end());
        for (const auto& timer : timers) {
            if (!timer->cancelled && !state.isPaused(timer->target)) {
                state.stepTimer(timer, dt);
            }
        }
        state.sweep();
        state.updating = nested;
        updates.clear();
        timers.clear();
    }
    return runQueuedFunctions();
}

} // namespace eng
