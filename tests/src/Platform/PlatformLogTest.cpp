/*
 * Captures standard error around three calls and checks that a message becomes one line of
 * priority letter, tag and text, while a null format writes nothing.
 */
#include "Platform/PlatformLog.h"

#include <gtest/gtest.h>

#include <string>

namespace kz2 {
namespace {

TEST(PlatformLogTest, EachCallIsOneTaggedLineOnStandardErrorAndLongLinesAreCut)
{
    testing::internal::CaptureStderr();
    platformLogf(LogPriority::Debug, "main", "started with %d packages", 3);
    platformLogf(LogPriority::Error, "loader", nullptr);
    platformLogf(LogPriority::Error, "loader", "%s", std::string(5000, 'x').c_str());
    const std::string written = testing::internal::GetCapturedStderr();
    const std::string first = "D/main: started with 3 packages\n";
    ASSERT_EQ(written.substr(0, first.size()), first);
    // The long line must follow directly, which shows that the null format left no output between.
    const std::string second = written.substr(first.size());
    EXPECT_EQ(second.rfind("E/loader: xxx", 0), 0u);
    EXPECT_EQ(second.back(), '\n');
    EXPECT_EQ(second.find('\n'), second.size() - 1) << "one line";
    EXPECT_LT(second.size(), 1100u);
}

} // namespace
} // namespace kz2
