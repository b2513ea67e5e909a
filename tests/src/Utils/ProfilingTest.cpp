/*
 * Checks the profiling marks by capturing what they print, and the 16-byte allocation helper by
 * writing over each whole block it returns.
 */
#include "Utils/Profiling.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <regex>
#include <string>
#include <thread>

namespace kz2 {
namespace {

TEST(ProfilingTest, AMarkPrintsItsNameAndTheMillisecondsBetweenItsEnds)
{
    // Counting from here keeps the test independent of marks that are already open.
    const int before = profiling::openMarks();
    testing::internal::CaptureStdout();
    PROFILE_START("generate");
    EXPECT_EQ(profiling::openMarks(), before + 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    PROFILE_END();
    // Pushes buffered output out before the capture is read.
    std::fflush(stdout);
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(profiling::openMarks(), before);

    std::smatch found;
    ASSERT_TRUE(std::regex_match(printed, found, std::regex("PROFILE - generate: (\\d+)\n"))) << printed;
    // Only a lower bound holds, as a sleep may last longer than asked.
    EXPECT_GE(std::stol(found[1]), 30);
}

TEST(ProfilingTest, AlignedBlocksLieOnSixteenBytesInsideTheirAllocation)
{
    for (std::size_t size : {1u, 15u, 16u, 17u, 1000u}) {
        void* raw = nullptr;
        void* aligned = memalign_16(&raw, size);
        ASSERT_NE(aligned, nullptr);
        const auto start = reinterpret_cast<std::uintptr_t>(raw);
        const auto at = reinterpret_cast<std::uintptr_t>(aligned);
        EXPECT_EQ(at % 16, 0u);
        EXPECT_GE(at, start);
        // Reaching the next multiple of 16 takes at most 15 bytes: an address ending in hex 1
        // moves up by 15.
        EXPECT_LE(at + size, start + size + 15) << "the block fits in the allocation";
        std::memset(aligned, 0xab, size); // the sanitizer catches a block that overruns
        // The raw pointer is the one to free; the aligned one may lie inside the block.
        std::free(raw);
    }
}

} // namespace
} // namespace kz2
