// Small vector-library helpers of the system services: buffer peak and complex FFT set-up.
#pragma once

#include "ipptypes.h"

namespace Core {

using FFTSpec_C_32fc = IppsFFTSpec_C_32fc;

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
