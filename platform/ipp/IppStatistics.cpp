// Reductions and limits of the vector library: minimum, maximum, sum, element-wise maximum, threshold.
#include "ipps.h"

#include <climits>

extern "C" {

// Plain scalar passes over float arrays that keep no state between calls. Each function checks its
// pointers, then its length and, for the threshold, the order of its levels, before it writes a
// result. An error return therefore leaves the outputs as they were.
IppStatus ippsMin_32f(const Ipp32f* pSrc, int len, Ipp32f* pMin)
{
    if (pSrc == nullptr || pMin == nullptr)
        return ippStsNullPtrErr;
    if (len <= 0)
        return ippStsSizeErr;
    Ipp32f minimum = pSrc[0];
    // A NaN compares false, so one later in the array is skipped, while a NaN in pSrc[0] stays to
    // the end as the result.
    for (int i = 1; i < len; ++i)
        minimum = pSrc[i] < minimum ? pSrc[i] : minimum;
    *pMin = minimum;
    return ippStsNoErr;
}

IppStatus ippsMax_32f(const Ipp32f* pSrc, int len, Ipp32f* pMax)
{
    if (pSrc == nullptr || pMax == nullptr)
        return ippStsNullPtrErr;
    if (len <= 0)
        return ippStsSizeErr;
    Ipp32f maximum = pSrc[0];
    for (int i = 1; i < len; ++i)
        maximum = pSrc[i] > maximum ? pSrc[i] : maximum;
    *pMax = maximum;
    return ippStsNoErr;
}

IppStatus ippsMinMax_32f(const Ipp32f* pSrc, int len, Ipp32f* pMin, Ipp32f* pMax)
{
    if (pSrc == nullptr || pMin == nullptr || pMax == nullptr)
        return ippStsNullPtrErr;
    if (len <= 0)
        return ippStsSizeErr;
    // The checks above cover each error these two calls can return, so their status is not read.
    ippsMin_32f(pSrc, len, pMin);
    ippsMax_32f(pSrc, len, pMax);
    return ippStsNoErr;
}

IppStatus ippsSum_32f(const Ipp32f* pSrc, int len, Ipp32f* pSum, IppHintAlgorithm)
{
    if (pSrc == nullptr || pSum == nullptr)
        return ippStsNullPtrErr;
    if (len <= 0)
        return ippStsSizeErr;
    // Single precision would drop small terms: 16777216 + 1 + 1 stays 16777216 in float, but gives
    // 16777218 here.
    double sum = 0.0;
    for (int i = 0; i < len; ++i)
        sum += pSrc[i];
    *pSum = static_cast<Ipp32f>(sum);
    return ippStsNoErr;
}

IppStatus ippsMaxEvery_32f(const Ipp32f* pSrc1, const Ipp32f* pSrc2, Ipp32f* pDst, Ipp32u len)
{
    if (pSrc1 == nullptr || pSrc2 == nullptr || pDst == nullptr)
        return ippStsNullPtrErr;
    // A negative int count arrives here as a huge unsigned one; refuse it rather than run off the buffer.
    if (len == 0 || len > static_cast<Ipp32u>(INT_MAX))
        return ippStsSizeErr;
    // The second operand wins whenever the comparison fails, so a NaN in pSrc1 gives pSrc2's value
    // and a NaN in pSrc2 is passed on.
    for (Ipp32u i = 0; i < len; ++i)
        pDst[i] = pSrc1[i] > pSrc2[i] ? pSrc1[i] : pSrc2[i];
    return ippStsNoErr;
}

IppStatus ippsThreshold_LTValGTVal_32f(const Ipp32f* pSrc, Ipp32f* pDst, int len, Ipp32f levelLT,
                                       Ipp32f valueLT, Ipp32f levelGT, Ipp32f valueGT)
{
    if (pSrc == nullptr || pDst == nullptr)
        return ippStsNullPtrErr;
    if (len <= 0)
        return ippStsSizeErr;
    // Equal levels are accepted.
    if (levelLT > levelGT)
        return ippStsThresholdErr;
    for (int i = 0; i < len; ++i) {
        // Reading x before the write lets pDst be pSrc.
        const Ipp32f x = pSrc[i];
        // Both comparisons are strict: a sample equal to a level is copied, and so is a NaN.
        pDst[i] = x < levelLT ? valueLT : (x > levelGT ? valueGT : x);
    }
    return ippStsNoErr;
}

}   // extern "C"
