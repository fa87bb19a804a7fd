// The stereo look-ahead limiter at the end of every product's signal chain.
#pragma once

#include "CSimpleStereoDelay.h"

// Keeps the output at or below full scale: the largest peak of a look-ahead window drives an
// envelope with a 1 ms attack and a release set in milliseconds (1 ms or less selects the
// automatic, program-dependent release), the signal is delayed by the window so the gain reaches
// each peak in time, and a per-channel safety stage catches what the envelope misses.
//
// Call order: setSampleRate, setLookAhead, setBlocksize (at least once) before the first process.
// setSampleRate, setLookAhead and setBlocksize allocate: main thread, or the audio thread between
// blocks when a host raises the block size there; never while process runs. setParameter may
// run on any thread (single floats). process runs on the audio thread and never allocates.
class FXLimiter final
{
public:
    enum ParameterIndex : int
    {
        kReleaseMs = 3,
        kOutputLevel = 4,
        kBypass = 5,
    };

    FXLimiter();
    ~FXLimiter();

    FXLimiter(const FXLimiter&) = delete;
    FXLimiter& operator=(const FXLimiter&) = delete;

    // Also sets the look-ahead again for the new rate, so window and signal delay stay equal
    // and no peak passes the window.
    virtual void setSampleRate(float rate);
    // Clears the signal delay and the window; envelope and current gain back to 1.
    virtual void reset();
    virtual void setBlocksize(long frames);

    // Window and signal delay become trunc(ms x rate / 1000 + 1) samples (a new zeroed window).
    void setLookAhead(float ms);
    void setParameter(int index, float value);

    // Limits both channels in place; frames never exceeds the last setBlocksize. Input samples that
    // are not finite count as silence, so the output is always finite and within full scale. left
    // and right may be one buffer (a mono host bus). Input samples
    // that are not finite count as silence, so the output is always finite and within full scale.
    void process(float* left, float* right, long frames);

    float getCurrentGain() const { return mCurrentGain; }
    long getLookAheadSamples() { return mSignalDelay.getDelayTimeSamples(); }
    long getWindowLength() const { return mWindowLength; }
    float getAutomaticReleaseMs() const { return mAutomaticReleaseMs; }

private:
    void updateFactors();
    float windowMaximum() const;
    // Envelope, gain and safety stage over the delayed block, with the window maxima as targets.
    template <bool kAutomaticRelease>
    void applyGains(float* left, float* right, long frames, float outputMultiplier);

    float mAttackFactor = 1.0f;
    float mReleaseFactor = 1.0f;
    float mThreshold = 1.0f;
    float mInverseRatio = 0.0001f;
    float mAttackMs = 1.0f;
    float mReleaseMs = 50.0f;
    float mOutputLevel = 1.0f;
    float mEnvelope = 0.0f;
    float mGainBelowThreshold = 1.0f;
    float mKneeConstant = 1.0f;
    float* mWindow = nullptr;
    long mWindowPosition = 0;
    long mWindowLength = 221;
    float mCurrentGain = 1.0f;
    bool mBypass = false;
    DSP::DELAY::CSimpleStereoDelay mSignalDelay;
    float mOutputFactor = 1.0f;
    float mRunningMaximum = 0.0f;
    float* mBlockMaxima = nullptr;
    long mBlockMaximaLength = 0;
    float mClipEnvelopeLeft = 0.0f;
    float mClipEnvelopeRight = 0.0f;
    long mCountdown = 0;
    float mAutomaticReleaseMs = 0.0f;
    float mAutomaticRiseFactor = 1.0f;
    float mAutomaticFallFactor;
    float mSampleRate = 44100.0f;
    float mLookAheadMs = 5.0f;
};
