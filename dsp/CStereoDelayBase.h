// Two mono delay lines that share one delay and one sample rate.
#pragma once

#include "CSimpleMonoDelay.h"

namespace DSP {
namespace DELAY {

// Settings run on the main thread and may reallocate both lines; the owner must not change them
// while the pair is being processed.
class CStereoDelayBase
{
public:
    CStereoDelayBase() = default;
    virtual ~CStereoDelayBase() = default;

    // delay = trunc(ms x rate x 0.001) samples (no sample added, unlike the mono line's ms setter).
    virtual void setDelay(float ms);
    // Both lines delay by exactly n samples (negative taken as 0).
    virtual void setDelaySamples(long n);
    // A rate of 0 is ignored; otherwise both lines scale their delay to the new rate.
    virtual void setSampleRate(float rate);
    virtual float getSampleRate();
    // The left line's delay.
    virtual long getDelayTimeSamples();
    // Zeroes both lines.
    virtual void reset();

protected:
    float mSampleRate = 44100.0f;
    CSimpleMonoDelay mLeft;
    CSimpleMonoDelay mRight;
};

}   // namespace DELAY
}   // namespace DSP
