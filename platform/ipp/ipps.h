// The signal-processing calls our code makes: memory, fills and copies, arithmetic, statistics,
// windows, complex conversions and FFTs.
//
// Every call checks its pointers (ippStsNullPtrErr) and then its length (ippStsSizeErr for
// len <= 0) before it touches memory; on an error nothing is written. Vector calls may run on the
// audio thread: they never allocate or lock. The FFT set-up calls plan with FFTW and must run off
// the audio thread; the transforms themselves are real-time safe.
#pragma once

#include "ipptypes.h"

extern "C" {

// ---- Memory: 64-byte aligned blocks. The word just before a block holds the address that the
// C allocator returned, which ippsFree (and every aligned free of the framework) hands back.
// len <= 0 or an exhausted heap gives null. Not for the audio thread.
Ipp8u* ippsMalloc_8u(int len);
Ipp32f* ippsMalloc_32f(int len);
void ippsFree(void* ptr);

// ---- Fills and copies.
IppStatus ippsZero_8u(Ipp8u* pDst, int len);
IppStatus ippsZero_32f(Ipp32f* pDst, int len);
IppStatus ippsSet_32f(Ipp32f val, Ipp32f* pDst, int len);
IppStatus ippsSet_32fc(Ipp32fc val, Ipp32fc* pDst, int len);
IppStatus ippsCopy_32f(const Ipp32f* pSrc, Ipp32f* pDst, int len);
IppStatus ippsCopy_32fc(const Ipp32fc* pSrc, Ipp32fc* pDst, int len);
// Like ippsCopy_32f, but source and destination may overlap.
IppStatus ippsMove_32f(const Ipp32f* pSrc, Ipp32f* pDst, int len);

// ---- Arithmetic. Out-of-place forms may write over one of their sources.
IppStatus ippsAdd_32f(const Ipp32f* pSrc1, const Ipp32f* pSrc2, Ipp32f* pDst, int len);   // src1 + src2
IppStatus ippsAdd_32f_I(const Ipp32f* pSrc, Ipp32f* pSrcDst, int len);                    // srcDst += src
IppStatus ippsAddC_32f(const Ipp32f* pSrc, Ipp32f val, Ipp32f* pDst, int len);            // src + val
// srcDst += src1 x src2, the product rounded first, as ippsMul_32f followed by ippsAdd_32f_I.
IppStatus ippsAddProduct_32f(const Ipp32f* pSrc1, const Ipp32f* pSrc2, Ipp32f* pSrcDst, int len);
// Note the operand order: pDst = pSrc2 - pSrc1.
IppStatus ippsSub_32f(const Ipp32f* pSrc1, const Ipp32f* pSrc2, Ipp32f* pDst, int len);
IppStatus ippsMul_32f(const Ipp32f* pSrc1, const Ipp32f* pSrc2, Ipp32f* pDst, int len);   // src1 x src2
IppStatus ippsMulC_32f(const Ipp32f* pSrc, Ipp32f val, Ipp32f* pDst, int len);            // src x val
IppStatus ippsMulC_32f_I(Ipp32f val, Ipp32f* pSrcDst, int len);                           // srcDst *= val

// ---- Statistics and limits. On an error the results are left unchanged.
IppStatus ippsMin_32f(const Ipp32f* pSrc, int len, Ipp32f* pMin);
IppStatus ippsMax_32f(const Ipp32f* pSrc, int len, Ipp32f* pMax);
IppStatus ippsMinMax_32f(const Ipp32f* pSrc, int len, Ipp32f* pMin, Ipp32f* pMax);
// The sum is accumulated in double precision whatever the hint.
IppStatus ippsSum_32f(const Ipp32f* pSrc, int len, Ipp32f* pSum, IppHintAlgorithm hint);
// pDst = max(src1, src2) element by element. Lengths above 2^31 - 1 are refused (ippStsSizeErr).
IppStatus ippsMaxEvery_32f(const Ipp32f* pSrc1, const Ipp32f* pSrc2, Ipp32f* pDst, Ipp32u len);
// Values below levelLT become valueLT, values above levelGT become valueGT, the rest are copied.
// levelLT > levelGT gives ippStsThresholdErr.
IppStatus ippsThreshold_LTValGTVal_32f(const Ipp32f* pSrc, Ipp32f* pDst, int len, Ipp32f levelLT,
                                       Ipp32f valueLT, Ipp32f levelGT, Ipp32f valueGT);

// ---- Windows: pDst = pSrc x w(n), n = 0 .. len - 1, symmetric over len - 1; len < 3 gives
// ippStsSizeErr. Hann 0.5 - 0.5 cos(2 pi n / (len - 1)), Hamming 0.54 - 0.46 cos(...), Bartlett the
// triangle 2n / (len - 1) rising to 1 at the middle and falling back to 0.
IppStatus ippsWinHann_32f(const Ipp32f* pSrc, Ipp32f* pDst, int len);
IppStatus ippsWinHamming_32f(const Ipp32f* pSrc, Ipp32f* pDst, int len);
IppStatus ippsWinBartlett_32f(const Ipp32f* pSrc, Ipp32f* pDst, int len);

// ---- Complex conversions, as vector polynomial forms. Over every input, denormals included, they
// stay within the stated error of the libm form and give its NaNs, infinities and signed zeros.
// sqrt(re^2 + im^2) without overflow or underflow of the squares: within 2e-7 of hypot, relative
// (an infinite part gives infinity, as hypot does).
IppStatus ippsMagnitude_32fc(const Ipp32fc* pSrc, Ipp32f* pDst, int len);
IppStatus ippsPowerSpectr_32fc(const Ipp32fc* pSrc, Ipp32f* pDst, int len);   // re^2 + im^2
// atan2(im, re) in -pi .. pi, within 5e-7 rad; 0 for a zero value.
IppStatus ippsPhase_32f(const Ipp32f* pSrcRe, const Ipp32f* pSrcIm, Ipp32f* pDst, int len);
// magnitude x cos(phase) and magnitude x sin(phase), within 2e-7 of the magnitude. The outputs may
// be the inputs.
IppStatus ippsPolarToCart_32f(const Ipp32f* pSrcMagn, const Ipp32f* pSrcPhase, Ipp32f* pDstRe, Ipp32f* pDstIm,
                              int len);

// ---- FFTs of 2^order points (order 0 .. 26).
// flag is one of IPP_FFT_DIV_FWD_BY_N, IPP_FFT_DIV_INV_BY_N, IPP_FFT_DIV_BY_SQRTN,
// IPP_FFT_NODIV_BY_ANY (else ippStsFftFlagErr); a bad order gives ippStsFftOrderErr. The forward
// transform is X[k] = sum x[m] e^(-2 pi i m k / N), the inverse uses e^(+...), each scaled per flag.
//
// Set-up (main thread or a worker, never the audio thread: it may plan, and the first real set-up of
// 4096 to 65536 points in the process measures its plans, 0.2 to 0.7 s): GetSize gives the bytes of
// the set-up, of its initialisation buffer and of the work buffer; Init builds the
// set-up in the caller's memory (which the caller frees with ippsFree once done) and hands
// out a pointer into it; for memory from ippsMalloc_8u that pointer is the block itself, so ippsFree
// takes either. The set-ups of one kind and size share their plans, which are kept
// for the life of the library. The C sizes serve both complex forms.
IppStatus ippsFFTGetSize_C_32f(int order, int flag, IppHintAlgorithm hint, int* pSpecSize,
                               int* pSpecBufferSize, int* pBufferSize);
IppStatus ippsFFTGetSize_R_32f(int order, int flag, IppHintAlgorithm hint, int* pSpecSize,
                               int* pSpecBufferSize, int* pBufferSize);
IppStatus ippsFFTInit_C_32f(IppsFFTSpec_C_32f** ppFFTSpec, int order, int flag, IppHintAlgorithm hint,
                            Ipp8u* pSpec, Ipp8u* pSpecBuffer);
IppStatus ippsFFTInit_C_32fc(IppsFFTSpec_C_32fc** ppFFTSpec, int order, int flag, IppHintAlgorithm hint,
                             Ipp8u* pSpec, Ipp8u* pSpecBuffer);
IppStatus ippsFFTInit_R_32f(IppsFFTSpec_R_32f** ppFFTSpec, int order, int flag, IppHintAlgorithm hint,
                            Ipp8u* pSpec, Ipp8u* pSpecBuffer);
// All in one call: the set-up is allocated for the caller, who frees it with ippsFree.
IppStatus ippsFFTInitAlloc_C_32f(IppsFFTSpec_C_32f** ppFFTSpec, int order, int flag, IppHintAlgorithm hint);
IppStatus ippsFFTInitAlloc_C_32fc(IppsFFTSpec_C_32fc** ppFFTSpec, int order, int flag, IppHintAlgorithm hint);
IppStatus ippsFFTInitAlloc_R_32f(IppsFFTSpec_R_32f** ppFFTSpec, int order, int flag, IppHintAlgorithm hint);

// Transforms: any thread; up to 2^18 points they allocate nothing and take no lock (real-time safe).
// A set-up of another kind gives ippStsContextMatchErr. In place (destination = source) is allowed
// for every form. The complex forms and the CCS inverse work through the work buffer
// (of the size GetSize gives); with a null work buffer they use the set-up's own scratch, and then
// one set-up must not run on two threads at once. The real forward transform needs no work buffer.
IppStatus ippsFFTFwd_CToC_32fc_I(Ipp32fc* pSrcDst, const IppsFFTSpec_C_32fc* pFFTSpec, Ipp8u* pBuffer);
IppStatus ippsFFTFwd_CToC_32f(const Ipp32f* pSrcRe, const Ipp32f* pSrcIm, Ipp32f* pDstRe, Ipp32f* pDstIm,
                              const IppsFFTSpec_C_32f* pFFTSpec, Ipp8u* pBuffer);
IppStatus ippsFFTInv_CToC_32f(const Ipp32f* pSrcRe, const Ipp32f* pSrcIm, Ipp32f* pDstRe, Ipp32f* pDstIm,
                              const IppsFFTSpec_C_32f* pFFTSpec, Ipp8u* pBuffer);
// N real values to the CCS spectrum of N + 2 floats: Re X[0], 0, Re X[1], Im X[1], ..., Re X[N/2], 0.
IppStatus ippsFFTFwd_RToCCS_32f(const Ipp32f* pSrc, Ipp32f* pDst, const IppsFFTSpec_R_32f* pFFTSpec,
                                Ipp8u* pBuffer);
// A CCS spectrum of N + 2 floats back to N real values; the imaginary parts of bins 0 and N/2 are
// ignored, the source is left unchanged (unless it is the destination).
IppStatus ippsFFTInv_CCSToR_32f(const Ipp32f* pSrc, Ipp32f* pDst, const IppsFFTSpec_R_32f* pFFTSpec,
                                Ipp8u* pBuffer);

}   // extern "C"
