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

}   // extern "C"
