#include "Platform/PlatformLog.h"

#include <array>
#include <cstdarg>
#include <cstdio>

namespace kz2 {
namespace {

constexpr std::size_t LineBytes = 1024; // longer lines are cut, as the phone's log cuts them
constexpr std::array PriorityLetters {'D', 'I', 'W', 'E'};

} // namespace

std::string formatLogLine(LogPriority priority, std::string_view tag, std::string_view text)
{
    std::string line;
    line += PriorityLetters[static_cast<std::size_t>(priority)];
    line += '/';
    line += tag;
    line += ": ";
    line += text;
    return line;
}

void platformLog(LogPriority priority, std::string_view tag, std::string_view text)
{
    std::string line = formatLogLine(priority, tag, text);
    line += '\n';
    // One write a line, so lines from several threads do not interleave.
    std::fwrite(line.data(), 1, line.size(), stderr);
}

void platformLogf(LogPriority priority, std::string_view tag, const char* format, ...)
{
    if (!format) {
        return;
    }
    std::array<char, LineBytes> buffer {};
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(buffer.data(), buffer.size(), format, arguments);
    va_end(arguments);
    platformLog(priority, tag, buffer.data());
}

} // namespace kz2
