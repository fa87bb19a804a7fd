// Triangle oscillator.
#include "CTriangleOSC.h"

#include <cmath>

namespace DSP {
namespace Generators {

CTriangleOSC::CTriangleOSC()
{
    recalculate();
}

void CTriangleOSC::recalculate()
{
    // A cycle covers a distance of 4 (up 1, down 2, up 1): 441 Hz at 44100 Hz moves 0.04 per
    // sample.
    mStep = static_cast<float>(4.0 * mFrequencyHz / mSampleRate);
}

void CTriangleOSC::setFrequency(double hz)
{
    GeneratorBase::setFrequency(limitFrequency(hz));
}

float CTriangleOSC::getSample_float()
{
    mValue += mDirection * mStep;
    if (mValue > 1.0f) {
        // Folds the overshoot back, 1.01 to 0.99, so no travel is lost at the peak and the period
        // holds.
        mValue = 2.0f - mValue;
        mDirection = -1.0f;
    } else if (mValue < -1.0f) {
        mValue = -2.0f - mValue;
        mDirection = 1.0f;
    }
    return mValue;
}

void CTriangleOSC::reset()
{
    mValue = 0.0f;
    mDirection = 1.0f;
    mAppliedOffset = 0.0;
}

void CTriangleOSC::setStartOffset(double offset)
{
    GeneratorBase::setStartOffset(offset);
    if (offset != mAppliedOffset) {
        placeAtPhase(currentPhase() + offset - mAppliedOffset);
        mAppliedOffset = offset;
    }
}

void CTriangleOSC::setCurrentPhase(double phase)
{
    placeAtPhase(phase - mAppliedOffset);
    mAppliedOffset = 0.0;
}

// Inverse of placeAtPhase(). The value alone is ambiguous, so the direction picks the half: 0.5 is
// phase 0.125 rising but 0.375 falling, and a rising -0.5 is 0.875.
double CTriangleOSC::currentPhase() const
{
    if (mDirection < 0.0f) {
        return (2.0 - mValue) / 4.0;
    }
    return mValue >= 0.0f ? mValue / 4.0 : 1.0 + mValue / 4.0;
}

void CTriangleOSC::placeAtPhase(double phase)
{
    // Floor also wraps negative phases upwards: -0.25 becomes 0.75, the trough at -1, already set
    // to rise.
    phase -= std::floor(phase);
    if (phase < 0.25) {
        mValue = static_cast<float>(4.0 * phase);
        mDirection = 1.0f;
    } else if (phase < 0.75) {
        mValue = static_cast<float>(2.0 - 4.0 * phase);
        mDirection = -1.0f;
    } else {
        mValue = static_cast<float>(4.0 * phase - 4.0);
        mDirection = 1.0f;
    }
}

}   // namespace Generators
}   // namespace DSP
