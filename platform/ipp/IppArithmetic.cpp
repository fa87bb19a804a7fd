// Element-wise arithmetic of the vector library, as plain loops the compiler vectorises.
#include "ipps.h"

namespace {

template <typename Operation>
IppStatus binary(const Ipp32f* a, const Ipp32f* b, Ipp32f* destination, int len, Operation operation)
{
    if (a == nullptr || b == nullptr || destination == nullptr)
        return ippStsNullPtrErr;
    if (len <= 0)
        return ippStsSizeErr;
    for (int i = 0; i < len; ++i)
        destination[i] = operation(a[i], b[i]);
    return ippStsNoErr;
}

template <typename Operation>
IppStatus unary(const Ipp32f* source, Ipp32f* destination, int len, Operation operation)
{
    if (source == nullptr || destination == nullptr)
        return ippStsNullPtrErr;
    if (len <= 0)
        return ippStsSizeErr;
    for (int i = 0; i < len; ++i)
        destination[i] = operation(source[i]);
    return ippStsNoErr;
}

}   // namespace

extern "C" {

IppStatus ippsAdd_32f(const Ipp32f* pSrc1, const Ipp32f* pSrc2, Ipp32f* pDst, int len)
{
    return binary(pSrc1, pSrc2, pDst, len, [](Ipp32f a, Ipp32f b) { return a + b; });
}

IppStatus ippsAdd_32f_I(const Ipp32f* pSrc, Ipp32f* pSrcDst, int len)
{
    return binary(pSrcDst, pSrc, pSrcDst, len, [](Ipp32f a, Ipp32f b) { return a + b; });
}

IppStatus ippsAddC_32f(const Ipp32f* pSrc, Ipp32f val, Ipp32f* pDst, int len)
{
    return unary(pSrc, pDst, len, [val](Ipp32f x) { return x + val; });
}

IppStatus ippsSub_32f(const Ipp32f* pSrc1, const Ipp32f* pSrc2, Ipp32f* pDst, int len)
{
    return binary(pSrc1, pSrc2, pDst, len, [](Ipp32f a, Ipp32f b) { return b - a; });
}

IppStatus ippsMul_32f(const Ipp32f* pSrc1, const Ipp32f* pSrc2, Ipp32f* pDst, int len)
{
    return binary(pSrc1, pSrc2, pDst, len, [](Ipp32f a, Ipp32f b) { return a * b; });
}

IppStatus ippsMulC_32f(const Ipp32f* pSrc, Ipp32f val, Ipp32f* pDst, int len)
{
    return unary(pSrc, pDst, len, [val](Ipp32f x) { return x * val; });
}

IppStatus ippsMulC_32f_I(Ipp32f val, Ipp32f* pSrcDst, int len)
{
    return unary(pSrcDst, pSrcDst, len, [val](Ipp32f x) { return x * val; });
}

}   // extern "C"
