#include "HeapBytes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <new>

namespace kz2::test {
namespace {

constexpr std::size_t SmallBlock = 48; // bytes: a size that each thread keeps a few of once freed
constexpr std::size_t LargeBlock = 4 * 1024 * 1024; // bytes: mapped on its own by the C library
constexpr std::size_t Alignment = 64; // bytes

struct Allocation {
    const char* name;
    std::size_t size;
    std::function<void*()> make;
    std::function<void(void*)> release;
};

void releaseBlock(void* block)
{
    std::free(block);
}

// Whichever way a block is made and wherever the C library keeps it once freed, it is counted while
// it lives and no longer after.
TEST(HeapBytes, CountEachBlockWhileItLives)
{
    const Allocation allocations[] = {
        {"small", SmallBlock, [] { return std::malloc(SmallBlock); }, releaseBlock},
        {"large", LargeBlock, [] { return std::malloc(LargeBlock); }, releaseBlock},
        {"zeroed", LargeBlock, [] { return std::calloc(1, LargeBlock); }, releaseBlock},
        {"grown", LargeBlock, [] { return std::realloc(std::malloc(SmallBlock), LargeBlock); }, releaseBlock},
        {"aligned", SmallBlock, [] { return ::operator new (SmallBlock, std::align_val_t {Alignment}); },
            [](void* block) { ::operator delete (block, std::align_val_t {Alignment}); }},
    };
    for (const Allocation& allocation : allocations) {
        SCOPED_TRACE(allocation.name);
        const std::int64_t before = heapBytesInUse();
        void* block = allocation.make();
        ASSERT_NE(block, nullptr);
        EXPECT_GE(heapBytesInUse() - before, static_cast<std::int64_t>(allocation.size));
        allocation.release(block);
        EXPECT_EQ(heapBytesInUse(), before);
    }
}

} // namespace
} // namespace kz2::test
