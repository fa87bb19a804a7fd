// The fuzz engine: two gliding peak equalisers, a hard clip behind up to 501 times the gain, a mix.
#pragma once

#include "CEQFilter.h"
#include "CFXBase.h"

#include <atomic>

namespace libFX {

// Per channel: the input passes EQ 1 and EQ 2 (cookbook peaking filters, Q 0.9), is multiplied by
// fuzz + 1 and clipped to +-1, turned down by (1 - 0.5 x normalised fuzz) and mixed with the dry
// input. Fuzz, the turn-down and mix move toward their settings by 0.005 of the distance every
// sample (so a jump of the Fuzz setting never steps the level); the EQ
// frequencies and gains by 0.02 every glide interval + 1 samples (about once per millisecond), and
// only there are the two filters redesigned. The glide count runs on across blocks, so hosts with
// small blocks glide as often as those with large ones.
//
// Everything starts at 0 (mix, fuzz, EQ frequencies and gains) and glides toward what the effect
// sends at construction; nothing resets the engine, so filter states and glides run on across
// transport stops and bypass (saved sound relies on it). Input samples that are not finite are
// taken as silence.
//
// Threads: process on the audio thread. setParameter and setNormalisedFuzz from any thread: single
// relaxed atomic values read at the start of each block. setSampleRate where the host holds
// processing off (the shell does).
class libFXGrizzle : public CFXBase
{
public:
    enum Parameter : int
    {
        kMix,       // 0 .. 1
        kFuzz,      // 0 .. 500, the gain before the clip less one
        kEQ1Freq,   // Hz
        kEQ1Gain,   // dB
        kEQ2Freq,
        kEQ2Gain,
        kNumParameters
    };
    static constexpr int kNumEQs = 2;
    // The float one step above the float nearest 0.9; saved sound relies on it.
    static constexpr float kEQQ = 0.90000004f;

    libFXGrizzle();
    ~libFXGrizzle() override = default;

    // Audio thread. in and out may be the same buffers.
    void process(float** in, float** out, int frames, double position) override;
    // Rates below 1 Hz (and not finite) are ignored.
    void setSampleRate(float rate) override;
    // Indexes as Parameter; others and values that are not finite are ignored.
    void setParameter(int index, float value) override;
    // The Fuzz parameter's normalised value, 0 .. 1: how far the clipped signal is turned down.
    void setNormalisedFuzz(float normalised);

    // For tests: the audio thread's state.
    const DSP::Filter::CEQFilter& getEQ(int k) const { return mEQ[k]; }
    int getGlideInterval() const { return mGlideInterval; }
    float getCurrentEQFreq(int k) const { return mEQFreqCurrent[k]; }
    float getCurrentEQGain(int k) const { return mEQGainCurrent[k]; }
    float getCurrentMix() const { return mMixCurrent; }
    float getCurrentFuzz() const { return mFuzzCurrent; }

private:
    // Both EQs 2 % of the way toward their targets, redesigned there.
    void glideEQs(const float* freqTargets, const float* gainTargets);

    float mMixCurrent = 0.0f;
    std::atomic<float> mMixTarget{0.0f};
    float mFuzzCurrent = 0.0f;
    std::atomic<float> mFuzzTarget{0.0f};
    float mNormalisedFuzzCurrent = 0.0f;
    std::atomic<float> mNormalisedFuzzTarget{0.0f};
    float mEQFreqCurrent[kNumEQs] = {};
    std::atomic<float> mEQFreqTarget[kNumEQs] = {};
    float mEQGainCurrent[kNumEQs] = {};
    std::atomic<float> mEQGainTarget[kNumEQs] = {};
    DSP::Filter::CEQFilter mEQ[kNumEQs];
    int mGlideInterval = 44;
    int mGlideCounter = 0;   // samples since the last glide step, across blocks
};

}   // namespace libFX
