// Element-wise arithmetic of the vector library, eight lanes at a time; the scalar tail does the
// same single operation, so every element gets the same result wherever it lies.
#include "IppSimd.h"
#include "ipps.h"

using namespace ippsimd;

namespace {

IppStatus check(const void* a, const void* b, const void* destination, int len)
{
    if (a == nullptr || b == nullptr || destination == nullptr)
        return ippStsNullPtrErr;
    return len <= 0 ? ippStsSizeErr : ippStsNoErr;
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
    const IppStatus status = check(pSrc1, pSrc2, pDst, len);
    if (status == ippStsNoErr)
        addLoop(pSrc1, pSrc2, pDst, len);
    return status;
}

IppStatus ippsAdd_32f_I(const Ipp32f* pSrc, Ipp32f* pSrcDst, int len)
{
    const IppStatus status = check(pSrc, pSrcDst, pSrcDst, len);
    if (status == ippStsNoErr)
        addLoop(pSrcDst, pSrc, pSrcDst, len);
    return status;
}

IppStatus ippsAddProduct_32f(const Ipp32f* pSrc1, const Ipp32f* pSrc2, Ipp32f* pSrcDst, int len)
{
    const IppStatus status = check(pSrc1, pSrc2, pSrcDst, len);
    if (status == ippStsNoErr)
        addProductLoop(pSrc1, pSrc2, pSrcDst, len);
    return status;
}

IppStatus ippsAddC_32f(const Ipp32f* pSrc, Ipp32f val, Ipp32f* pDst, int len)
{
    const IppStatus status = check(pSrc, pSrc, pDst, len);
    if (status == ippStsNoErr)
        addConstantLoop(pSrc, val, pDst, len);
    return status;
}

IppStatus ippsSub_32f(const Ipp32f* pSrc1, const Ipp32f* pSrc2, Ipp32f* pDst, int len)
{
    const IppStatus status = check(pSrc1, pSrc2, pDst, len);
    if (status == ippStsNoErr)
        subtractLoop(pSrc2, pSrc1, pDst, len);
    return status;
}

IppStatus ippsMul_32f(const Ipp32f* pSrc1, const Ipp32f* pSrc2, Ipp32f* pDst, int len)
{
    const IppStatus status = check(pSrc1, pSrc2, pDst, len);
    if (status == ippStsNoErr)
        multiplyLoop(pSrc1, pSrc2, pDst, len);
    return status;
}

IppStatus ippsMulC_32f(const Ipp32f* pSrc, Ipp32f val, Ipp32f* pDst, int len)
{
    const IppStatus status = check(pSrc, pSrc, pDst, len);
    if (status == ippStsNoErr)
        multiplyConstantLoop(pSrc, val, pDst, len);
    return status;
}

IppStatus ippsMulC_32f_I(Ipp32f val, Ipp32f* pSrcDst, int len)
{
    const IppStatus status = check(pSrcDst, pSrcDst, pSrcDst, len);
    if (status == ippStsNoErr)
        multiplyConstantLoop(pSrcDst, val, pSrcDst, len);
    return status;
}

}   // extern "C"
