// The Vocorra's signal engine: an LFO sweeps a vowel through three resonant bands per channel,
// mixed with the dry input and robotised by a sample-and-hold stage.
#pragma once

#include "CFXBase.h"
#include "libFXBitcrusher.h"

#include <atomic>

namespace libFX {

// The LFO moves a vowel position v (a triangle over one cycle, 1 at the cycle's start and end, 0 in
// its middle); v sets the centre frequencies and gains of three state-variable band-passes that run
// in parallel on each channel. Their sum, scaled by 8 and the wet gain, is added to the dry input;
// the crusher then holds samples at the crusher rate, mixed by the wet gain.
//
// Slots (setParameter): 0 dry gain, 1 wet gain, 2 mix (sets wet = mix and dry = 1 - mix), 3 LFO
// rate in Hz, 4 stereo phase offset in cycles (channel 1 runs this far ahead of channel 0), 5
// formant 0 .. 1 (the three bands scaled by 0.5 .. 2), 6 crusher rate in Hz (44100: no hold).
//
// Threads: process, processChannel, resetLfo and setVowelShift on the audio thread. setParameter on
// any thread: each slot is one relaxed atomic float, read once per block. setSampleRate and reset
// must not overlap process (the shell calls them between blocks).
class CFX_Vocorra : public CFXBase
{
public:
    enum Slot : int
    {
        kDryGain = 0,
        kWetGain = 1,
        kMix = 2,
        kLfoRate = 3,
        kStereoPhase = 4,
        kFormant = 5,
        kCrusherRate = 6,
        kNumSlots = 7
    };

    CFX_Vocorra();
    ~CFX_Vocorra() override = default;

    // frames of both channels; out may be in. A block of 0 frames changes nothing. A channel whose
    // filters stop being finite (a NaN or infinity in the input) starts again from rest at the end
    // of the block, and so does the crusher.
    void process(float** in, float** out, int frames, double position) override;
    // Positive finite rates only.
    void setSampleRate(float rate) override;
    // Indexes 0 .. 6; others, and values that are not finite, are ignored.
    void setParameter(int index, float value) override;
    // Clears the filters and the crusher; the LFO phases stay.
    void reset() override;

    // One channel of one block, the LFO phase of that channel advanced by the block.
    void processChannel(const float* in, float* out, int channel, int frames, float dry, float wet);
    // Both LFO phases from a position in samples: the position within the current LFO period. A rate
    // that is not above 0 puts both phases at 0; a position that is not finite changes nothing.
    void resetLfo(float position);
    // Added to the LFO phase before the vowel position is taken, in cycles. Audio thread.
    void setVowelShift(float cycles);

    float getParameter(int index) const;
    float getLfoPhase(int channel) const { return mLfoPhase[channel & 1]; }
    float getVowelShift() const { return mVowelShift; }

private:
    struct BandState
    {
        float lowPass = 0.0f;
        float bandPass = 0.0f;
        float highPass = 0.0f;
    };

    // Band 1, 2 and 3 side by side in the first three lanes of one vector (the fourth stays 0).
    using BandLanes = float __attribute__((vector_size(16)));
    // What one channel carries from sample to sample: its LFO phase and its three bands' states.
    struct ChannelRun
    {
        float phase;
        BandLanes lowPass, bandPass, highPass;
    };
    // The block's settings every sample of both channels reads.
    struct BlockSettings
    {
        float increment;   // LFO cycles per sample
        float k;           // coefficient per band frequency
        float shift;
        float wetScale;
        float dry;

        bool isInCycle() const
        {
            return increment >= 0.0f && increment < 1.0f && shift >= -1.0f && shift <= 1.0f;
        }
    };

    BlockSettings blockSettings(float dry, float wet) const;
    // The channel's run with its phase limited to 0 .. 1 (stored back so).
    ChannelRun startRun(int channel);
    void storeRun(int channel, const ChannelRun& run);
    // One sample of one channel: advances the run and answers the output sample. kInCycle: the
    // block's LFO step lies in 0 .. 1 and its vowel shift in -1 .. 1, so that the phase and the
    // vowel position wrap by whole cycles found with comparisons (the same results, quicker).
    template <bool kInCycle>
    static float runSample(ChannelRun& run, float sample, const BlockSettings& settings);
    template <bool kInCycle>
    void runStereo(const float* inLeft, const float* inRight, float* outLeft, float* outRight, int frames,
                   const BlockSettings& settings);
    bool isChannelFinite(int channel) const;
    void clearChannel(int channel);

    std::atomic<float> mSlots[kNumSlots] = {0.0f, 1.0f, 1.0f, 0.1f, 0.0f, 0.5f, 44100.0f};
    float mLfoPhase[2] = {0.0f, 0.0f};
    BandState mBands[2][3];
    float mVowelShift = 0.0f;
    libFXBitcrusher mCrusher;
};

}   // namespace libFX
