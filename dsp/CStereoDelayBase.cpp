// Settings of the stereo delay pair.
#include "CStereoDelayBase.h"

namespace DSP {
namespace DELAY {

void CStereoDelayBase::setDelay(float ms)
{
    const float product = ms * mSampleRate;
    setDelaySamples(CMonoDelayBase::truncateToSamples(product * 0.001));
}

void CStereoDelayBase::setDelaySamples(long n)
{
    mLeft.setDelay_Samples(n);
    mRight.setDelay_Samples(n);
}

void CStereoDelayBase::setSampleRate(float rate)
{
    // Storing a rate of 0 would turn every later millisecond delay into 0, so it is ignored here as
    // the lines ignore it.
    if (rate == 0.0f)
        return;
    mSampleRate = rate;
    mLeft.setSampleRate(rate);
    mRight.setSampleRate(rate);
}

float CStereoDelayBase::getSampleRate()
{
    return mSampleRate;
}

long CStereoDelayBase::getDelayTimeSamples()
{
    return mLeft.getDelayTimeSamples();
}

void CStereoDelayBase::reset()
{
    mLeft.reset();
    mRight.reset();
}

}   // namespace DELAY
}   // namespace DSP
