// Grain pitch stage: a two-tap delay-line transposer with squared-cosine windows.
#pragma once

#include "EllipticSubBandFilter.h"
#include "StereoBiquadCascade.h"

#include <memory>

namespace tavic {

// Two read taps half a grain apart move through a delay line at a speed set by the pitch factor;
// each is faded by cos^2 of its distance so their sum stays level. A dry copy, delayed by half a
// grain, serves the dry/wet mix. Optional per channel: an elliptic anti-aliasing low-pass on the
// written signal (for upward transposition), feedback and a reverse mode.
//
// The lines (four of 2 MB) are allocated at construction only. Setters and processing run on the
// owning engine's audio thread; nothing locks. This class runs at a fixed 44100 Hz (setSampleRate
// ignores its argument); SemivoGrainAdaptive runs at the host's rate.
class Semivo
{
public:
    static constexpr int kLineLength = 262144;

    Semivo();
    virtual ~Semivo();
    Semivo(const Semivo&) = delete;
    Semivo& operator=(const Semivo&) = delete;

    // Accepted when ms >= 1, ms differs from the target, and the grain fits the line; the length in
    // use glides towards it sample by sample.
    void setGrainLength(double ms);
    void setDetuneCoarse(double semitones);
    void setDetuneFine(double cents);
    void updateDistanceVariables();
    // Recomputes the grain and the pitch from the stored (fixed) rate; the argument is not used.
    void setSampleRate(double sampleRate);

    // A factor: 0.9 feeds 90 % of the shifted signal back into the line.
    void setFeedback(double feedback) { mFeedback = feedback; }
    void setMix(double mix)
    {
        mMix = mix;
        mDryShare = 1.0 - mix;
    }
    // Percent wet: 100 is the shifted signal alone.
    void setDryWet(double percent) { setMix(percent / 100.0); }
    // Stored only: the step does not apply it.
    void setNegativePolarity(bool negative) { mPolarity = negative ? -1.0 : 1.0; }
    void setReverse(bool reverse) { mReverse = reverse; }
    // Only the flag; the filters go on from where they were.
    void setAntiAlias(bool antiAlias) { mAntiAlias = antiAlias; }
    // The flag; switched on, both filters start again from silence at their target sub-division.
    // What is written cross-fades between the plain and the filtered signal over 2 ms, so the
    // switch does not click.
    void setAntiAliasing(bool on);
    // Silence: clears the four lines and the filters; the grain length in use jumps to the one
    // asked for and tap 1 sits a whole grain behind the write position. Clears 8 MB.
    void reset();

    // Audio thread: one stereo sample in place.
    void getSampleFrameStereo(double& left, double& right);
    void processSample(double& left, double& right) { getSampleFrameStereo(left, right); }
    // Audio thread: n stereo samples in place.
    void processStereo(float* left, float* right, int n);
    // Audio thread: n stereo frames in place, as n calls of getSampleFrameStereo; when halfGrains
    // is given, it receives each frame's half grain as it was before that frame.
    void runFrames(double* left, double* right, int n, int* halfGrains);

    int getGrainSamples() const { return mGrainSamples; }
    int getHalfGrain() const { return mHalfGrain; }
    double getPitchFactor() const { return mPitchFactor; }
    double getPolarity() const
    {
        return mPolarity;
    }   // kept for the stage's other users; the step ignores it
    double getGrainLengthInUse() const { return mGrainLengthInUseMs; }
    double getSampleRate() const { return mSampleRate; }
    double getFeedback() const { return mFeedback; }
    double getMix() const { return mMix; }
    double getDetuneCoarse() const { return mDetuneCoarse; }
    double getDetuneFine() const { return mDetuneFine; }
    double getDistance1() const { return mDistance1; }
    bool isAntiAliasing() const { return mAntiAlias; }
    double getTargetGrainLength() const { return mTargetGrainLengthMs; }
    const EllipticSubBandFilter& getFilter(int channel) const
    {
        return channel == 0 ? mFilterLeft : mFilterRight;
    }

protected:
    // The rate that setSampleRate then works from; for derived stages that follow the host.
    void storeSampleRate(double rate) { mSampleRate = rate; }

private:
    void updatePitch();
    void resetFilters();

    int mLineLength = kLineLength;
    std::unique_ptr<double[]> mWetLeft;
    std::unique_ptr<double[]> mWetRight;
    std::unique_ptr<double[]> mDryLeft;
    std::unique_ptr<double[]> mDryRight;
    int mWriteIndex = 1;
    double mDistance1 = 0.0;
    double mDistance2 = 0.0;
    double mGrainReciprocal = 0.0;
    int mGrainSamples = 882;   // always even
    int mHalfGrain = 441;
    double mDistanceIncrement = 0.0;   // 1 - pitch factor
    double mPitchFactor = 1.0;
    double mDetuneCoarse = 7.0;   // semitones
    double mDetuneFine = 0.0;     // cents
    double mSampleRate = 44100.0;
    double mTargetGrainLengthMs = 20.0;
    double mGrainLengthInUseMs = 20.0;
    double mFeedback = 0.0;
    double mDryShare = 0.0;
    double mMix = 1.0;
    double mPolarity = 1.0;
    bool mReverse = false;
    bool mAntiAlias = false;
    int mAntiAliasFadeFrames = 1;
    int mAntiAliasFadeLeft = 0;   // frames of the switch's cross-fade still to run
    // The two filters glide and design; the stereo cascade runs their designs on both channels.
    EllipticSubBandFilter mFilterLeft;
    EllipticSubBandFilter mFilterRight;
    StereoBiquadCascade mAntiAliasCascade;
};

}   // namespace tavic
