// Setters that keep both channels of a stereo split alike: the left one is designed, the right copies it.
#include "tavic2/LinkwitzRileyCrossOverStereo.h"

#include <algorithm>

namespace tavic2 {

LinkwitzRileyCrossOverStereo::LinkwitzRileyCrossOverStereo(int maxOrder)
    : mLeft(std::min(maxOrder, kMaxOrder)), mRight(std::min(maxOrder, kMaxOrder))
{}

void LinkwitzRileyCrossOverStereo::setSampleRate(double rate)
{
    mLeft.setSampleRate(rate);
    mRight.copyDesignFrom(mLeft);
}

void LinkwitzRileyCrossOverStereo::setCrossoverFrequency(double hz)
{
    mLeft.setCrossoverFrequency(hz);
    mRight.copyDesignFrom(mLeft);
}

void LinkwitzRileyCrossOverStereo::setSlope(int dBPerOctave)
{
    mLeft.setSlope(dBPerOctave);
    mRight.copyDesignFrom(mLeft);
}

void LinkwitzRileyCrossOverStereo::resetBuffers()
{
    mFirstLowPassState.clear();
    mSecondLowPassState.clear();
    mAllpassState.clear();
}

void LinkwitzRileyCrossOverStereo::resetNonFiniteState()
{
    if (!mFirstLowPassState.isFinite() || !mSecondLowPassState.isFinite() || !mAllpassState.isFinite()) {
        resetBuffers();
    }
}

}   // namespace tavic2
