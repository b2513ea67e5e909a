#include "Base/Report.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <set>
#include <string>
#include <utility>

namespace eng {
namespace {

std::mutex sinkMutex;
ReportSink sink;
std::atomic<std::size_t> count {0};
std::mutex reportedMutex;

// Never destroyed: a worker thread may still report while the process exits.
std::set<std::string, std::less<>>& reported()
{
    static auto* texts = new std::set<std::string, std::less<>>();
    return *texts;
}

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

void reportOnce(std::string_view text)
{
    {
        std::lock_guard lock(reportedMutex);
        if (!reported().emplace(text).second) {
            return;
        }
    }
    report(text);
}

ReportSink setReportSink(ReportSink replacement)
{
    {
        // A new sink has heard none of the texts reported once, so it hears each of them again.
        std::lock_guard lock(reportedMutex);
        reported().clear();
    }
    std::lock_guard lock(sinkMutex);
    return std::exchange(sink, std::move(replacement));
}

} // namespace eng
