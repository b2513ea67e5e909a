/*
 * Turns a stream of per-frame costs into the totals of a report. Each added frame feeds the
 * overall tallies, then the startup sum until the first interactive frame, then the play-again
 * tracker, and last the buffers of the current minute. Every 3600 frames those buffers become one
 * line and are emptied. Filling the report only copies what has been gathered, so frames after the
 * last full minute appear in the tallies but in no minute line.
 */
#include "FrameCosts.h"

#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <fstream>
#include <numeric>

namespace kz2::sim {
namespace {

constexpr double BytesPerMiB = 1024.0 * 1024.0;
constexpr double NanosPerMicro = 1000.0;

std::int64_t micros(std::chrono::nanoseconds time)
{
    return std::chrono::duration_cast<std::chrono::microseconds>(time).count();
}

std::chrono::nanoseconds cpuTime(clockid_t clock)
{
    timespec now {};
    clock_gettime(clock, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

} // namespace

WorkMicros FrameCosts::Work::micros() const
{
    return {sim::micros(wall), sim::micros(cpu)};
}

double residentMiB()
{
    // The second field of the memory status is the resident set, in pages.
    std::ifstream status("/proc/self/statm");
    std::int64_t size = 0;
    std::int64_t resident = 0;
    status >> size >> resident;
    // For example, 25600 pages of 4096 bytes are 100 MiB. If the read fails, the result is 0.
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / BytesPerMiB;
}

std::chrono::nanoseconds processCpuTime()
{
    return cpuTime(CLOCK_PROCESS_CPUTIME_ID);
}

std::chrono::nanoseconds threadCpuTime()
{
    return cpuTime(CLOCK_THREAD_CPUTIME_ID);
}

void FrameCosts::add(const FrameCost& frame)
{
    // The wall time needs the two parts added, while the processor time already covers both.
    const Work work {frame.logic + frame.loads, frame.cpu};
    _logicMicros.add(micros(frame.logic));
    _logicCpuMicros.add(micros(frame.logicCpu));
    _allocations.add(frame.allocations);
    if (frame.drawCalls) {
        _drawCallsMax = std::max(_drawCallsMax.value_or(0), *frame.drawCalls);
        if (frame.inRun) {
            _runDrawCallsMax = std::max(_runDrawCallsMax.value_or(0), *frame.drawCalls);
        }
    }
    if (!_startup) {
        _startupSoFar += work;
        if (frame.interactive) {
            _startup = _launch + _startupSoFar;
        }
    }
    followPlayAgain(frame, work);
    (frame.inRun ? _minuteRunLogic : _minuteOtherLogic).push_back(frame.logicCpu.count());
    if (frame.inRun) {
        // Copies the view into a string of its own, as the minute closes after this frame's data
        // may be gone; the last run frame's world wins.
        _minuteWorld = frame.world;
    }
    if (++_frames % MinuteFrames == 0) {
        closeMinute();
    }
}

void FrameCosts::followPlayAgain(const FrameCost& frame, const Work& work)
{
    const bool inEndedMenu = frame.interactive && frame.runOver;
    if (_inEndedMenu && !inEndedMenu && !_againFromRuns) {
        // The baseline is the number of runs before the new one. With 3 runs ended, leaving the
        // menu gives 3 if the new run has not begun, or 4 - 1 = 3 if it began in this very frame.
        _againFromRuns = frame.runs - (frame.runOver ? 0 : 1);
        _againWork = {};
    }
    _inEndedMenu = inEndedMenu;
    if (!_againFromRuns) {
        return;
    }
    // Comes after the reset above, so the frame that leaves the menu is counted too.
    _againWork += work;
    if (frame.interactive && !frame.runOver && frame.runs > *_againFromRuns) {
        _playAgain.push_back(_againWork.micros());
        _againFromRuns.reset();
    }
}

void FrameCosts::closeMinute()
{
    const bool played = !_minuteRunLogic.empty();
    // A single run frame makes the minute a played one, and its other frames are then ignored. The
    // chosen list is not empty, since each frame went into one of the two.
    std::vector<std::int64_t>& logic = played ? _minuteRunLogic : _minuteOtherLogic;
    const double sum = static_cast<double>(std::accumulate(logic.begin(), logic.end(), std::int64_t {0}));
    const double mean = sum / NanosPerMicro / static_cast<double>(logic.size());
    const double median = static_cast<double>(percentiles(logic).p50) / NanosPerMicro;
    _minutes.push_back({median, mean, played, residentMiB(), played ? _minuteWorld : std::string()});
    _minuteRunLogic.clear();
    _minuteOtherLogic.clear();
}

void FrameCosts::fill(SimReport& report) const
{
    report.logicMicros = _logicMicros.percentiles();
    report.logicCpuMicros = _logicCpuMicros.percentiles();
    report.allocations = _allocations.percentiles();
    report.drawCallsMax = _drawCallsMax;
    report.runDrawCallsMax = _runDrawCallsMax;
    if (_startup) {
        report.startup = _startup->micros();
    }
    report.playAgain = _playAgain;
    report.minutes = _minutes;
}

} // namespace kz2::sim
