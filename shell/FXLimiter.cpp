// FXLimiter: window phase, envelope, automatic release and safety stage.
#include "FXLimiter.h"

#include "DspMemory.h"

#include <algorithm>
#include <cmath>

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

// A NaN or an infinity would lodge in the window, the envelope and the clip envelopes for good (a
// limiter that never limits again, or one stuck at zero gain): such samples are silenced on the way in.
void silenceNonFinite(float* data, long frames)
{
    bool allFinite = true;
    for (long i = 0; i < frames; ++i) {
        allFinite &= std::isfinite(data[i]);
    }
    if (allFinite) {
        return;
    }
    for (long i = 0; i < frames; ++i) {
        if (!std::isfinite(data[i])) {
            data[i] = 0.0f;
        }
    }
}

float absMax(const float* data, long frames)
{
    float largest = 0.0f;
    for (long i = 0; i < frames; ++i) {
        largest = std::max(largest, std::fabs(data[i]));
    }
    return largest;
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
    return *std::max_element(mWindow, mWindow + mWindowLength);
}

void FXLimiter::process(float* left, float* right, long frames)
{
    frames = std::min(frames, mBlockMaximaLength);
    if (frames <= 0 || !mBlockMaxima) {
        return;
    }
    silenceNonFinite(left, frames);
    silenceNonFinite(right, frames);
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
    if (absMax(left, frames) < kSilence && absMax(right, frames) < kSilence && windowMaximum() < kSilence) {
        std::fill(mBlockMaxima, mBlockMaxima + frames, 0.0f);
    } else {
        for (long i = 0; i < frames; ++i) {
            const float peak = std::max(std::fabs(left[i]), std::fabs(right[i]));
            mWindow[mWindowPosition] = peak;
            if (++mWindowPosition >= mWindowLength) {
                mWindowPosition = 0;
            }
            if (--mCountdown <= 0) {
                mRunningMaximum = windowMaximum();
                mCountdown = mWindowLength;
            }
            mBlockMaxima[i] = mRunningMaximum;
            if (peak > mRunningMaximum) {
                mRunningMaximum = peak;
                mCountdown = mWindowLength;
            }
        }
    }

    // Gain phase.
    for (long i = 0; i < frames; ++i) {
        const float target = mBlockMaxima[i];
        if (target > mEnvelope) {
            mEnvelope += (target - mEnvelope) * mAttackFactor + 1e-19f;
        } else {
            mEnvelope = target + (mEnvelope - target) * mReleaseFactor + 1e-19f;
        }
        const float gain = mEnvelope > mThreshold ? mKneeConstant * std::pow(mEnvelope, mInverseRatio - 1.0f)
                                                  : mGainBelowThreshold;

        // The gain computed from the window reaches the sample that entered it a look-ahead ago.
        float l = left[i];
        float r = right[i];
        mSignalDelay.processReplace(l, r);

        if (automaticRelease && gain != 0.0f) {
            const float reduction = std::clamp(20.0f * std::log10(gain) / -24.0f, 0.0f, 1.0f);
            const float y = 1.0f - reduction;
            const float targetMs = 650.0f * (1.0f - 7.0f * y / (1.0f + 6.0f * y)) + 0.1f + 1.0f;
            const float factor = targetMs > mAutomaticReleaseMs ? mAutomaticRiseFactor : mAutomaticFallFactor;
            mAutomaticReleaseMs += (targetMs - mAutomaticReleaseMs) * factor + 1e-19f;
            mReleaseFactor = releaseFactorFor(mAutomaticReleaseMs, mSampleRate);
        }

        l *= gain;
        r *= gain;

        // Safety stage: no sample leaves above full scale.
        const float absLeft = std::fabs(l);
        mClipEnvelopeLeft = absLeft > mClipEnvelopeLeft
                                ? absLeft
                                : mClipEnvelopeLeft + (absLeft - mClipEnvelopeLeft) * 0.0001f + 1e-24f;
        if (mClipEnvelopeLeft > 1.0f) {
            l /= mClipEnvelopeLeft;
        }
        const float absRight = std::fabs(r);
        mClipEnvelopeRight = absRight > mClipEnvelopeRight
                                 ? absRight
                                 : mClipEnvelopeRight + (absRight - mClipEnvelopeRight) * 0.0001f + 1e-24f;
        if (mClipEnvelopeRight > 1.0f) {
            r /= mClipEnvelopeRight;
        }

        mCurrentGain = gain;
        left[i] = l * outputMultiplier;
        right[i] = r * outputMultiplier;
    }
}
