// Element-wise arithmetic of the vector library, eight lanes at a time; the scalar tail does the
// same single operation, so every element gets the same result wherever it lies.
#include "IppSimd.h"
#include "ipps.h"

using namespace ippsimd;

namespace {

// Checks the pointers and the length, then runs the loop; on an error nothing is written.
template <typename Loop>
IppStatus checked(const void* a, const void* b, const void* destination, int len, Loop loop)
{
    if (a == nullptr || b == nullptr || destination == nullptr)
        return ippStsNullPtrErr;
    if (len <= 0)
        return ippStsSizeErr;
    loop();
    return ippStsNoErr;
}

// destination[i] = operation(a[i], b[i]); each vector is read before it is written, so the
// destination may be one of the sources.
template <typename Operation>
IPP_SIMD_INLINE void binary(const float* a, const float* b, float* destination, int len, Operation operation)
{
    int i = 0;
    for (; i + kLanes <= len; i += kLanes)
        store(destination + i, operation(load(a + i), load(b + i)));
    for (; i < len; ++i)
        destination[i] = operation(a[i], b[i]);
}

IPP_SIMD_CLONES void addLoop(const float* a, const float* b, float* destination, int len)
{
    binary(a, b, destination, len, [](auto x, auto y) IPP_SIMD_LAMBDA { return x + y; });
}

IPP_SIMD_CLONES void subtractLoop(const float* a, const float* b, float* destination, int len)
{
    binary(a, b, destination, len, [](auto x, auto y) IPP_SIMD_LAMBDA { return x - y; });
}

IPP_SIMD_CLONES void multiplyLoop(const float* a, const float* b, float* destination, int len)
{
    binary(a, b, destination, len, [](auto x, auto y) IPP_SIMD_LAMBDA { return x * y; });
}

IPP_SIMD_CLONES void addConstantLoop(const float* source, float value, float* destination, int len)
{
    binary(source, source, destination, len, [value](auto x, auto) IPP_SIMD_LAMBDA { return x + value; });
}

IPP_SIMD_CLONES void multiplyConstantLoop(const float* source, float value, float* destination, int len)
{
    binary(source, source, destination, len, [value](auto x, auto) IPP_SIMD_LAMBDA { return x * value; });
}

// destination[i] += a[i] x b[i], the product rounded before it is added (no fused multiply-add), as
// a multiplication followed by an addition gives it.
IPP_SIMD_CLONES void addProductLoop(const float* a, const float* b, float* destination, int len)
{
    int i = 0;
    for (; i + kLanes <= len; i += kLanes)
        store(destination + i, load(destination + i) + load(a + i) * load(b + i));
    for (; i < len; ++i)
        destination[i] += a[i] * b[i];
}

}   // namespace

extern "C" {

IppStatus ippsAdd_32f(const Ipp32f* pSrc1, const Ipp32f* pSrc2, Ipp32f* pDst, int len)
{
    return checked(pSrc1, pSrc2, pDst, len, [=] { addLoop(pSrc1, pSrc2, pDst, len); });
}

IppStatus ippsAdd_32f_I(const Ipp32f* pSrc, Ipp32f* pSrcDst, int len)
{
    return checked(pSrc, pSrcDst, pSrcDst, len, [=] { addLoop(pSrcDst, pSrc, pSrcDst, len); });
}

IppStatus ippsAddProduct_32f(const Ipp32f* pSrc1, const Ipp32f* pSrc2, Ipp32f* pSrcDst, int len)
{
    return checked(pSrc1, pSrc2, pSrcDst, len, [=] { addProductLoop(pSrc1, pSrc2, pSrcDst, len); });
}

IppStatus ippsAddC_32f(const Ipp32f* pSrc, Ipp32f val, Ipp32f* pDst, int len)
{
    return checked(pSrc, pSrc, pDst, len, [=] { addConstantLoop(pSrc, val, pDst, len); });
}

IppStatus ippsSub_32f(const Ipp32f* pSrc1, const Ipp32f* pSrc2, Ipp32f* pDst, int len)
{
    return checked(pSrc1, pSrc2, pDst, len, [=] { subtractLoop(pSrc2, pSrc1, pDst, len); });
}

IppStatus ippsMul_32f(const Ipp32f* pSrc1, const Ipp32f* pSrc2, Ipp32f* pDst, int len)
{
    return checked(pSrc1, pSrc2, pDst, len, [=] { multiplyLoop(pSrc1, pSrc2, pDst, len); });
}

IppStatus ippsMulC_32f(const Ipp32f* pSrc, Ipp32f val, Ipp32f* pDst, int len)
{
    return checked(pSrc, pSrc, pDst, len, [=] { multiplyConstantLoop(pSrc, val, pDst, len); });
}

IppStatus ippsMulC_32f_I(Ipp32f val, Ipp32f* pSrcDst, int len)
{
    return checked(pSrcDst, pSrcDst, pSrcDst, len, [=] { multiplyConstantLoop(pSrcDst, val, pSrcDst, len); });
}

}   // extern "C"
