// FXLimiter: window phase, envelope, automatic release and safety stage.
#include "FXLimiter.h"

#include "DspMemory.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

namespace {

constexpr float kLn2 = 0.69314718f;
constexpr float kSilence = 1e-12f;

// Share of a distance covered per sample for a half-distance time in ms; 1 for a time of 0.
float attackFactorFor(float ms, float rate)
{
    return ms > 0.0f ? 1.0f - std::exp(-kLn2 / (ms * rate / 1000.0f)) : 1.0f;
}

// Retention per sample for a half-decay time in ms; 1 for a time of 0.
float releaseFactorFor(float ms, float rate)
{
    return ms > 0.0f ? std::exp(-kLn2 / (ms * rate / 1000.0f)) : 1.0f;
}

// The largest absolute sample. A NaN or an infinity would lodge in the window, the envelope and the
// clip envelopes for good (a limiter that never limits again, or one stuck at zero gain): such
// samples are silenced on the way in, and the largest is that of what remains. Four samples at a
// time; the rare block with a bad sample takes a second pass.
float absMaxSilencingNonFinite(float* data, long frames)
{
    using Four = float __attribute__((vector_size(16)));
    using FourBits = int __attribute__((vector_size(16)));
    const FourBits magnitudeMask = {0x7fffffff, 0x7fffffff, 0x7fffffff, 0x7fffffff};
    const Four largestFinite = {FLT_MAX, FLT_MAX, FLT_MAX, FLT_MAX};
    Four largest = {0.0f, 0.0f, 0.0f, 0.0f};
    FourBits bad = {0, 0, 0, 0};
    long i = 0;
    for (; i + 4 <= frames; i += 4) {
        Four x;
        std::memcpy(&x, data + i, sizeof(x));
        const Four magnitude = reinterpret_cast<Four>(reinterpret_cast<FourBits>(x) & magnitudeMask);
        bad |= !(magnitude <= largestFinite);
        largest = largest < magnitude ? magnitude : largest;
    }
    float result = std::max(std::max(largest[0], largest[1]), std::max(largest[2], largest[3]));
    bool isAllFinite = (bad[0] | bad[1] | bad[2] | bad[3]) == 0;
    for (; i < frames; ++i) {
        const float magnitude = std::fabs(data[i]);
        isAllFinite = isAllFinite && magnitude <= FLT_MAX;
        result = std::max(result, magnitude);
    }
    if (isAllFinite) {
        return result;
    }
    result = 0.0f;
    for (long k = 0; k < frames; ++k) {
        if (!std::isfinite(data[k])) {
            data[k] = 0.0f;
        }
        result = std::max(result, std::fabs(data[k]));
    }
    return result;
}

}   // namespace

FXLimiter::FXLimiter()
    // Computed once, at 44100 Hz, as stored settings have always sounded.
    : mAutomaticFallFactor(std::min(1.0f, 1.0f - std::pow(0.01f, 1.0f / (0.05f * 44100.0f))))
{
    mSignalDelay.setSampleRate(44100.0f);
    setLookAhead(5.0f);
    updateFactors();
}

FXLimiter::~FXLimiter()
{
    delete[] mWindow;
    DSP::MEMORY::freeBuffer(mBlockMaxima);
}

void FXLimiter::updateFactors()
{
    mAttackFactor = attackFactorFor(mAttackMs, mSampleRate);
    mReleaseFactor = releaseFactorFor(mReleaseMs, mSampleRate);
    mKneeConstant = std::pow(mThreshold, 1.0f - mInverseRatio);
    mOutputFactor = 0.5f * (1.0f / mKneeConstant + 1.0f);
}

void FXLimiter::setSampleRate(float rate)
{
    if (!(rate > 0.0f) || !std::isfinite(rate)) {
        return;
    }
    mSampleRate = rate;
    updateFactors();
    mSignalDelay.setSampleRate(rate);
    setLookAhead(mLookAheadMs);
}

