// The counting wrappers around the C allocator and the counter that reads them.
#include "AllocationCounter.h"

#include <cstddef>

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
}

namespace {

thread_local bool gCounting = false;
thread_local int gAllocations = 0;

void count()
{
    if (gCounting)
        ++gAllocations;
}

}   // namespace

AllocationCounter::AllocationCounter()
{
    gAllocations = 0;
    gCounting = true;
}

AllocationCounter::~AllocationCounter()
{
    gCounting = false;
}

int AllocationCounter::allocations() const
{
    return gAllocations;
}

// Exported, so that calls from shared libraries such as FFTW reach them too (the build hides symbols by
// default).
#define TARSIS_INTERPOSE __attribute__((visibility("default")))

extern "C" {

TARSIS_INTERPOSE void* malloc(std::size_t size)
{
    count();
    return __libc_malloc(size);
}

TARSIS_INTERPOSE void* calloc(std::size_t count_, std::size_t size)
{
    count();
    return __libc_calloc(count_, size);
}

TARSIS_INTERPOSE void* realloc(void* block, std::size_t size)
{
    count();
    return __libc_realloc(block, size);
}

TARSIS_INTERPOSE void* memalign(std::size_t alignment, std::size_t size)
{
    count();
    return __libc_memalign(alignment, size);
}

TARSIS_INTERPOSE void* aligned_alloc(std::size_t alignment, std::size_t size)
{
    count();
    return __libc_memalign(alignment, size);
}

TARSIS_INTERPOSE int posix_memalign(void** block, std::size_t alignment, std::size_t size)
{
    count();
    *block = __libc_memalign(alignment, size);
    return *block != nullptr ? 0 : 12;
}

}   // extern "C"
