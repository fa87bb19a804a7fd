// Symmetric Hann, Hamming and Bartlett windows of the vector library, applied to a source signal.
#include "ipps.h"

#include <cmath>
#include <numbers>

namespace {

// Multiplies a signal by a window computed afresh on every call. The exported functions differ
// only in the shape they pass in, which maps an index n and the last index to a weight in double
// precision; the product is rounded to float once.
template <typename Shape>
IppStatus applyWindow(const Ipp32f* source, Ipp32f* destination, int len, Shape shape)
{
    if (source == nullptr || destination == nullptr)
        return ippStsNullPtrErr;
    // A single sample would make last zero, and the shapes divide by it.
    if (len < 3)
        return ippStsSizeErr;
    const double last = static_cast<double>(len - 1);
    for (int n = 0; n < len; ++n)
        destination[n] = static_cast<Ipp32f>(source[n] * shape(n, last));
    return ippStsNoErr;
}

// The ends weigh 2 * a0 - 1 and the middle 1: for 0.54 that is 0.08 up to 1.
double raisedCosine(int n, double last, double a0)
{
    return a0 - (1.0 - a0) * std::cos(2.0 * std::numbers::pi * n / last);
}

}   // namespace

extern "C" {

IppStatus ippsWinHann_32f(const Ipp32f* pSrc, Ipp32f* pDst, int len)
{
    return applyWindow(pSrc, pDst, len, [](int n, double last) { return raisedCosine(n, last, 0.5); });
}

IppStatus ippsWinHamming_32f(const Ipp32f* pSrc, Ipp32f* pDst, int len)
{
    return applyWindow(pSrc, pDst, len, [](int n, double last) { return raisedCosine(n, last, 0.54); });
}

IppStatus ippsWinBartlett_32f(const Ipp32f* pSrc, Ipp32f* pDst, int len)
{
    return applyWindow(pSrc, pDst, len, [](int n, double last) {
        // For len 5, last is 4 and the weights are 0, 0.5, 1, 0.5, 0.
        const double rising = 2.0 * n / last;
        return n <= last / 2.0 ? rising : 2.0 - rising;
    });
}

}   // extern "C"