void FXLimiter::setLookAhead(float ms)
{
    const long samples = std::max(1L, static_cast<long>(ms * mSampleRate / 1000.0f + 1.0f));
    float* window = new float[samples + 1]();
    delete[] mWindow;
    mWindow = window;
    mWindowPosition = 0;
    mWindowLength = samples;
    mLookAheadMs = ms;
    mSignalDelay.setDelaySamples(samples);
}

void FXLimiter::setBlocksize(long frames)
{
    mRunningMaximum = 0.0f;
    float* maxima = DSP::MEMORY::getEmptyBufferFloat(std::max(frames, 1L));
    if (!maxima) {
        return;   // the old array stays, with its length
    }
    DSP::MEMORY::freeBuffer(mBlockMaxima);
    mBlockMaxima = maxima;
    mBlockMaximaLength = std::max(frames, 1L);
}

void FXLimiter::setParameter(int index, float value)
{
    switch (index) {
    case kReleaseMs:
        mReleaseMs = value;
        break;
    case kOutputLevel:
        mOutputLevel = value;
        break;
    case kBypass: {
        const bool bypass = value >= 0.5f;
        if (bypass && !mBypass) {
            mCurrentGain = 1.0f;
        }
        mBypass = bypass;
        break;
    }
    default:
        break;
    }
    updateFactors();
    mGainBelowThreshold = 1.0f;
}

void FXLimiter::reset()
{
    mSignalDelay.reset();
    std::fill(mWindow, mWindow + mWindowLength + 1, 0.0f);
    mEnvelope = 1.0f;
    mCurrentGain = 1.0f;
}

float FXLimiter::windowMaximum() const
{
    // Four running maxima side by side: the window holds absolute values only, so the order in
    // which they are compared does not matter.
    using Four = float __attribute__((vector_size(16)));
    Four largest = {mWindow[0], mWindow[0], mWindow[0], mWindow[0]};
    long i = 0;
    for (; i + 4 <= mWindowLength; i += 4) {
        Four values;
        std::memcpy(&values, mWindow + i, sizeof(values));
        largest = largest < values ? values : largest;
    }
    float result = std::max(std::max(largest[0], largest[1]), std::max(largest[2], largest[3]));
    for (; i < mWindowLength; ++i) {
        result = std::max(result, mWindow[i]);
    }
    return result;
}

void FXLimiter::process(float* left, float* right, long frames)
{
    frames = std::min(frames, mBlockMaximaLength);
    if (frames <= 0 || !mBlockMaxima) {
        return;
    }
    const float leftPeak = absMaxSilencingNonFinite(left, frames);
    const float rightPeak = absMaxSilencingNonFinite(right, frames);
    if (mBypass) {
        for (long i = 0; i < frames; ++i) {
            mWindow[mWindowPosition] = std::max(std::fabs(left[i]), std::fabs(right[i]));
            if (++mWindowPosition >= mWindowLength) {
                mWindowPosition = 0;
            }
            mSignalDelay.processReplace(left[i], right[i]);
        }
        mRunningMaximum = 0.0f;
        return;
    }

    const float outputMultiplier = mOutputLevel * mOutputFactor;
    const bool automaticRelease = mReleaseMs <= 1.0f;

    // Window phase: the running maximum of the last window length samples for every sample.
    if (leftPeak < kSilence && rightPeak < kSilence && windowMaximum() < kSilence) {
        std::fill(mBlockMaxima, mBlockMaxima + frames, 0.0f);
    } else {
        // Locals: the compiler cannot keep members in registers next to the sample pointers.
        float* const window = mWindow;
        const long windowLength = mWindowLength;
        long position = mWindowPosition;
        long countdown = mCountdown;
        float runningMaximum = mRunningMaximum;
        for (long i = 0; i < frames; ++i) {
            const float peak = std::max(std::fabs(left[i]), std::fabs(right[i]));
            window[position] = peak;
            if (++position >= windowLength) {
                position = 0;
            }
            if (--countdown <= 0) {
                runningMaximum = windowMaximum();
                countdown = windowLength;
            }
            mBlockMaxima[i] = runningMaximum;
            if (peak > runningMaximum) {
                runningMaximum = peak;
                countdown = windowLength;
            }
        }
        mWindowPosition = position;
        mCountdown = countdown;
        mRunningMaximum = runningMaximum;
    }

    // The gain computed from the window reaches the sample that entered it a look-ahead ago: the
    // whole block goes through the signal delay first (the gains never depend on the delayed
    // signal), then envelope, gain and safety stage run in one loop.
    if (left == right) {
        // One buffer for both channels (a mono host bus): both delay lines take the same samples.
        for (long i = 0; i < frames; ++i) {
            float l = left[i];
            float r = l;
            mSignalDelay.processReplace(l, r);
            left[i] = l;
        }
    } else {
        float* channels[2] = {left, right};
        mSignalDelay.process(channels, channels, frames);
    }

    if (automaticRelease) {
        applyGains<true>(left, right, frames, outputMultiplier);
    } else {
        applyGains<false>(left, right, frames, outputMultiplier);
    }
}

