/*
 * Writes a line of timings for each finished frame. frameBegins stores the wall and processor
 * clocks and frameDone writes the differences, so they must be called in pairs and on one thread,
 * the processor clock being that thread's own.
 */
#include "FrameLog.h"

#include <fmt/format.h>

#include <cstdlib>
#include <ctime>

namespace kz2::desktop {
namespace {

constexpr double MicrosecondsPerSecond = 1e6;

double threadProcessorSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

long long microseconds(FramePacer::Clock::duration span)
{
    // Fractions are cut off, so a 60th of a second is written as 16666.
    return static_cast<long long>(FramePacer::Seconds(span).count() * MicrosecondsPerSecond);
}

const char* modeName(FramePacer::Mode mode)
{
    switch (mode) {
    case FramePacer::Mode::Probing:
        return "probing";
    case FramePacer::Mode::Vsync:
        return "vsync";
    case FramePacer::Mode::Timer:
        break;
    }
    return "timer";
}

} // namespace

std::unique_ptr<FrameLog> FrameLog::fromEnvironment()
{
    const char* path = std::getenv(Variable);
    if (path == nullptr || *path == '\0') {
        return nullptr;
    }
    // Opening for writing empties a log left by an earlier run.
    std::FILE* file = std::fopen(path, "w");
    if (file == nullptr) {
        return nullptr;
    }
    std::fputs("# start_us interval_us work_us work_cpu_us pacing drawn\n", file);
    return std::unique_ptr<FrameLog>(new FrameLog(file));
}

FrameLog::FrameLog(std::FILE* file)
    : _file(file)
    , _opened(FramePacer::Clock::now())
{
}

void FrameLog::frameBegins(FramePacer::Clock::time_point now)
{
    // The first frame has no predecessor and gets an interval of 0.
    _previous = _first ? now : _began;
    _first = false;
    _began = now;
    _cpuAtBegin = threadProcessorSeconds();
}

void FrameLog::frameDone(FramePacer::Clock::time_point now, FramePacer::Mode mode, bool drawn)
{
    // Processor time well below the wall time means the thread was waiting, as in a swap held for
    // the refresh.
    double cpu = threadProcessorSeconds() - _cpuAtBegin;
    std::fputs(fmt::format("{} {} {} {} {} {}\n", microseconds(_began - _opened),
                   microseconds(_began - _previous), microseconds(now - _began),
                   static_cast<long long>(cpu * MicrosecondsPerSecond), modeName(mode), drawn ? 1 : 0)
                   .c_str(),
        _file.get());
    // Read while the game runs, and kept whole if it is killed.
    std::fflush(_file.get());
}

} // namespace kz2::desktop
