// One-call set-up of the vector library's complex (split) and real FFT specifications.
#pragma once

#include "ipptypes.h"

namespace Core {

using FFTSpec_C_32f = IppsFFTSpec_C_32f;
using FFTSpec_R_32f = IppsFFTSpec_R_32f;

// Sets up an FFT of 2^order points with the library's normalisation flag and algorithm hint: the
// set-up record (through spec) and a zeroed work buffer (through work) stay allocated for the
// caller, who frees both with ippFree; the initialisation buffer is freed here. On an error or a
// failed allocation everything allocated is freed, both outputs are null and the error is
// answered. Main thread or a worker, never the audio thread (the library may plan).
IppStatus my_ippsFFTInitAlloc_C_32f(FFTSpec_C_32f** spec, int order, int flag, IppHintAlgorithm hint,
                                    unsigned char** work);
IppStatus my_ippsFFTInitAlloc_R_32f(FFTSpec_R_32f** spec, int order, int flag, IppHintAlgorithm hint,
                                    unsigned char** work);

}   // namespace Core