template <bool kAutomaticRelease>
void FXLimiter::applyGains(float* left, float* right, long frames, float outputMultiplier)
{
    // Locals: the compiler cannot keep members in registers next to the sample pointers.
    float envelope = mEnvelope;
    float releaseFactor = mReleaseFactor;
    float automaticReleaseMs = mAutomaticReleaseMs;
    float clipLeft = mClipEnvelopeLeft;
    float clipRight = mClipEnvelopeRight;
    float gain = mCurrentGain;
    const float attackFactor = mAttackFactor;
    const float threshold = mThreshold;
    const float kneeConstant = mKneeConstant;
    const float exponent = mInverseRatio - 1.0f;
    const float gainBelowThreshold = mGainBelowThreshold;
    for (long i = 0; i < frames; ++i) {
        const float target = mBlockMaxima[i];
        if (target > envelope) {
            envelope += (target - envelope) * attackFactor + 1e-19f;
        } else {
            envelope = target + (envelope - target) * releaseFactor + 1e-19f;
        }
        gain = envelope > threshold ? kneeConstant * std::pow(envelope, exponent) : gainBelowThreshold;
        if (kAutomaticRelease && gain != 0.0f) {
            const float reduction = std::clamp(20.0f * std::log10(gain) / -24.0f, 0.0f, 1.0f);
            const float y = 1.0f - reduction;
            const float targetMs = 650.0f * (1.0f - 7.0f * y / (1.0f + 6.0f * y)) + 0.1f + 1.0f;
            const float factor = targetMs > automaticReleaseMs ? mAutomaticRiseFactor : mAutomaticFallFactor;
            automaticReleaseMs += (targetMs - automaticReleaseMs) * factor + 1e-19f;
            releaseFactor = releaseFactorFor(automaticReleaseMs, mSampleRate);
        }

        float l = left[i] * gain;
        float r = right[i] * gain;
        // Safety stage: no sample leaves above full scale.
        const float absLeft = std::fabs(l);
        clipLeft = absLeft > clipLeft ? absLeft : clipLeft + (absLeft - clipLeft) * 0.0001f + 1e-24f;
        if (clipLeft > 1.0f) {
            l /= clipLeft;
        }
        const float absRight = std::fabs(r);
        clipRight = absRight > clipRight ? absRight : clipRight + (absRight - clipRight) * 0.0001f + 1e-24f;
        if (clipRight > 1.0f) {
            r /= clipRight;
        }
        left[i] = l * outputMultiplier;
        right[i] = r * outputMultiplier;
    }
    mEnvelope = envelope;
    mReleaseFactor = releaseFactor;
    mAutomaticReleaseMs = automaticReleaseMs;
    mClipEnvelopeLeft = clipLeft;
    mClipEnvelopeRight = clipRight;
    mCurrentGain = gain;
}
