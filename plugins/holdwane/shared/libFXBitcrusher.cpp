// Bit reducer: level quantisation, sample hold with a carried fractional phase, dry/wet mix.
#include "libFXBitcrusher.h"

#include <cmath>
#include <cstring>

namespace libFX {

namespace {

constexpr float kReferenceRate = 44100.0f;

// Truncation toward zero onto the level grid: floor for positive samples, ceiling otherwise.
double quantise(float sample, float levels, float levelStep)
{
    return std::trunc(static_cast<double>(sample) * levels) * levelStep;
}

}   // namespace

void libFXBitcrusher::setSampleRate(float rate)
{
    CFXBase::setSampleRate(rate);
    setTailLength(1);
    if (rate > 0.0f) {
        mRateRatio = kReferenceRate / rate;
    }
}

void libFXBitcrusher::updateLevels()
{
    const float inverse = 1.0f - mResolution;
    mLevels = (1.0f + (-inverse * 501.0f) / (inverse * 500.0f + 1.0f)) * 16000.0f + 2.0f;
    mLevelStep = 1.0f / mLevels;
}

void libFXBitcrusher::updateHoldStep()
{
    const float x = 1.0f - mRateHz / kReferenceRate;
    mHoldStep = (1.0f - 15.0f * x / (14.0f * x + 1.0f)) * 0.99f + 0.01f;
}

void libFXBitcrusher::setParameter(int index, float value)
{
    switch (index) {
    case kResolution:
        mResolution = value;
        updateLevels();
        updateHoldStep();
        break;
    case kRate:
        mRateHz = value;
        updateLevels();
        updateHoldStep();
        break;
    case kMix:
        mMix = value;
        mDryShare = 1.0f - value;
        break;
    default:
        break;
    }
}

void libFXBitcrusher::reset()
{
    mHeldLeft = 0.0f;
    mHeldRight = 0.0f;
    mHoldPhase = 0.0f;
}

void libFXBitcrusher::process(float** in, float** out, int n, double /*position*/)
{
    if (n <= 0 || !in || !out || !in[0] || !in[1] || !out[0] || !out[1]) {
        return;
    }
    if (mBypass) {
        for (int channel = 0; channel < 2; ++channel) {
            if (out[channel] != in[channel]) {
                std::memmove(out[channel], in[channel], static_cast<size_t>(n) * sizeof(float));
            }
        }
        return;
    }
    const bool quantises = mResolution < 1.0f;
    const float phaseStep = mHoldStep * mRateRatio;
    // Locals: the outputs are floats like the held values and the phase, so members would be read
    // again after every store (and the phase carried through memory from sample to sample).
    const float levels = mLevels;
    const float levelStep = mLevelStep;
    const float mix = mMix;
    float heldLeft = mHeldLeft;
    float heldRight = mHeldRight;
    float holdPhase = mHoldPhase;
    for (int i = 0; i < n; ++i) {
        const float left = in[0][i];
        const float right = in[1][i];
        const float reducedLeft = quantises ? static_cast<float>(quantise(left, levels, levelStep)) : left;
        const float reducedRight = quantises ? static_cast<float>(quantise(right, levels, levelStep)) : right;
        const float phase = phaseStep + holdPhase;
        if (phase >= 1.0f) {
            heldLeft = reducedLeft;
            heldRight = reducedRight;
            holdPhase = phase - static_cast<float>(static_cast<int>(phase));
        } else {
            holdPhase = phase;
        }
        out[0][i] = left + (heldLeft - left) * mix;
        out[1][i] = right + (heldRight - right) * mix;
    }
    mHeldLeft = heldLeft;
    mHeldRight = heldRight;
    mHoldPhase = holdPhase;
}

}   // namespace libFX
