/*
 * Times one stretch of code through a single shared mark, and hands out memory aligned to 16
 * bytes.
 */
#include "Utils/Profiling.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace kz2::profiling {
namespace {

struct Mark {
    std::string name;
    std::chrono::steady_clock::time_point started;
    int open = 0;
};

Mark& mark()
{
    static Mark only;
    return only;
}

} // namespace

void start(const char* name)
{
    Mark& current = mark();
    current.name = name != nullptr ? name : "";
    ++current.open;
    // The clock is read last here and first in end, so the bookkeeping stays out of the measured
    // time.
    current.started = std::chrono::steady_clock::now();
}

void end()
{
    Mark& current = mark();
    const auto elapsed = std::chrono::steady_clock::now() - current.started;
    --current.open;
    const long millis
        = static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
    std::printf("PROFILE - %s: %ld\n", current.name.c_str(), millis);
}

int openMarks()
{
    return mark().open;
}

} // namespace kz2::profiling

namespace kz2 {

void* memalign_16(void** raw, std::size_t n)
{
    constexpr std::uintptr_t Alignment = 16;
    void* block = std::malloc(n + Alignment - 1);
    *raw = block;
    if (block == nullptr) {
        return nullptr;
    }
    const auto address = reinterpret_cast<std::uintptr_t>(block);
    // Rounds up to a multiple of 16: a block at 4105 gives (4105 + 15) & ~15 = 4112. At most 15
    // bytes are skipped, which the larger allocation covers.
    return reinterpret_cast<void*>((address + Alignment - 1) & ~(Alignment - 1));
}

} // namespace kz2
