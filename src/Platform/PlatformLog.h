#pragma once

#include <string>
#include <string_view>

namespace kz2 {

// The game's few log lines (the start hook's, under the tag "main") go to standard error, one line
// each, with their priority and tag in front. Debug lines of the game itself go through
// `native_log`, which writes nothing in this build.
enum class LogPriority { Debug, Info, Warn, Error };

void platformLog(LogPriority priority, std::string_view tag, std::string_view text);
[[gnu::format(printf, 3, 4)]] void platformLogf(
    LogPriority priority, std::string_view tag, const char* format, ...);

// The line as it is written, without its line feed: "D/main: text".
std::string formatLogLine(LogPriority priority, std::string_view tag, std::string_view text);

} // namespace kz2
