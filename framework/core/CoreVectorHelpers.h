// Small vector-library helpers of the system services: one-line float-vector routines, buffer
// reductions and complex FFT set-up.
#pragma once

#include "ipptypes.h"

namespace Core {

using FFTSpec_C_32fc = IppsFFTSpec_C_32fc;

// One-line float-vector routines on the vector library. Any thread, never allocate; a count of 0
// or less (or a null pointer) does nothing.
void BufferCopy_32f(const float* source, float* destination, int count);
void BufferSet_32f(float value, float* destination, int count);
void BufferZero_32f(float* destination, int count);
void BufferMulC_32f(const float* source, float factor, float* destination, int count);   // source x factor
void BufferAdd_32f(const float* a, const float* b, float* destination, int count);       // a + b
void BufferSub_32f(const float* a, const float* b, float* destination, int count);       // a - b
void BufferMul_32f(const float* a, const float* b, float* destination, int count);       // a x b
// Limits each value to -1 ... 1.
void BufferFClip_32f(const float* source, float* destination, int count);

// Reductions: the maximum, minimum and sum of count floats written to result. A count of 0 or
// less (or a null pointer) leaves result as it was, so callers preset it.
void BufferMax_32f(const float* values, int count, float* result);
void BufferMin_32f(const float* values, int count, float* result);
void BufferSum_32f(const float* values, int count, float* result);

// The largest absolute sample value, as the larger of |minimum| and |maximum|; 0 for an empty
// or null buffer. Any thread, never allocates.
void BufferAbsMax_32f(const float* buffer, int length, float* out);

// Sets up a complex FFT of 2^order points: the set-up record (handed out through spec) and a
// zeroed work buffer (handed out through workBuffer) stay allocated for the caller, who frees
// both with ippsFree; the temporary initialisation buffer is freed here. On failure both
// outputs are null and the error is answered. Main thread or a worker, never the audio thread.
IppStatus my_ippsFFTInitAlloc_C_32fc(FFTSpec_C_32fc** spec, int order, int flag, IppHintAlgorithm hint,
                                     unsigned char** workBuffer);

}   // namespace Core
