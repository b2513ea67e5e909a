#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace eng {

// Per-frame callbacks by priority, keyed timers and the main-thread queue. Targets are opaque
// addresses: they need not be nodes.
class Scheduler {
public:
    using Callback = std::function<void(float)>;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Every frame, ascending priority; one update entry per target.
    void scheduleUpdate(const void* target, int priority, Callback callback, bool paused = false);
    void unscheduleUpdate(const void* target);

    // A keyed timer: first fires after `delay` (or `interval` when delay is 0), then every `interval`;
    // `repeat` n fires n + 1 times. A one-shot frees its key when it fires. A timer may unschedule itself.
    void schedule(const void* target, std::string_view key, Callback callback, float interval,
        unsigned repeat, float delay, bool paused = false);
    void unschedule(const void* target, std::string_view key);
    bool isScheduled(const void* target, std::string_view key) const;
    void unscheduleAllForTarget(const void* target);
    // Per-frame updates and keyed timers that will still run, of every target: what a screen or a
    // theme forgot to cancel shows here.
    std::size_t callbackCount() const;

    void pauseTarget(const void* target);
    void resumeTarget(const void* target);
    bool isTargetPaused(const void* target) const;

    // Thread-safe, first in first out. Queued calls run in `update`, after the timers; a queued
    // call, a timer or a handler may pump the queue again with `runQueuedFunctions`.
    void performFunctionInMainThread(std::function<void()> function);
    // Answers how many queued calls ran.
    std::size_t runQueuedFunctions();
    // Thread-safe too, but the call waits for the queue of the next frame, even when it is queued
    // from a queued call: a reply that is ready at once still arrives after its caller's frame.
    void performFunctionInNextFrame(std::function<void()> function);
    std::size_t queuedFunctionCount() const;

    // Updates, then timers, then the main-thread queue. Paused targets are skipped. Answers how
    // many queued calls ran.
    std::size_t update(float dt);
    // While false, updates and timers are skipped but the queue still runs (a paused director).
    void setTimersEnabled(bool enabled);

private:
    struct State;
    std::unique_ptr<State> _state;
};

} // namespace eng
