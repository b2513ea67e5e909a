#include "FramePacer.h"

#include <gtest/gtest.h>

using namespace kz2::desktop;
using namespace std::chrono_literals;
using Clock = FramePacer::Clock;
using Mode = FramePacer::Mode;

TEST(FramePacer, DecidesFromTheMedianSwapInterval)
{
    const double hz60 = 1.0 / 60;
    EXPECT_EQ(decidePacing({hz60, hz60, hz60}), Mode::Vsync);
    EXPECT_EQ(decidePacing({1.0 / 59.94, 0.2, 1.0 / 60.2, 0.001, 1.0 / 60}), Mode::Vsync) << "outliers";
    EXPECT_EQ(decidePacing({1.0 / 144, 1.0 / 144, 1.0 / 144}), Mode::Timer);
    EXPECT_EQ(decidePacing({0.001, 0.0012, 0.0009}), Mode::Timer);
    EXPECT_EQ(decidePacing({1.0 / 30, 1.0 / 30}), Mode::Timer);
    EXPECT_EQ(decidePacing({}), Mode::Timer);
    // A busy software renderer: the swap waits for nothing, and frames take about a period to draw.
    EXPECT_EQ(decidePacing({0.0167, 0.0170, 0.0165, 0.0120, 0.0168, 0.0095, 0.0172, 0.0110}), Mode::Timer);
}

TEST(FramePacer, TimerSleepsToEvenDeadlines)
{
    auto start = Clock::time_point {} + 10s;
    FramePacer pacer(false, start);
    EXPECT_EQ(pacer.mode(), Mode::Timer);
    auto period = std::chrono::duration_cast<Clock::duration>(FramePacer::Seconds(1.0 / 60));
    auto wake = pacer.frameDone(start + 2ms);
    EXPECT_EQ(wake, start + period);
    wake = pacer.frameDone(wake + 20ms); // a slow frame: the next deadline is already gone
    EXPECT_EQ(wake, start + period + 20ms);
    wake = pacer.frameDone(start + period + 21ms); // the lag is made up, not carried on
    EXPECT_EQ(wake, start + 3 * period);
    wake = pacer.frameDone(start + 3 * period + 500ms); // far behind: start afresh
    EXPECT_EQ(wake, start + 3 * period + 500ms);
    EXPECT_EQ(pacer.frameDone(wake), wake + period);
}

TEST(FramePacer, ProbesThenKeepsVsyncOnlyWhileTheSwapWaits)
{
    auto now = Clock::time_point {} + 1s;
    auto period = std::chrono::duration_cast<Clock::duration>(FramePacer::Seconds(1.0 / 60));
    FramePacer pacer(true, now);
    for (std::size_t i = 0; i < FramePacer::ProbeFrames; ++i) {
        EXPECT_EQ(pacer.mode(), Mode::Probing);
        now += period;
        EXPECT_EQ(pacer.frameDone(now), now) << "no sleeping while probing";
    }
    EXPECT_EQ(pacer.mode(), Mode::Vsync);
    now += period;
    EXPECT_EQ(pacer.frameDone(now), now);
    for (int i = 0; i < 3; ++i) {
        now += 1ms;
        pacer.frameDone(now);
    }
    EXPECT_EQ(pacer.mode(), Mode::Timer) << "swaps stopped waiting";
    now += 1ms;
    EXPECT_GT(pacer.frameDone(now), now);

    FramePacer noVsync(true, now);
    for (std::size_t i = 0; i < FramePacer::ProbeFrames; ++i) {
        now += 1ms;
        noVsync.frameDone(now);
    }
    EXPECT_EQ(noVsync.mode(), Mode::Timer);
}

TEST(FramePacer, LeavesVsyncWhenSwapsComeBackBeforeTheRefreshFromSlowFrames)
{
    auto now = Clock::time_point {} + 1s;
    auto period = std::chrono::duration_cast<Clock::duration>(FramePacer::Seconds(1.0 / 60));
    FramePacer pacer(true, now);
    for (std::size_t i = 0; i < FramePacer::ProbeFrames; ++i) {
        now += period;
        pacer.frameDone(now);
    }
    ASSERT_EQ(pacer.mode(), Mode::Vsync);
    // Frames of 14 ms, and no swap that waits: drawn unpaced at 71 a second unless the timer takes over.
    for (int i = 0; i < 3; ++i) {
        now += 14ms;
        pacer.frameDone(now);
    }
    EXPECT_EQ(pacer.mode(), Mode::Timer);
    now += 14ms;
    EXPECT_GT(pacer.frameDone(now), now);
}

TEST(FramePacer, UndrawnFramesSleepToTheNextDeadlineAndLeaveVsyncInPlace)
{
    auto now = Clock::time_point {} + 1s;
    auto period = std::chrono::duration_cast<Clock::duration>(FramePacer::Seconds(1.0 / 60));
    FramePacer pacer(true, now);
    for (std::size_t i = 0; i < FramePacer::ProbeFrames; ++i) {
        now += period;
        pacer.frameDone(now);
    }
    ASSERT_EQ(pacer.mode(), Mode::Vsync);
    // Nothing is swapped, so nothing waits for the refresh: the timer paces these frames.
    for (int cycle = 0; cycle < 3; ++cycle) {
        auto wake = pacer.frameSkipped(now + 1ms);
        EXPECT_EQ(wake, now + period);
        wake = pacer.frameSkipped(wake + 1ms);
        EXPECT_EQ(wake, now + 2 * period);
        // The refresh after the wake comes sooner than a period, but a period has long passed since
        // the last swap.
        now = wake + 5ms;
        EXPECT_EQ(pacer.frameDone(now), now);
    }
    EXPECT_EQ(pacer.mode(), Mode::Vsync);
}
