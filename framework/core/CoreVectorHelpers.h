// Small vector-library helpers of the system services: buffer peak and complex FFT set-up.
#pragma once

#include "ipptypes.h"

namespace Core {

using FFTSpec_C_32fc = IppsFFTSpec_C_32fc;

// The largest absolute sample value, as the larger of |minimum| and |maximum|; 0 for an empty
// or null buffer. Any thread, never allocates.
void BufferAbsMax_32f(const float* buffer, int length, float* out);

}   // namespace Core
