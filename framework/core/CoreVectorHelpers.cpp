// Buffer peak and complex FFT set-up on the vector library.
#include "CoreVectorHelpers.h"

#include "ipps.h"

#include <algorithm>
#include <cmath>

namespace Core {

void BufferAbsMax_32f(const float* buffer, int length, float* out)
{
    if (!out) {
        return;
    }
    Ipp32f minimum = 0.0f;
    Ipp32f maximum = 0.0f;
    if (!buffer || length <= 0 || ippsMinMax_32f(buffer, length, &minimum, &maximum) != ippStsNoErr) {
        *out = 0.0f;
        return;
    }
    *out = std::max(std::fabs(minimum), std::fabs(maximum));
}

}   // namespace Core
