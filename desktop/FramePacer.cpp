#include "FramePacer.h"

#include <algorithm>
#include <cmath>

namespace kz2::desktop {
namespace {

constexpr double FramePeriod = 1.0 / FramePacer::FramesPerSecond; // seconds
constexpr double RefreshTolerance = 0.1; // fraction of a period that a 60 Hz display may differ by
// Fraction of a period: a swap that came back sooner did not wait, even if its frame took nearly a
// period to draw.
constexpr double ShortSwap = 1 - RefreshTolerance;
constexpr int ShortSwapsToGiveUp = 3; // in a row, before vsync is taken to be gone
constexpr double MaxLag = 3 * FramePeriod; // seconds behind the deadline after which pacing restarts

FramePacer::Clock::duration period()
{
    return std::chrono::duration_cast<FramePacer::Clock::duration>(FramePacer::Seconds(FramePeriod));
}

} // namespace

FramePacer::Mode decidePacing(std::vector<double> swapIntervals)
{
    if (swapIntervals.empty()) {
        return FramePacer::Mode::Timer;
    }
    std::sort(swapIntervals.begin(), swapIntervals.end());
    double median = swapIntervals[swapIntervals.size() / 2];
    double lowerQuartile = swapIntervals[swapIntervals.size() / 4];
    // A swap that waits for the refresh never comes back much sooner than a period after the last
    // one; frames that merely take about a period to draw (a busy software renderer) often do.
    bool refreshPaced = std::abs(median - FramePeriod) <= RefreshTolerance * FramePeriod
        && lowerQuartile >= (1 - RefreshTolerance) * FramePeriod;
    return refreshPaced ? FramePacer::Mode::Vsync : FramePacer::Mode::Timer;
}

double measuredSeconds(FramePacer::Clock::time_point previous, FramePacer::Clock::time_point now)
{
    return std::max(0.0, FramePacer::Seconds(now - previous).count());
}

FramePacer::FramePacer(bool vsyncAccepted, Clock::time_point start)
    : _mode(vsyncAccepted ? Mode::Probing : Mode::Timer)
    , _deadline(start)
    , _lastSwapEnd(start)
{
}

FramePacer::Clock::time_point FramePacer::frameDone(Clock::time_point swapEnd)
{
    double interval = Seconds(swapEnd - _lastSwapEnd).count();
    _lastSwapEnd = swapEnd;
    if (_mode == Mode::Probing) {
        // No sleeping while probing, or the sleep itself would look like a 60 Hz refresh.
        _swapIntervals.push_back(interval);
        if (_swapIntervals.size() >= ProbeFrames) {
            _mode = decidePacing(std::move(_swapIntervals));
            _swapIntervals.clear();
        }
        _deadline = swapEnd;
        return swapEnd;
    }
    if (_mode == Mode::Vsync) {
        // The swap has already waited for the refresh, unless the display or driver changed.
        _shortSwaps = interval < ShortSwap * FramePeriod ? _shortSwaps + 1 : 0;
        if (_shortSwaps < ShortSwapsToGiveUp) {
            _deadline = swapEnd;
            return swapEnd;
        }
        _mode = Mode::Timer;
    }
    _deadline += period();
    if (Seconds(swapEnd - _deadline).count() > MaxLag) {
        // Far behind (a slow machine, a debugger): do not rush to catch up.
        _deadline = swapEnd;
    }
    return std::max(_deadline, swapEnd);
}

FramePacer::Clock::time_point FramePacer::frameSkipped(Clock::time_point now)
{
    // No swap waited for the display, so the timer paces this frame whatever the mode; the next
    // swap is measured from the last one, so its long interval is never taken for a refresh.
    _deadline += period();
    if (Seconds(now - _deadline).count() > MaxLag) {
        _deadline = now;
    }
    return std::max(_deadline, now);
}

void FramePacer::restart(Clock::time_point now)
{
    _deadline = now;
    _lastSwapEnd = now;
}

} // namespace kz2::desktop
