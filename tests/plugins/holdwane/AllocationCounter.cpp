// The program's operator new and delete, with a counter and an injectable failure.
#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// These three atomics are the only link between the guard classes below and the operators. They
// are constant-initialised, so allocations made before main already find them valid, with counting
// and failing both off.
std::atomic<bool> gCounting{false};
std::atomic<int> gAllocations{0};
// Zero means that no request is made to fail.
std::atomic<size_t> gFailAbove{0};

// Every form of operator new ends here. A request is counted before the limit is tested, so one
// that is made to fail still counts.
void* allocate(std::size_t size)
{
    if (gCounting.load(std::memory_order_relaxed)) {
        gAllocations.fetch_add(1, std::memory_order_relaxed);
    }
    // Read once, so both comparisons see the same limit. The limit itself still passes: with 1000,
    // a request of 1000 bytes succeeds and 1001 throws.
    const size_t limit = gFailAbove.load(std::memory_order_relaxed);
    if (limit > 0 && size > limit) {
        throw std::bad_alloc();
    }
    // malloc(0) may return null, but operator new must return a usable pointer even for size zero.
    if (void* memory = std::malloc(size ? size : 1)) {
        return memory;
    }
    throw std::bad_alloc();
}

}   // namespace

// Replaced for the whole program; malloc and free pair up, which g++ cannot see through.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

void* operator new(std::size_t size)
{
    return allocate(size);
}

void* operator new[](std::size_t size)
{
    return allocate(size);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    // The function is noexcept, so an exception leaving it would end the program; the nothrow form
    // reports failure as null.
    try {
        return allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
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

namespace HoldwaneTest {

CAllocationCounter::CAllocationCounter()
{
    // Zeroed before counting starts, so the count begins with this object. The state is global:
    // keep one counter alive at a time.
    gAllocations = 0;
    gCounting = true;
}

CAllocationCounter::~CAllocationCounter()
{
    gCounting = false;
}

int CAllocationCounter::count() const
{
    return gAllocations.load();
}

CLargeAllocationFailure::CLargeAllocationFailure(size_t bytes)
{
    // A limit of 0 leaves failing switched off.
    gFailAbove = bytes;
}

CLargeAllocationFailure::~CLargeAllocationFailure()
{
    gFailAbove = 0;
}

}   // namespace HoldwaneTest
