#include "Base/Report.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <utility>

namespace eng {
namespace {

std::mutex sinkMutex;
ReportSink sink;
std::atomic<std::size_t> count {0};

} // namespace

void report(std::string_view text)
{
    ++count;
    std::lock_guard lock(sinkMutex);
    if (sink) {
        sink(text);
        return;
    }
    std::fprintf(stderr, "kz2: %.*s\n", static_cast<int>(text.size()), text.data());
}

ReportSink setReportSink(ReportSink replacement)
{
    std::lock_guard lock(sinkMutex);
    return std::exchange(sink, std::move(replacement));
}

} // namespace eng
