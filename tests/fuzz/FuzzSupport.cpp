/*
 * Silences reports, aborts the run when a check fails and splits an input into its mode byte and
 * text.
 */
#include "FuzzSupport.h"

#include "Base/Report.h"

#include <cstdio>
#include <cstdlib>

namespace kz2::fuzz {

void quietReports()
{
    // A static local is initialised once, so later inputs do not set the sink again.
    static const bool installed = [] {
        eng::setReportSink([](std::string_view) {});
        return true;
    }();
    (void)installed;
}

void require(bool holds, const char* what)
{
    if (!holds) {
        std::fprintf(stderr, "reader fault: %s\n", what);
        std::abort();
    }
}

Split splitMode(const std::uint8_t* data, std::size_t size)
{
    // With no byte to read, the mode stays 0 and the text empty.
    if (size == 0) {
        return {};
    }
    return {data[0], asText(data + 1, size - 1)};
}

} // namespace kz2::fuzz
