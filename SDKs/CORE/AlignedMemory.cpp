// aligned_free: the release half of the vector library's aligned allocator.
#include "AlignedMemory.h"

#include <cstdlib>

void aligned_free(void* block)
{
    if (!block) {
        return;
    }
    std::free(static_cast<void**>(block)[-1]);
}
