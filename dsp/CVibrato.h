// Stereo vibrato: a fractional delay per channel, swept by a sine LFO.
#pragma once

#include "CFastLFO.h"

#include <memory>

namespace DSP {
namespace FX {

// Each channel runs through a ring of 65535 samples read at write position - delay, interpolated
// linearly, where the delay swings between 0 and twice the depth at the LFO's rate. The read lies
// one sample behind the write, so a depth of 0 delays by exactly one sample.
//
// Depth, delay and the on/off fade are smoothed per sample, so parameter moves never click. A rate
// of 0.0101 Hz or less fades the modulation out instead of stopping the LFO.
//
// Built off the audio thread (the rings are allocated there); setters and processSample run on one
// thread at a time and never allocate. Non-finite settings are ignored and non-finite input is
// written as silence.
class CVibrato
{
public:
    enum ParameterIndex : int
    {
        kStartPhase = 0,   // cycles, handed to the LFO
        kRateHz = 2,
        kDepth = 3,   // 0 .. 1: a centre delay of 0.025 x rate x depth^2 samples (275.5 at 0.5, 44.1 kHz)
    };

    static constexpr int kRingLength = 65535;
    static constexpr float kMaximumCentreDelay = 65526.0f;

    CVibrato();
    virtual ~CVibrato();

    CVibrato(const CVibrato&) = delete;
    CVibrato& operator=(const CVibrato&) = delete;

    // Positive rates only; restarts the LFO at its start phase. The depth in samples follows at the
    // next depth setting.
    void setSampleRate(float rate);
    void setParameter(int index, float value);
    void processSample(float inL, float inR, float* outL, float* outR);
    // Clears both rings, sets the write position to 1 and the smoothed delay to 0, and restarts the
    // LFO; the smoothed depth and on/off fade keep gliding from where they are.
    void reset();
    // As reset, and the smoothed depth and on/off fade jump to their targets.
    void clear();

    float getCentreDelayTarget() const { return mDepthTarget; }
    float getSmoothedDelay() const { return mDelay; }

private:
    Generators::CFastLFO mLFO;
    // Positions 1 .. 65535 form the ring; position 0 repeats position 65535 for the interpolation.
    std::unique_ptr<float[]> mLeft;
    std::unique_ptr<float[]> mRight;
    int mWriteIndex = 1;
    float mSampleRate = 44100.0f;
    float mDepthTarget = 0.0f;   // samples
    float mDepth = 0.0f;
    float mDelay = 0.0f;   // samples, smoothed
    float mOnTarget = 1.0f;
    float mOn = 1.0f;
};

}   // namespace FX
}   // namespace DSP
