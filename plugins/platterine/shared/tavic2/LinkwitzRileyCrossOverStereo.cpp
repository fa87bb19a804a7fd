// Setters that keep both channels of a stereo split alike.
#include "tavic2/LinkwitzRileyCrossOverStereo.h"

namespace tavic2 {

LinkwitzRileyCrossOverStereo::LinkwitzRileyCrossOverStereo(int maxOrder) : mLeft(maxOrder), mRight(maxOrder)
{}

void LinkwitzRileyCrossOverStereo::setSampleRate(double rate)
{
    mLeft.setSampleRate(rate);
    mRight.setSampleRate(rate);
}

void LinkwitzRileyCrossOverStereo::setCrossoverFrequency(double hz)
{
    mLeft.setCrossoverFrequency(hz);
    mRight.setCrossoverFrequency(hz);
}

void LinkwitzRileyCrossOverStereo::setSlope(int dBPerOctave)
{
    mLeft.setSlope(dBPerOctave);
    mRight.setSlope(dBPerOctave);
}

void LinkwitzRileyCrossOverStereo::resetBuffers()
{
    mLeft.resetBuffers();
    mRight.resetBuffers();
}

void LinkwitzRileyCrossOverStereo::resetNonFiniteState()
{
    mLeft.resetNonFiniteState();
    mRight.resetNonFiniteState();
}

}   // namespace tavic2
