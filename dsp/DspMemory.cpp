// Aligned float buffers and plain byte blocks on top of the vector library's allocator.
#include "DspMemory.h"

#include "ipp.h"

#include <climits>

namespace DSP {
namespace MEMORY {

namespace {

// The vector library counts in 32-bit ints; larger requests are refused rather than truncated.
bool fitsVectorCount(long n)
{
    return n > 0 && n <= INT_MAX;
}

}   // namespace

float* getEmptyBufferFloat(long n)
{
    if (!fitsVectorCount(n))
        return nullptr;
    float* buffer = ippsMalloc_32f(static_cast<int>(n));
    if (buffer != nullptr)
        ippsZero_32f(buffer, static_cast<int>(n));
    return buffer;
}

float* getEmptyBufferFloat(float*& p, long n)
{
    float* replacement = getEmptyBufferFloat(n);
    float* old = p;
    p = replacement;
    if (old != nullptr)
        ippsFree(old);
    return replacement;
}

void freeBuffer(float* p)
{
    if (p != nullptr)
        ippsFree(p);
}

void clearBuffer(float* p, long n)
{
    // Counts beyond the 32-bit range are cleared in pieces so no part of the buffer is skipped.
    while (p != nullptr && n > 0) {
        const int piece = n > INT_MAX ? INT_MAX : static_cast<int>(n);
        ippsZero_32f(p, piece);
        p += piece;
        n -= piece;
    }
}

void* resizeDSPMemory(void* p, long size)
{
    if (p != nullptr)
        ippsFree(p);
    if (!fitsVectorCount(size))
        return nullptr;
    return ippsMalloc_8u(static_cast<int>(size));
}

void freeDSPMemory(void* p)
{
    if (p != nullptr)
        ippsFree(p);
}

}   // namespace MEMORY
}   // namespace DSP
