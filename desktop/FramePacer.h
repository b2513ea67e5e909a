#pragma once

#include <chrono>
#include <cstddef>
#include <vector>

namespace kz2::desktop {

// Paces frames at 60 a second on any display. Where the swap waits for a 60 Hz display's refresh
// (vsync), that is the clock; elsewhere (no vsync, a faster display, an offscreen driver) the loop
// sleeps to a 1/60 s deadline. The first few swaps decide which.
class FramePacer {
public:
    using Clock = std::chrono::steady_clock;
    using Seconds = std::chrono::duration<double>;

    static constexpr double FramesPerSecond = 60.0;
    static constexpr std::size_t ProbeFrames = 20;

    enum class Mode : unsigned char { Probing, Vsync, Timer };

    // `vsyncAccepted`: the driver took a swap interval of 1.
    explicit FramePacer(bool vsyncAccepted, Clock::time_point start);

    // After the swap of a frame: the moment to sleep until before the next frame begins.
    Clock::time_point frameDone(Clock::time_point swapEnd);
    // After a frame that drew nothing and was not swapped: the moment to sleep until.
    Clock::time_point frameSkipped(Clock::time_point now);
    // After a pause in the loop (minimised, a blocking load): start counting afresh.
    void restart(Clock::time_point now);

    Mode mode() const { return _mode; }

private:
    Mode _mode;
    Clock::time_point _deadline;
    Clock::time_point _lastSwapEnd;
    std::vector<double> _swapIntervals;
    int _shortSwaps = 0;
};

// Decides from the intervals between swap ends while vsync was asked for: vsync when the median is
// a 60 Hz refresh and few swaps came back sooner than one, the timer otherwise.
FramePacer::Mode decidePacing(std::vector<double> swapIntervals);

// The frame time to report: wall time since the last frame began.
double measuredSeconds(FramePacer::Clock::time_point previous, FramePacer::Clock::time_point now);

} // namespace kz2::desktop
