#pragma once

#include "SimReport.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kz2::sim {

// What one stepped frame cost and where the game stood after it.
struct FrameCost {
    std::chrono::nanoseconds logic {}; // the director's step
    std::chrono::nanoseconds logicCpu {}; // the main thread's processor time in it
    std::chrono::nanoseconds loads {}; // the wait for the loaders before it
    std::chrono::nanoseconds cpu {}; // processor time of all threads over both
    std::int64_t allocations = 0;
    std::optional<std::int64_t> drawCalls; // only when drawing
    bool inRun = false; // a run was being played when the frame began
    bool interactive = false; // the scene takes input
    bool runOver = false; // the last run has ended
    std::int32_t runs = 0; // runs started so far
    std::string_view world; // the world that the carousel shows or the run wears
};

// Gathers the frames' costs for the report: logic and allocations of every frame, draw calls while
// drawing, one line a simulated minute, and the work of the launch and of each play again. The
// clock is stepped, so the scripted animations take no time here: what is summed is work alone.
class FrameCosts {
public:
    static constexpr std::int64_t MinuteFrames = 3600;

    // The work of the launch itself, before the first frame.
    void launched(std::chrono::nanoseconds wall, std::chrono::nanoseconds cpu) { _launch = {wall, cpu}; }
    void add(const FrameCost& frame);
    void fill(SimReport& report) const;

private:
    struct Work {
        std::chrono::nanoseconds wall {};
        std::chrono::nanoseconds cpu {};

        Work& operator+=(const Work& other)
        {
            wall += other.wall;
            cpu += other.cpu;
            return *this;
        }
        Work operator+(const Work& other) const { return Work(*this) += other; }
        WorkMicros micros() const;
    };

    void closeMinute();
    void followPlayAgain(const FrameCost& frame, const Work& work);

    Work _launch;
    Tally _logicMicros;
    Tally _logicCpuMicros;
    Tally _allocations;
    std::optional<std::int64_t> _drawCallsMax;
    std::optional<std::int64_t> _runDrawCallsMax;
    std::int64_t _frames = 0;
    std::optional<Work> _startup; // until the first scene that takes input
    Work _startupSoFar;
    // The logic's processor time in this minute's frames in a run and in the others, in nanoseconds.
    std::vector<std::int64_t> _minuteRunLogic;
    std::vector<std::int64_t> _minuteOtherLogic;
    std::string _minuteWorld;
    std::vector<MinuteCost> _minutes;
    // A play again runs from the frame that leaves the ended run's menu to the new run's first input.
    bool _inEndedMenu = false;
    std::optional<std::int32_t> _againFromRuns;
    Work _againWork;
    std::vector<WorkMicros> _playAgain;
};

// The resident memory of the process now, in MiB.
double residentMiB();
// Processor time that all the process's threads have used so far, and that this thread has.
std::chrono::nanoseconds processCpuTime();
std::chrono::nanoseconds threadCpuTime();

} // namespace kz2::sim
