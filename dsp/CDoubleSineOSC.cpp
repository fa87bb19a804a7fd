// Sine plus its octave.
#include "CDoubleSineOSC.h"

namespace DSP {
namespace Generators {

CDoubleSineOSC::CDoubleSineOSC()
{
    // Gives both sines their rate and frequency before the first sample is drawn.
    recalculate();
}

void CDoubleSineOSC::recalculate()
{
    mFundamental.setSampleRate(mSampleRate);
    mFundamental.setFrequency(mFrequencyHz);
    mOctave.setSampleRate(mSampleRate);
    mOctave.setFrequency(2.0 * mFrequencyHz);
}

void CDoubleSineOSC::setFrequency(double hz)
{
    GeneratorBase::setFrequency(limitFrequency(hz));
}

float CDoubleSineOSC::getSample_float()
{
    float fundamental = 0.0f;
    float octave = 0.0f;
    nextPair(fundamental, octave);
    // Two sines within -1..1 can add up to 2 in size, so halving keeps the sum within -1..1.
    return (fundamental + octave) / 2.0f;
}

void CDoubleSineOSC::reset()
{
    mFundamental.reset();
    mOctave.reset();
}

void CDoubleSineOSC::setStartOffset(double offset)
{
    GeneratorBase::setStartOffset(offset);
    mFundamental.setStartOffset(offset);
    mOctave.setStartOffset(2.0 * offset);
}

void CDoubleSineOSC::setCurrentPhase(double phase)
{
    mFundamental.setCurrentPhase(phase);
    // The octave runs through two cycles for each one of the fundamental, so phase 0.25 there is
    // 0.5 here.
    mOctave.setCurrentPhase(2.0 * phase);
}

// Both sines are read even if the caller uses just one, because skipping a read would leave the
// octave behind the fundamental.
void CDoubleSineOSC::nextPair(float& fundamental, float& octave)
{
    fundamental = mFundamental.getSample_float();
    octave = mOctave.getSample_float();
}

}   // namespace Generators
}   // namespace DSP
