// Table LFO: phase accumulation, song-position restarts and tempo-sync distances.
#include "ClibFXLFO.h"

#include <cmath>
#include <cstdlib>

namespace libFX {

namespace {

// The fractional part toward zero, with 1 added to a negative remainder.
double wrapFraction(double value)
{
    double fraction = value - std::trunc(value);
    if (fraction < 0.0) {
        fraction += 1.0;
    }
    return fraction;
}

}   // namespace

ClibFXLFO::ClibFXLFO() : mData(&mOwnData)
{
    recalculateIncrement();
}

ClibFXLFO::ClibFXLFO(const ClibFXLFO& other)
{
    *this = other;
}

ClibFXLFO& ClibFXLFO::operator=(const ClibFXLFO& other)
{
    mFunction = other.mFunction;
    mOwnData = other.mOwnData;
    // A copy runs on its own record unless the original was pointed at an outside one.
    mData = other.mData == &other.mOwnData ? &mOwnData : other.mData;
    mSampleRate = other.mSampleRate;
    mFrequencyHz = other.mFrequencyHz;
    mStartPhase = other.mStartPhase;
    mPhaseOffset = other.mPhaseOffset;
    mShapeIndex = other.mShapeIndex;
    return *this;
}

void ClibFXLFO::setLFOData(fast_lfo_t* data)
{
    if (data != nullptr) {
        mData = data;
    }
}

void ClibFXLFO::setLFOFunction(LFOShapeFunction function)
{
    if (function != nullptr) {
        mFunction = function;
    }
}

float ClibFXLFO::process(int n)
{
    const float value = mFunction(mData);
    mData->phase += static_cast<float>(n) * mData->increment;
    if (mData->phase >= 1.0f) {
        mData->phase -= std::floor(mData->phase);
        if (mShapeIndex >= kLFOFirstRandomShape) {
            // The segment that ends here starts the next one; draw its target. The random
            // squares keep their held value in the same field: it stays as it is (their own
            // redraw replaces it), so a held value never leaves its range.
            if (mShapeIndex >= kLFOFirstRandomRampShape) {
                mData->randomValue += mData->randomStep;
            }
            const float target = static_cast<float>(std::rand() % 16000) / 16000.0f;
            mData->randomStep = target - mData->randomValue;
        }
    }
    return value;
}

void ClibFXLFO::reset(double songPositionSamples)
{
    if (!(mFrequencyHz > 0.0)) {
        mData->phase = 0.0f;
        return;
    }
    const double periodSamples = mSampleRate / mFrequencyHz;
    float phase = static_cast<float>(cyclePosition(songPositionSamples / periodSamples));
    if (!(phase >= 0.0f && phase < 1.0f)) {
        phase = 0.0f;   // a fraction just below 1 that rounded up, or a NaN position
    }
    mData->phase = phase;
}

void ClibFXLFO::setSampleRate(float rate)
{
    if (!(rate > 0.0f)) {
        rate = 1.0f;
    }
    if (rate != mSampleRate) {
        mSampleRate = rate;
        recalculateIncrement();
    }
}

void ClibFXLFO::setFrequency(double hz)
{
    if (!(hz > 0.0)) {
        hz = 1.0;
    }
    if (hz != mFrequencyHz) {
        mFrequencyHz = hz;
        recalculateIncrement();
    }
}

void ClibFXLFO::setStartPhase(float phase)
{
    mStartPhase = phase;
    recalculateIncrement();
}

void ClibFXLFO::setShape(int shapeIndex)
{
    const LFOShapeFunction function = getLFOShapeFunction(shapeIndex);
    if (function == nullptr) {
        return;
    }
    mPhaseOffset = getLFOShapePhaseOffset(shapeIndex);
    setLFOFunction(function);
    mShapeIndex = shapeIndex;
}

int ClibFXLFO::getCurrentSyncDelta(double songPositionSamples) const
{
    const double cycleSamples = mSampleRate / mFrequencyHz;
    // Guards the integer remainder: a cycle shorter than one sample has no distance.
    if (!(cycleSamples >= 1.0 && cycleSamples < 2147483647.0)) {
        return 0;
    }
    double fraction = cyclePosition(songPositionSamples / cycleSamples);
    if (!(fraction >= 0.0 && fraction <= 1.0)) {
        fraction = 0.0;   // a NaN position
    }
    const int whole = static_cast<int>(cycleSamples);
    return static_cast<int>(cycleSamples - fraction * cycleSamples) % whole;
}

void ClibFXLFO::recalculateIncrement()
{
    mData->increment = static_cast<float>(mFrequencyHz / mSampleRate);
}

double ClibFXLFO::cyclePosition(double cycles) const
{
    return wrapFraction(static_cast<double>(mStartPhase) + mPhaseOffset + cycles);
}

}   // namespace libFX
