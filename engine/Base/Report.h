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

// The same, but a text already reported is not reported again: a missing asset is asked for each
// time something would draw or play it, and one report says all there is to say.
void reportOnce(std::string_view text);

template<class... Args> void reportfOnce(fmt::format_string<Args...> format, Args&&... args)
{
    reportOnce(fmt::format(format, std::forward<Args>(args)...));
}

using ReportSink = std::function<void(std::string_view)>;
// Replaces where reports go (standard error by default); returns the previous sink.
ReportSink setReportSink(ReportSink sink);

} // namespace eng
