// A three-band saturator on the four-way crossover: per-band drive and gain, solo and mute.
#pragma once

#include "CFXBase.h"
#include "tavic2/CrossOver4Way.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace libFX {

// The record simulator's tone stage. Each stereo frame is split into three bands (lower split of
// the middle split's low band; the middle split's high band through compensation cascade B), each
// band is gated, shaped by its drive and scaled by its gain, and the sum is blended with the
// unshaped band sum by the mix. The two split frequencies, the mix and the band gains glide per
// sample; a split is redesigned on every sample while its frequency is more than about 0.71 Hz from
// the target (the designer lives on the stack, nothing allocates).
//
// Kept as saved sound relies on it: a fresh instance glides its splits up from 0 Hz, its band gains
// up from 0, and a band shaper outputs 0 until its drive is set.
//
// Threads: setParameter from any thread (single values, read by the next block; solo and mute
// actions come from one thread at a time); process on the audio thread; setSampleRate and reset
// touch the crossover and never overlap process.
class libFXMBDistortion : public CFXBase
{
public:
    static constexpr int kBands = 3;
    enum Parameter : int
    {
        kMix = 0,
        kLowerSplitHz = 1,
        kMiddleSplitHz = 2,
        kSoloBand1 = 3,    // 3, 4, 5: on when value > 0.5
        kMuteBand1 = 6,    // 6, 7, 8: on when value > 0.5
        kDriveBand1 = 9,   // 9, 10, 11: 0 clean .. 1 the shaping table's curve
        kGainBand1 = 12,   // 12, 13, 14: dB
    };

    libFXMBDistortion();

    // Bypassed: copies in to out. Otherwise each frame as above; when both pointers of bandSum are
    // given the unshaped band sum (the input through the crossover's allpasses) is written there.
    void process(float** in, float** out, int frames, double position, float** bandSum);
    void process(float** in, float** out, int frames, double position) override;
    void setSampleRate(float rate) override;
    // Indexes as Parameter; others and non-finite values are ignored.
    void setParameter(int index, float value) override;
    // Clears the crossover and snaps the glides to their targets.
    void reset() override;

    bool isSoloed(int band) const { return mSolo[band]; }
    bool isMuted(int band) const { return mMute[band]; }
    tavic2::CrossOver4Way& getCrossover() { return mCrossover; }

private:
    struct Shaper
    {
        float k = 0.0f;
        float d = 0.0f;
        float oneMinusD = 0.0f;
        float sc = 0.0f;
    };

    static constexpr int kChunkFrames = 64;   // frames split at once while the splits rest
    // |mix| at rest at or below which the blend is taken as the band sum: (wet - sum) x mix then
    // lies some 240 dB below the bands.
    static constexpr float kNegligibleMix = 1e-12f;

    // Audio thread: up to kChunkFrames frames; bandSum holds two channel pointers or two nulls.
    void processChunk(const float* inL, const float* inR, float* outL, float* outR, float** bandSum,
                      int frames);
    // Audio thread: the blend of a chunk's bands with the mix and gains at rest.
    void mixSettledChunk(const float (&bandL)[kBands][kChunkFrames],
                         const float (&bandR)[kBands][kChunkFrames], const float* gate, float* outL,
                         float* outR, float** bandSum, int frames);
    void applySolo(int band, bool isOn);
    void applyMute(int band, bool isOn);
    void publishGates();
    void rebuildStaleShapers();
    inline float shape(int band, float x) const;

    tavic2::CrossOver4Way mCrossover;
    std::atomic<float> mMixTarget{1.0f};
    std::atomic<float> mLowerTargetHz{0.0f};
    std::atomic<float> mMiddleTargetHz{0.0f};
    std::atomic<float> mGainTarget[kBands] = {};
    std::atomic<float> mDrive[kBands] = {};
    std::atomic<bool> mShaperStale[kBands] = {};
    std::atomic<float> mGate[kBands] = {1.0f, 1.0f, 1.0f};
    // Audio thread only.
    float mMix = 1.0f;
    float mLowerHz = 0.0f;
    float mMiddleHz = 0.0f;
    float mGain[kBands] = {};
    Shaper mShapers[kBands];
    // The thread that sets solo and mute.
    bool mSolo[kBands] = {};
    bool mMute[kBands] = {};
};

inline float libFXMBDistortion::shape(int band, float x) const
{
    const Shaper& s = mShapers[band];
    const float magnitude = std::fabs(x);
    const float y =
        s.oneMinusD * x + s.d * s.sc * (s.k + magnitude) * x / (x * x + 1.0f + (s.k - 1.0f) * magnitude);
    return std::min(std::max(y, -1.0f), 1.0f);
}

}   // namespace libFX
