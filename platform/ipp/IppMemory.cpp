// Aligned allocation, fills and copies of the vector library.
#include "ippcore.h"
#include "ipps.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

constexpr std::size_t kAlignment = 64;

// Over-allocates so that an aligned block with one pointer-sized word in front of it fits, and keeps
// the raw address in that word.
void* alignedAllocate(std::size_t bytes)
{
    void* raw = std::malloc(bytes + kAlignment + sizeof(void*));
    if (raw == nullptr)
        return nullptr;
    const std::uintptr_t first = reinterpret_cast<std::uintptr_t>(raw) + sizeof(void*);
    const std::uintptr_t aligned = (first + kAlignment - 1) & ~static_cast<std::uintptr_t>(kAlignment - 1);
    void** block = reinterpret_cast<void**>(aligned);
    block[-1] = raw;
    return block;
}

template <typename T> IppStatus fill(T value, T* destination, int len)
{
    if (destination == nullptr)
        return ippStsNullPtrErr;
    if (len <= 0)
        return ippStsSizeErr;
    for (int i = 0; i < len; ++i)
        destination[i] = value;
    return ippStsNoErr;
}

template <typename T> IppStatus copy(const T* source, T* destination, int len)
{
    if (source == nullptr || destination == nullptr)
        return ippStsNullPtrErr;
    if (len <= 0)
        return ippStsSizeErr;
    // memmove keeps an overlapping (or identical) source valid; for disjoint buffers it is a copy.
    std::memmove(destination, source, static_cast<std::size_t>(len) * sizeof(T));
    return ippStsNoErr;
}

}   // namespace

extern "C" {

Ipp8u* ippsMalloc_8u(int len)
{
    if (len <= 0)
        return nullptr;
    return static_cast<Ipp8u*>(alignedAllocate(static_cast<std::size_t>(len)));
}

Ipp32f* ippsMalloc_32f(int len)
{
    if (len <= 0)
        return nullptr;
    return static_cast<Ipp32f*>(alignedAllocate(static_cast<std::size_t>(len) * sizeof(Ipp32f)));
}

void ippsFree(void* ptr)
{
    if (ptr == nullptr)
        return;
    std::free(static_cast<void**>(ptr)[-1]);
}

void ippFree(void* ptr)
{
    ippsFree(ptr);
}

IppStatus ippsZero_8u(Ipp8u* pDst, int len)
{
    return fill<Ipp8u>(0, pDst, len);
}

IppStatus ippsZero_32f(Ipp32f* pDst, int len)
{
    return fill<Ipp32f>(0.0f, pDst, len);
}

IppStatus ippsSet_32f(Ipp32f val, Ipp32f* pDst, int len)
{
    return fill(val, pDst, len);
}

IppStatus ippsSet_32fc(Ipp32fc val, Ipp32fc* pDst, int len)
{
    return fill(val, pDst, len);
}

IppStatus ippsCopy_32f(const Ipp32f* pSrc, Ipp32f* pDst, int len)
{
    return copy(pSrc, pDst, len);
}

IppStatus ippsCopy_32fc(const Ipp32fc* pSrc, Ipp32fc* pDst, int len)
{
    return copy(pSrc, pDst, len);
}

IppStatus ippsMove_32f(const Ipp32f* pSrc, Ipp32f* pDst, int len)
{
    return copy(pSrc, pDst, len);
}

}   // extern "C"
