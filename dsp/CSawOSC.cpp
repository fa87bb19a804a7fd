// Falling saw oscillator.
#include "CSawOSC.h"

#include <cmath>

namespace DSP {
namespace Generators {

CSawOSC::CSawOSC()
{
    recalculate();
}

void CSawOSC::recalculate()
{
    mIncrement = static_cast<float>(mFrequencyHz / mSampleRate);
}

void CSawOSC::setFrequency(double hz)
{
    GeneratorBase::setFrequency(limitFrequency(hz));
}

float CSawOSC::getSample_float()
{
    mPhase += mIncrement;
    if (mPhase >= 1.0f) {
        // Keeps the fraction past the wrap, so the cycle length stays right when it is not a whole
        // number of samples.
        mPhase -= std::floor(mPhase);
    }
    return 1.0f - 2.0f * mPhase;
}

void CSawOSC::reset()
{
    mPhase = 0.0f;
    mAppliedOffset = 0.0;
}

void CSawOSC::setStartOffset(double offset)
{
    GeneratorBase::setStartOffset(offset);
    if (offset != mAppliedOffset) {
        // Only the difference moves the phase: from 0.5, offset 0.25 gives 0.75 and a later offset
        // 0.1 gives 0.6.
        placeAtPhase(mPhase + offset - mAppliedOffset);
        mAppliedOffset = offset;
    }
}

void CSawOSC::setCurrentPhase(double phase)
{
    placeAtPhase(phase - mAppliedOffset);
    mAppliedOffset = 0.0;
}

void CSawOSC::placeAtPhase(double phase)
{
    phase -= std::floor(phase);
    mPhase = static_cast<float>(phase);
    // A double just below 1, such as the wrap of -1e-12, rounds to 1.0f; it is the same point as
    // 0.
    if (mPhase >= 1.0f) {
        mPhase = 0.0f;
    }
}

}   // namespace Generators
}   // namespace DSP
