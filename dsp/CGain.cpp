// Gliding and settled multiplication of the smoothed stereo gain.
#include "CGain.h"

#include "ipps.h"

#include <climits>
#include <cmath>

namespace DSP {

// Scales both channels in place, by a gain that moves with each sample while gliding or by the
// exact target once settled; the settled path leaves mCurrentGain where the glide stopped.
void CGain::processReplace(float** io, long n)
{
    if (n <= 0)
        return;
    float* left = io[0];
    float* right = io[1];
    const double distance =
        std::fabs(static_cast<double>(mTargetGain) - 1e-19 - static_cast<double>(mCurrentGain));
    if (distance >= 1e-4) {
        for (long i = 0; i < n; ++i) {
            const float difference = mTargetGain - mCurrentGain;
            // From 1 towards 0 the first sample gets 0.995 and the second 0.990025.
            mCurrentGain = static_cast<float>(mCurrentGain + static_cast<double>(difference) * 0.005);
            left[i] *= mCurrentGain;
            right[i] *= mCurrentGain;
        }
        return;
    }
    if (mTargetGain == 1.0f) {
        return;   // multiplying by one changes nothing
    }
    const int count = n > INT_MAX ? INT_MAX : static_cast<int>(n);
    ippsMulC_32f_I(mTargetGain, left, count);
    ippsMulC_32f_I(mTargetGain, right, count);
}

}   // namespace DSP
