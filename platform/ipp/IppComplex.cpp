// Complex conversions of the vector library: magnitude, power, phase and polar to cartesian.
#include "ipps.h"

#include <cmath>

extern "C" {

IppStatus ippsMagnitude_32fc(const Ipp32fc* pSrc, Ipp32f* pDst, int len)
{
    if (pSrc == nullptr || pDst == nullptr)
        return ippStsNullPtrErr;
    if (len <= 0)
        return ippStsSizeErr;
    for (int i = 0; i < len; ++i)
        pDst[i] = std::sqrt(pSrc[i].re * pSrc[i].re + pSrc[i].im * pSrc[i].im);
    return ippStsNoErr;
}

IppStatus ippsPowerSpectr_32fc(const Ipp32fc* pSrc, Ipp32f* pDst, int len)
{
    if (pSrc == nullptr || pDst == nullptr)
        return ippStsNullPtrErr;
    if (len <= 0)
        return ippStsSizeErr;
    for (int i = 0; i < len; ++i)
        pDst[i] = pSrc[i].re * pSrc[i].re + pSrc[i].im * pSrc[i].im;
    return ippStsNoErr;
}

IppStatus ippsPhase_32f(const Ipp32f* pSrcRe, const Ipp32f* pSrcIm, Ipp32f* pDst, int len)
{
    if (pSrcRe == nullptr || pSrcIm == nullptr || pDst == nullptr)
        return ippStsNullPtrErr;
    if (len <= 0)
        return ippStsSizeErr;
    for (int i = 0; i < len; ++i)
        pDst[i] = std::atan2(pSrcIm[i], pSrcRe[i]);
    return ippStsNoErr;
}

IppStatus ippsPolarToCart_32f(const Ipp32f* pSrcMagn, const Ipp32f* pSrcPhase, Ipp32f* pDstRe, Ipp32f* pDstIm,
                              int len)
{
    if (pSrcMagn == nullptr || pSrcPhase == nullptr || pDstRe == nullptr || pDstIm == nullptr)
        return ippStsNullPtrErr;
    if (len <= 0)
        return ippStsSizeErr;
    for (int i = 0; i < len; ++i) {
        // Both read before either is written, so the outputs may replace the inputs.
        const Ipp32f magnitude = pSrcMagn[i];
        const Ipp32f phase = pSrcPhase[i];
        pDstRe[i] = magnitude * std::cos(phase);
        pDstIm[i] = magnitude * std::sin(phase);
    }
    return ippStsNoErr;
}

}   // extern "C"
