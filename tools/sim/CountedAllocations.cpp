/*
 * Replaces the global operator new and delete with versions over malloc and free that count each
 * request for memory in one atomic counter. The throwing forms share a helper, while the no-throw
 * ones count for themselves and return null on failure. Readers take the counter before and after
 * a stretch of code and compare.
 */
#include "CountedAllocations.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Constant-initialized, so it is ready for allocations made while other globals are still being
// constructed.
std::atomic<std::uint64_t> allocationCount {0};

void* allocate(std::size_t size)
{
    // Relaxed order is enough: the total must be exact, but it orders no other memory between
    // threads.
    allocationCount.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like a failure here, while operator new must
    // give a distinct pointer even for size zero.
    if (void* memory = std::malloc(size == 0 ? 1 : size)) {
        return memory;
    }
    throw std::bad_alloc();
}

} // namespace

namespace kz2 {

std::uint64_t countedAllocations()
{
    return allocationCount.load(std::memory_order_relaxed);
}

} // namespace kz2

void* operator new(std::size_t size)
{
    return allocate(size);
}

void* operator new[](std::size_t size)
{
    return allocate(size);
}

// The no-throw forms are replaced as well, so that every block that our delete frees came from our
// new (sanitizers check that the two match).
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    allocationCount.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size == 0 ? 1 : size);
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    allocationCount.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size == 0 ? 1 : size);
}

void operator delete(void* memory, const std::nothrow_t&) noexcept
{
    std::free(memory);
}

void operator delete[](void* memory, const std::nothrow_t&) noexcept
{
    std::free(memory);
}

void operator delete(void* memory) noexcept
{
    std::free(memory);
}

void operator delete[](void* memory) noexcept
{
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}

void operator delete[](void* memory, std::size_t) noexcept
{
    std::free(memory);
}
