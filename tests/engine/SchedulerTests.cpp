/*
 * Drives a Scheduler by hand, one update call per frame, and checks which callbacks ran, how often
 * and in what order. Callbacks append letters to a string or raise counters that the test compares
 * afterwards. Updates are kept by target and timers by target and key, while queued functions
 * belong to no target and run even when timers are disabled. Each test, and each row of the timer
 * table, builds its own Scheduler, so nothing scheduled carries over. Many callbacks change the
 * scheduler while it is running them, which is where the order of removal and insertion matters
 * most.
 */
#include "Scene/Node.h"
#include "Scene/Scheduler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

namespace eng {
namespace {

constexpr float Frame = 1.0f / 60.0f; // seconds

// Only the addresses of these matter, as identities for the scheduler; the values are not read.
int targetA = 0;
int targetB = 0;
int targetC = 0;

TEST(Scheduler, UpdatesRunByPriorityAndTieInArrivalOrder)
{
    Scheduler scheduler;
    std::string order;
    scheduler.scheduleUpdate(&targetA, 0, [&](float) { order += 'a'; });
    scheduler.scheduleUpdate(&targetB, -50, [&](float) { order += 'b'; });
    scheduler.scheduleUpdate(&targetC, 0, [&](float) { order += 'c'; });
    // b has the lowest priority number, -50, so it runs first; a and c tie at 0 and keep the order
    // in which they were scheduled.
    scheduler.update(Frame);
    EXPECT_EQ(order, "bac");

    // Scheduling a target again replaces its entry and its priority.
    scheduler.scheduleUpdate(&targetC, -100, [&](float) { order += 'C'; });
    order.clear();
    scheduler.update(Frame);
    EXPECT_EQ(order, "Cba");
}

TEST(Scheduler, UpdateMayUnscheduleItselfAndOthersDuringThePass)
{
    Scheduler scheduler;
    std::string order;
    scheduler.scheduleUpdate(&targetA, 0, [&](float) {
        order += 'a';
        scheduler.unscheduleUpdate(&targetA);
        scheduler.unscheduleUpdate(&targetB);
        // Added in the middle of a pass at priority 1, behind the entry now running, and still not
        // reached until the next update.
        scheduler.scheduleUpdate(&targetC, 1, [&](float) { order += 'c'; });
    });
    scheduler.scheduleUpdate(&targetB, 1, [&](float) { order += 'b'; });
    scheduler.update(Frame);
    EXPECT_EQ(order, "a") << "a removed update must not run; a new one waits for the next frame";
    scheduler.update(Frame);
    EXPECT_EQ(order, "ac");
}

struct TimerCase {
    const char* name;
    float interval; // seconds
    unsigned repeat;
    float delay; // seconds
    float frameSeconds;
    int frames;
    int expectedCalls;
};

TEST(Scheduler, TimerCallCounts)
{
    // The first frame that a timer sees starts its clock; it fires from the next one on.
    const TimerCase cases[] = {
        {"one-shot after a delay fires once", 0, 0, 0.09f, Frame, 60, 1},
        {"one-shot waits out its delay", 0, 0, 0.09f, Frame, 6, 0},
        {"one-shot after its delay", 0, 0, 0.09f, Frame, 7, 1},
        {"repeat 2 fires three times", 0.05f, 2, 0, Frame, 120, 3},
        {"interval 0 fires every frame after the first", 0, RepeatForever, 0, Frame, 10, 9},
        {"repeat forever at an interval", 0.1f, RepeatForever, 0, 0.07f, 20, 13},
        {"a long frame owes several short intervals", 0.01f, RepeatForever, 0, 0.045f, 2, 4},
        {"a delay then repeats", 0.1f, 1, 0.5f, 0.05f, 100, 2},
    };
    // Worked examples: with a delay of 0.09 s, six frames of 1/60 s count only five after the
    // clock starts, 0.083 s, so nothing fires; the seventh brings 0.1 s and the call. Twenty
    // frames of 0.07 s count 19, or 1.33 s, which holds 13 intervals of 0.1 s. One counted frame
    // of 0.045 s owes four calls of 0.01 s. A repeat of 2 means two calls after the first, three
    // in all.
    for (const auto& c : cases) {
        Scheduler scheduler;
        int calls = 0;
        scheduler.schedule(
            &targetA, "t", [&](float) { ++calls; }, c.interval, c.repeat, c.delay);
        for (int i = 0; i < c.frames; ++i) {
            scheduler.update(c.frameSeconds);
        }
        EXPECT_EQ(calls, c.expectedCalls) << c.name;
    }
}

TEST(Scheduler, OneShotFreesItsKeyBeforeItsCallSoTheCallCanRescheduleIt)
{
    Scheduler scheduler;
    int calls = 0;
    // Held in a named std::function so that the callback can pass itself to schedule; it is
    // captured by reference and has to outlive the updates below.
    std::function<void(float)> again = [&](float) {
        ++calls;
        EXPECT_FALSE(scheduler.isScheduled(&targetA, "once"));
        if (calls < 3) {
            scheduler.schedule(&targetA, "once", again, 0, 0, 0);
        }
    };
    scheduler.schedule(&targetA, "once", again, 0, 0, 0);
    // Far more frames than three rounds need, so a fourth call would show up in the count.
    for (int i = 0; i < 20; ++i) {
        scheduler.update(Frame);
    }
    EXPECT_EQ(calls, 3);
    EXPECT_FALSE(scheduler.isScheduled(&targetA, "once"));
    EXPECT_EQ(scheduler.callbackCount(), 0u);
}

TEST(Scheduler, TimerMayUnscheduleItselfOrItsWholeTarget)
{
    Scheduler scheduler;
    int selfCalls = 0;
    int otherCalls = 0;
    scheduler.schedule(
        &targetA, "self",
        [&](float) {
            ++selfCalls;
            scheduler.unschedule(&targetA, "self");
        },
        0, RepeatForever, 0);
    // In one call this removes the running timer, the timer after it and the target's update.
    scheduler.schedule(
        &targetB, "first", [&](float) { scheduler.unscheduleAllForTarget(&targetB); }, 0, RepeatForever, 0);
    scheduler.schedule(
        &targetB, "second", [&](float) { ++otherCalls; }, 0, RepeatForever, 0);
    scheduler.scheduleUpdate(&targetB, 0, [&](float) { ++otherCalls; });
    // The count takes in timers and updates alike: three timers and one update.
    EXPECT_EQ(scheduler.callbackCount(), 4u);
    for (int i = 0; i < 10; ++i) {
        scheduler.update(Frame);
    }
    EXPECT_EQ(scheduler.callbackCount(), 0u) << "nothing is left to run";
    EXPECT_EQ(selfCalls, 1);
    EXPECT_FALSE(scheduler.isScheduled(&targetA, "self"));
    // The update ran in the first two frames, before the timers' clocks started.
    EXPECT_EQ(otherCalls, 2);
    EXPECT_FALSE(scheduler.isScheduled(&targetB, "second"));
}

TEST(Scheduler, PausedTargetsAndDisabledTimersSkipButTheQueueRuns)
{
    Scheduler scheduler;
    int updates = 0;
    int timers = 0;
    int queued = 0;
    // The last argument schedules the target paused, and the timer added to the same target next
    // is held back too.
    scheduler.scheduleUpdate(
        &targetA, 0, [&](float) { ++updates; }, true);
    scheduler.schedule(
        &targetA, "t", [&](float) { ++timers; }, 0, RepeatForever, 0);
    EXPECT_TRUE(scheduler.isTargetPaused(&targetA));
    scheduler.update(Frame);
    EXPECT_EQ(updates, 0);

    scheduler.resumeTarget(&targetA);
    // The update runs in both frames. The timer starts its clock in the first and fires in the
    // second, which shows that the paused frame did not start it.
    scheduler.update(Frame);
    scheduler.update(Frame);
    EXPECT_EQ(updates, 2);
    EXPECT_EQ(timers, 1);

    // Disabling timers also holds back per-frame updates, so both counts stay where they were.
    scheduler.setTimersEnabled(false);
    scheduler.performFunctionInMainThread([&] { ++queued; });
    scheduler.update(Frame);
    EXPECT_EQ(updates, 2);
    EXPECT_EQ(timers, 1);
    EXPECT_EQ(queued, 1);

    // Forgetting a target forgets its pause: a later object at its address starts fresh.
    scheduler.pauseTarget(&targetB);
    scheduler.unscheduleAllForTarget(&targetB);
    EXPECT_FALSE(scheduler.isTargetPaused(&targetB));
}

TEST(Scheduler, QueueIsFirstInFirstOutAcrossThreadsAndPumpsReentrantly)
{
    Scheduler scheduler;
    constexpr int Threads = 4;
    constexpr int PerThread = 500;
    // One list per worker. The workers only queue; the pushes happen later on the thread that
    // pumps, so the lists need no lock.
    std::vector<std::vector<int>> seen(Threads);
    std::vector<std::thread> workers;
    for (int t = 0; t < Threads; ++t) {
        // The index is captured by value because the loop changes it while the worker is already
        // running.
        workers.emplace_back([&, t] {
            for (int i = 0; i < PerThread; ++i) {
                scheduler.performFunctionInMainThread([&, t, i] { seen[t].push_back(i); });
            }
        });
    }
    for (auto& worker : workers) {
        worker.join();
    }
    // Pumped only after the joins, when all 2000 calls are queued, so one pump has to run them
    // all.
    scheduler.runQueuedFunctions();
    for (const auto& list : seen) {
        ASSERT_EQ(list.size(), static_cast<std::size_t>(PerThread));
        // Only the order within one worker is fixed; how the workers interleave is up to the
        // system.
        EXPECT_TRUE(std::is_sorted(list.begin(), list.end()));
    }

    // A queued call that queues more and pumps the queue itself (a loader waiting on its reply).
    std::string order;
    // The outer call writes 1 and queues 3 behind the waiting 2. Its own pump then runs 2 and 3
    // before it returns to write 4.
    scheduler.performFunctionInMainThread([&] {
        order += '1';
        scheduler.performFunctionInMainThread([&] { order += '3'; });
        scheduler.runQueuedFunctions();
        order += '4';
    });
    scheduler.performFunctionInMainThread([&] { order += '2'; });
    scheduler.update(Frame);
    EXPECT_EQ(order, "1234");
    EXPECT_EQ(scheduler.queuedFunctionCount(), 0u);

    // A call for the next frame waits even when it is queued from the queue, behind what is queued.
    order.clear();
    scheduler.performFunctionInMainThread([&] {
        scheduler.performFunctionInNextFrame([&] { order += 'n'; });
        scheduler.runQueuedFunctions();
    });
    scheduler.update(Frame);
    EXPECT_EQ(order, "");
    scheduler.performFunctionInMainThread([&] { order += 'q'; });
    // The next-frame call joins the queue behind q, which was queued before this update began,
    // hence "qn".
    scheduler.update(Frame);
    EXPECT_EQ(order, "qn");
}

} // namespace
} // namespace eng
