#include "HeapBytes.h"

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)

// The sanitizer's own count of the bytes that the program holds; its header is not always installed.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();

std::int64_t kz2::test::heapBytesInUse()
{
    return static_cast<std::int64_t>(__sanitizer_get_current_allocated_bytes());
}

#else

// The C library's own figures count as in use the freed blocks that every thread keeps for its next
// allocations of the same size (over ten kilobytes after a few hundred world switches, varying from
// run to run), and they leave out large blocks that are mapped on their own. So this program
// replaces the allocation functions with ones that count the usable bytes of each live block and
// leave the work to the C library's own.
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <malloc.h>

// The C library's own allocation functions, under the names that it exports for replacements.
// NOLINTBEGIN(bugprone-reserved-identifier)
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void* __libc_valloc(std::size_t size);
void* __libc_pvalloc(std::size_t size);
void __libc_free(void* block);
}
// NOLINTEND(bugprone-reserved-identifier)

namespace {

std::atomic<std::int64_t> liveBytes {0};

std::int64_t usable(void* block)
{
    return block != nullptr ? static_cast<std::int64_t>(malloc_usable_size(block)) : 0;
}

void* counted(void* block)
{
    liveBytes.fetch_add(usable(block), std::memory_order_relaxed);
    return block;
}

bool isPowerOfTwo(std::size_t value)
{
    return value != 0 && (value & (value - 1)) == 0;
}

} // namespace

extern "C" {

void* malloc(std::size_t size) noexcept
{
    return counted(__libc_malloc(size));
}

void* calloc(std::size_t count, std::size_t size) noexcept
{
    return counted(__libc_calloc(count, size));
}

void* realloc(void* block, std::size_t size) noexcept
{
    const std::int64_t before = usable(block);
    void* moved = __libc_realloc(block, size);
    // A failed reallocation leaves the block as it was; one to no bytes frees it.
    if (moved != nullptr || (block != nullptr && size == 0)) {
        liveBytes.fetch_add(usable(moved) - before, std::memory_order_relaxed);
    }
    return moved;
}

void* memalign(std::size_t alignment, std::size_t size) noexcept
{
    return counted(__libc_memalign(alignment, size));
}

void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept
{
    return counted(__libc_memalign(alignment, size));
}

int posix_memalign(void** block, std::size_t alignment, std::size_t size) noexcept
{
    if (!isPowerOfTwo(alignment) || alignment % sizeof(void*) != 0) {
        return EINVAL;
    }
    void* aligned = counted(__libc_memalign(alignment, size));
    if (aligned == nullptr) {
        return ENOMEM;
    }
    *block = aligned;
    return 0;
}

void* valloc(std::size_t size) noexcept
{
    return counted(__libc_valloc(size));
}

void* pvalloc(std::size_t size) noexcept
{
    return counted(__libc_pvalloc(size));
}

void free(void* block) noexcept
{
    liveBytes.fetch_sub(usable(block), std::memory_order_relaxed);
    __libc_free(block);
}

} // extern "C"

std::int64_t kz2::test::heapBytesInUse()
{
    return liveBytes.load(std::memory_order_relaxed);
}

#endif
