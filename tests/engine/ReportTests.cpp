#include "Base/Report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A text reported once is said once to each sink: a sink set later, as each test sets its own, has
// not heard it yet.
TEST(Report, EachSinkHearsATextReportedOnceExactlyOnce)
{
    std::vector<std::string> first, second;
    eng::ReportSink previous = eng::setReportSink([&](std::string_view text) { first.emplace_back(text); });
    eng::reportOnce("res/missing.png: no such image");
    eng::reportOnce("res/missing.png: no such image");
    eng::setReportSink([&](std::string_view text) { second.emplace_back(text); });
    eng::reportOnce("res/missing.png: no such image");
    eng::reportOnce("res/missing.png: no such image");
    eng::setReportSink(std::move(previous));
    EXPECT_EQ(first.size(), 1u);
    EXPECT_EQ(second, std::vector<std::string> {"res/missing.png: no such image"});
}

} // namespace
