// The one replacement of the benchmark program's global operator new: it counts every allocation, so that
// a benchmark can tell how many one frame made.
#include "Support/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace
{
// Replaces the program's global operator new and delete so that each call to a new form adds one
// to a process-wide counter. The throwing forms go through CountedAllocateOrThrow and the nothrow
// forms call CountedAllocate directly, while the delete forms only free. The counter is never
// reset or lowered, so a caller reads GetHeapAllocationCount before and after a stretch of work
// and takes the difference.
std::atomic<int64> GHeapAllocations{0};

void* CountedAllocate(std::size_t Size, std::size_t Alignment)
{
    // Counted before the memory is requested, so a failed request counts too. Relaxed order is
    // enough because the counter guards no other data, and the atomic add loses no increment
    // between threads.
    GHeapAllocations.fetch_add(1, std::memory_order_relaxed);
    void* Memory = nullptr;
    // A successful operator new must return a non-null pointer even for size 0, but malloc(0) may
    // return null, which would be taken for a failure here.
    const std::size_t Bytes = Size ? Size : 1;
    if (Alignment <= alignof(std::max_align_t))
    {
        Memory = std::malloc(Bytes);
    }
    else if (posix_memalign(&Memory, Alignment, Bytes) != 0)
    {
        // After a failure the pointer's value can't be relied on; null is what the throwing path
        // tests for and what the nothrow forms must return.
        Memory = nullptr;
    }
    return Memory;
}

void* CountedAllocateOrThrow(std::size_t Size, std::size_t Alignment)
{
    if (void* Memory = CountedAllocate(Size, Alignment))
    {
        return Memory;
    }
    throw std::bad_alloc();
}
} // namespace

void* operator new(std::size_t Size)
{
    return CountedAllocateOrThrow(Size, alignof(std::max_align_t));
}
void* operator new[](std::size_t Size)
{
    return CountedAllocateOrThrow(Size, alignof(std::max_align_t));
}
void* operator new(std::size_t Size, std::align_val_t Alignment)
{
    return CountedAllocateOrThrow(Size, static_cast<std::size_t>(Alignment));
}
void* operator new[](std::size_t Size, std::align_val_t Alignment)
{
    return CountedAllocateOrThrow(Size, static_cast<std::size_t>(Alignment));
}
void* operator new(std::size_t Size, const std::nothrow_t&) noexcept
{
    return CountedAllocate(Size, alignof(std::max_align_t));
}
void* operator new[](std::size_t Size, const std::nothrow_t&) noexcept
{
    return CountedAllocate(Size, alignof(std::max_align_t));
}
// Memory from malloc and from posix_memalign both go back through free, so each delete form can
// ignore its size and alignment; free accepts null.
void operator delete(void* Memory) noexcept
{
    std::free(Memory);
}
void operator delete[](void* Memory) noexcept
{
    std::free(Memory);
}
void operator delete(void* Memory, std::size_t) noexcept
{
    std::free(Memory);
}
void operator delete[](void* Memory, std::size_t) noexcept
{
    std::free(Memory);
}
void operator delete(void* Memory, std::align_val_t) noexcept
{
    std::free(Memory);
}
void operator delete[](void* Memory, std::align_val_t) noexcept
{
    std::free(Memory);
}
void operator delete(void* Memory, std::size_t, std::align_val_t) noexcept
{
    std::free(Memory);
}
void operator delete[](void* Memory, std::size_t, std::align_val_t) noexcept
{
    std::free(Memory);
}
void operator delete(void* Memory, const std::nothrow_t&) noexcept
{
    std::free(Memory);
}
void operator delete[](void* Memory, const std::nothrow_t&) noexcept
{
    std::free(Memory);
}

int64 GetHeapAllocationCount()
{
    return GHeapAllocations.load(std::memory_order_relaxed);
}
