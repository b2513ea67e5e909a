#pragma once

#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>

namespace eng {

// The one way that the engine and the game report a missing asset or bad input. The game goes on
// with an empty result; tests install a sink and fail on any report.
void report(std::string_view text);

template<class... Args> void reportf(fmt::format_string<Args...> format, Args&&... args)
{
    report(fmt::format(format, std::forward<Args>(args)...));
}

using ReportSink = std::function<void(std::string_view)>;
// Replaces where reports go (standard error by default); returns the previous sink.
ReportSink setReportSink(ReportSink sink);

} // namespace eng
