// Smoothed linear gain of a stereo buffer.
#pragma once

#include <cmath>

namespace DSP {

// A gain change glides exponentially (0.005 of the remaining difference per sample, a time constant
// of 200 samples) and switches to exact whole-vector multiplication once the current gain is within
// 1e-4 of the target. The check is made once per block, so a block that starts gliding glides to its end.
//
// setGainCoeff and reset run on the main thread, processReplace on the audio thread; the two gains
// are single floats.
class CGain
{
public:
    CGain() = default;

    // The target gain, a linear factor; one that is not finite is ignored (the last valid one stays).
    void setGainCoeff(float gain)
    {
        if (std::isfinite(gain)) {
            mTargetGain = gain;
        }
    }
    // Multiplies n samples of channels 0 and 1 in place.
    void processReplace(float** io, long n);
    // The current gain jumps to the target.
    void reset() { mCurrentGain = mTargetGain; }
    // The gain applied to the last sample.
    float getCurrentGain() const { return mCurrentGain; }

private:
    float mTargetGain = 1.0f;
    float mCurrentGain = 1.0f;
};

}   // namespace DSP
