// LFO wrapper around the per-sample oscillators.
#include "LFO.h"

#include "CDoubleAbsSineOSC.h"
#include "CDoubleSineOSC.h"
#include "CRandomSqrOsc.h"
#include "CRandomSqrTri.h"
#include "CSawOSC.h"
#include "CSineOSC.h"
#include "CTriangleOSC.h"

#include <algorithm>
#include <cmath>

namespace DSP {
namespace Generators {

namespace {
// Far beyond any cycle in use, and well inside the range of the sample counter.
constexpr double kMaximumCycleSamples = 1.0e15;
}   // namespace

// Plays one owned oscillator in cycles of a whole number of samples. The setters store each value
// here and forward it to the oscillator, so a replacement can be set up from the stored copies. A
// countdown in getSample_float restarts the oscillator whenever it reaches 0, and the cycle length
// computed from rate and frequency reloads it.
LFO::LFO()
{
    setShape(kSine);
}

LFO::~LFO()
{
    delete mOscillator;
}

GeneratorBase* LFO::createOscillator(int shape)
{
    switch (shape) {
    case kTriangle:
        return new CTriangleOSC();
    case kSaw:
        return new CSawOSC();
    case kDoubleSine:
        return new CDoubleSineOSC();
    case kDoubleAbsSine:
        return new CDoubleAbsSineOSC();
    case kRandomSquare:
        return new CRandomSqrOsc();
    case kRandomSquareToRamp:
        return new CRandomSqrTri();
    default:
        return new CSineOSC();
    }
}

void LFO::setShape(int shape)
{
    if (shape == mShape) {
        return;
    }
    // The new oscillator is fully set up before the old one is deleted, so if creating it throws,
    // the old one stays in place. The countdown is not touched: the new shape first plays out the
    // rest of the running cycle.
    GeneratorBase* oscillator = createOscillator(shape);
    oscillator->setSampleRate(mSampleRate);
    oscillator->setFrequency(mFrequencyHz);
    oscillator->setStartOffset(mStartOffset);
    recalculateCycleLength();
    delete mOscillator;
    mOscillator = oscillator;
    mShape = shape;
}

void LFO::setFrequency(double hz)
{
    // Negated so that a NaN fails the comparison and also becomes the minimum, as zero and
    // negative values do.
    if (!(hz >= kMinimumFrequencyHz)) {
        hz = kMinimumFrequencyHz;
    }
    // Without the test for a positive rate, a rate of 0 would pull the frequency down to 0, and
    // the cycle length would divide by it.
    if (mSampleRate > 0.0 && hz > mSampleRate) {
        hz = mSampleRate;
    }
    mFrequencyHz = hz;
    if (mOscillator != nullptr) {
        mOscillator->setFrequency(hz);
    }
    recalculateCycleLength();
}

void LFO::setSampleRate(double rate)
{
    mSampleRate = rate;
    if (mOscillator != nullptr) {
        mOscillator->setSampleRate(rate);
    }
}

void LFO::setStartOffset(float offset)
{
    mStartOffset = offset;
    if (mOscillator != nullptr) {
        mOscillator->setStartOffset(offset);
    }
}

void LFO::init()
{
    if (mOscillator != nullptr) {
        mOscillator->init();
    }
}

float LFO::getSample_float()
{
    if (mSamplesLeft == 0 && mOscillator != nullptr) {
        mOscillator->setFrequency(mFrequencyHz);
        // Picks up a sample rate set since the last cycle, because setSampleRate leaves the length
        // alone.
        recalculateCycleLength();
        mOscillator->reset();
        mOscillator->setCurrentPhase(mPendingPhase);
        mOscillator->setStartOffset(mStartOffset);
        mPendingPhase = 0.0;
        mSamplesLeft = mCycleLength;
    }
    --mSamplesLeft;
    return mOscillator != nullptr ? mOscillator->getSample_float() : 0.0f;
}

void LFO::recalculateCycleLength()
{
    // At least one sample, so the counter always reaches 0 again and restarts the cycle.
    const double samples = std::trunc(mSampleRate / mFrequencyHz);
    // 44100 Hz at 8 Hz is 5512.5, cut to 5512 samples. A NaN fails the comparison and gives 1, and
    // the upper limit keeps the conversion to an integer in range.
    mCycleLength = samples >= 1.0 ? static_cast<int64_t>(std::min(samples, kMaximumCycleSamples)) : 1;
}

}   // namespace Generators
}   // namespace DSP
