// CVibrato: parameters, smoothing and the per-sample fractional delay read.
#include "CVibrato.h"

#include <algorithm>
#include <cmath>

namespace DSP {
namespace FX {

namespace {

constexpr int kLineLength = CVibrato::kRingLength + 3;   // positions 0 .. 65535, and one spare
constexpr float kAntiDenormal = 1e-19f;
constexpr float kDepthSmoothing = 0.01f;
constexpr float kDelaySmoothing = 0.01f;
constexpr float kOnOffSmoothing = 0.00011f;
constexpr float kSlowestRateHz = 0.0101f;

float finiteOrSilence(float sample)
{
    return std::isfinite(sample) ? sample : 0.0f;
}

}   // namespace

CVibrato::CVibrato() : mLeft(new float[kLineLength]()), mRight(new float[kLineLength]())
{
    mLFO.setShape(0);
    mLFO.setSampleRate(44100.0);
    mLFO.setFrequency(6.0);
    mLFO.reset();
}

CVibrato::~CVibrato() = default;

void CVibrato::setSampleRate(float rate)
{
    if (!(rate > 0.0f) || !std::isfinite(rate)) {
        return;
    }
    mSampleRate = rate;
    mLFO.setSampleRate(rate);
}

void CVibrato::setParameter(int index, float value)
{
    if (!std::isfinite(value)) {
        return;
    }
    switch (index) {
    case kStartPhase:
        mLFO.setStartPhase(value);
        break;
    case kRateHz:
        mLFO.setFrequency(value);
        mOnTarget = value > kSlowestRateHz ? 1.0f : 0.0f;
        break;
    case kDepth: {
        const float depth = std::clamp(value, 0.0f, 1.0f);
        const float swing = std::trunc(0.05f * mSampleRate * depth * depth);
        mDepthTarget = std::min(kMaximumCentreDelay, swing / 2.0f);
        break;
    }
    default:
        break;
    }
}

void CVibrato::reset()
{
    std::fill(mLeft.get(), mLeft.get() + kLineLength, 0.0f);
    std::fill(mRight.get(), mRight.get() + kLineLength, 0.0f);
    mWriteIndex = 1;
    mLFO.reset();
    mDelay = 0.0f;
}

void CVibrato::clear()
{
    reset();
    mDepth = mDepthTarget;
    mOn = mOnTarget;
}

void CVibrato::processSample(float inL, float inR, float* outL, float* outR)
{
    // The tiny constants keep the smoothing out of denormal numbers.
    mDepth += kAntiDenormal + (mDepthTarget - mDepth) * kDepthSmoothing;
    // Two steps of the on/off glide. A step that leaves it where it is leaves the second there too;
    // skipping then lets the samples that follow go ahead without waiting for the steps' arithmetic.
    const float once = mOn + (kAntiDenormal + (mOnTarget - mOn) * kOnOffSmoothing);
    if (once != mOn) {
        mOn = once;
        mOn += kAntiDenormal + (mOnTarget - mOn) * kOnOffSmoothing;
    }
    const float lfo = static_cast<float>(mLFO.getSample());
    mDelay += kAntiDenormal + kDelaySmoothing * (mDepth * (1.0f + lfo) * mOn - mDelay);
    mDelay = std::clamp(mDelay, 0.0f, 65536.0f);

    float position = static_cast<float>(mWriteIndex) - mDelay;
    while (position < 1.0f) {
        position += static_cast<float>(kRingLength);
    }
    // Rounding can lift a position just below 1 to the ring's end plus one; it reads the end.
    const int i = std::min(static_cast<int>(position), kRingLength);
    const float t = std::min(position - static_cast<float>(i), 1.0f);
    *outL = mLeft[i - 1] + (mLeft[i] - mLeft[i - 1]) * t;
    *outR = mRight[i - 1] + (mRight[i] - mRight[i - 1]) * t;

    // The input is written after the read: whoever passes the same variables in and out still
    // hears a delayed signal.
    inL = finiteOrSilence(inL);
    inR = finiteOrSilence(inR);
    mLeft[mWriteIndex] = inL;
    mRight[mWriteIndex] = inR;
    if (++mWriteIndex >= kRingLength + 1) {
        mLeft[0] = inL;
        mRight[0] = inR;
        mWriteIndex = 1;
    }
}

}   // namespace FX
}   // namespace DSP
