// libFXSimpleFFT: set-up of the complex transform and its two directions.
#include "libFXSimpleFFT.h"

#include "ippcore.h"
#include "ipps.h"

namespace libFX {

// Wraps the IPP complex FFT: setFFTSize replaces the spec and work buffer, which forward and
// inverse then share, and without a spec both return with the output untouched.
libFXSimpleFFT::libFXSimpleFFT(int size)
{
    setFFTSize(size);
}

libFXSimpleFFT::~libFXSimpleFFT()
{
    release();
}

void libFXSimpleFFT::release()
{
    ippFree(mSpec);
    ippFree(mWork);
    mSpec = nullptr;
    mWork = nullptr;
}

bool libFXSimpleFFT::setFFTSize(int size)
{
    release();
    mSize = size;
    int order = 0;
    // Rounds up to a power of two: size 3000 stops at order 12, as 1 << 12 = 4096 is the first
    // power not below it.
    while (order < 26 && (1 << order) < size) {
        ++order;
    }
    return Core::my_ippsFFTInitAlloc_C_32f(&mSpec, order, IPP_FFT_DIV_FWD_BY_N, ippAlgHintFast, &mWork) ==
           ippStsNoErr;
}

void libFXSimpleFFT::forward(const float* reIn, const float* imIn, float* reOut, float* imOut)
{
    if (mSpec) {
        ippsFFTFwd_CToC_32f(reIn, imIn, reOut, imOut, mSpec, mWork);
    }
}

void libFXSimpleFFT::inverse(const float* reIn, const float* imIn, float* reOut, float* imOut)
{
    if (mSpec) {
        ippsFFTInv_CToC_32f(reIn, imIn, reOut, imOut, mSpec, mWork);
    }
}

}   // namespace libFX
