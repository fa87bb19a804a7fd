// The multiband mid/side engine: up to four bands, each with its own mid level, side level and gain.
#pragma once

#include "CFXBase.h"
#include "CSwitchDeclicker.h"
#include "CriticalSection.h"
#include "libFXAutoBuffer.h"
#include "tavic2/CrossOver4Way.h"

#include <atomic>
#include <cmath>

namespace libFX {

// Splits the stereo input into one to four bands with the four-way crossover, gives each band its
// own mid level, side level and gain (and mute), and mixes the sum of the processed bands with the
// sum of the unprocessed ones. Because the dry path is that sum too, mix 0 gives the input through
// the allpasses of the splits in use, in phase with the processed bands.
//
// Split frequencies glide towards new targets in steps of one millisecond (the block is cut into
// 1 ms chunks while they glide); levels, gains and mix glide per sample. A new band count or slope
// cannot glide: the audio thread fades the output out over 3 ms, switches, and fades it back in
// (a reset switches at once).
//
// Threads: process on the audio thread. setParameter, setBandMuteState, reset, setSampleRate and
// setBlockSize on the thread that changes parameters or state (automation may arrive on the audio
// thread). Targets, mute factors, the gliding flag and the requested band count and slope are
// single values read at the next frame or chunk. Whatever redesigns the crossover or replaces the
// buffers outside processing (reset, rate, block size) must not overlap it: process holds the
// engine's lock for the whole call and those operations hold it while they run. They hold it
// briefly (a few designs at most); the buffers are allocated before the lock is taken and only
// swapped under it.
class CSpreadmix : public CFXBase
{
public:
    static constexpr int kMaxBands = 4;
    enum Parameter : int
    {
        kMix = 0,
        kSplit1Hz = 1,   // 1, 2, 3
        kBandCount = 4,
        kSlope = 5,       // index into the slope table
        kSideBand1 = 6,   // side level of band b: 6 + 3 (b - 1)
        kMidBand1 = 7,    // mid level: 7 + 3 (b - 1)
        kGainBand1 = 8,   // linear gain: 8 + 3 (b - 1)
    };

    // The slope table (dB per octave) is the effect's and is not owned.
    CSpreadmix(const int* slopeTable, int slopeCount);
    ~CSpreadmix() override = default;

    // Never more frames per piece than the block size last given; longer blocks run in pieces.
    void process(float** in, float** out, int frames, double position) override;
    void setSampleRate(float rate) override;
    // Indexes as Parameter (n = int(value + 0.02) for the band count and the slope); others and
    // values that are not finite are ignored.
    void setParameter(int index, float value) override;
    void reset() override;
    // Allocates both band buffers for this many frames (before taking the lock).
    void setBlockSize(int frames) override;

    // Each band's mute factor: 0 when its flag is set, else 1.
    void setBandMuteState(bool mute1, bool mute2, bool mute3, bool mute4);

    // For tests and displays: the glide state (audio thread's values, read without the lock).
    int getBandCount() const { return mBandCount; }   // the one in use (a new one waits for its fade)
    int getGlideChunkFrames() const { return mGlideChunkFrames; }
    bool isGliding() const { return mIsGliding.load(); }
    float getCurrentSplitHz(int split) const { return mCurrentSplitHz[split]; }
    float getTargetSplitHz(int split) const { return mTargetSplitHz[split].load(); }
    tavic2::CrossOver4Way& getCrossover() { return mCrossover; }

private:
    struct Band
    {
        float gain = 1.0f;
        std::atomic<float> targetGain{1.0f};
        float side = 1.0f;
        std::atomic<float> targetSide{1.0f};
        float mid = 1.0f;
        std::atomic<float> targetMid{1.0f};
        std::atomic<float> muteFactor{1.0f};
    };
    // Single-precision direct form I state of the compensation cascades in the four-band form.
    struct CompensationState
    {
        float x1[tavic2::CrossOver4Way::kCompensationStages][2] = {};
        float x2[tavic2::CrossOver4Way::kCompensationStages][2] = {};
        float y1[tavic2::CrossOver4Way::kCompensationStages][2] = {};
        float y2[tavic2::CrossOver4Way::kCompensationStages][2] = {};

        bool isFinite() const
        {
            for (int i = 0; i < tavic2::CrossOver4Way::kCompensationStages; ++i) {
                for (int ch = 0; ch < 2; ++ch) {
                    if (!std::isfinite(x1[i][ch]) || !std::isfinite(x2[i][ch]) || !std::isfinite(y1[i][ch]) ||
                        !std::isfinite(y2[i][ch])) {
                        return false;
                    }
                }
            }
            return true;
        }
    };
    struct CompensationCoefficients
    {
        int stages = 0;
        float b0[tavic2::CrossOver4Way::kCompensationStages] = {};
        float b1[tavic2::CrossOver4Way::kCompensationStages] = {};
        float b2[tavic2::CrossOver4Way::kCompensationStages] = {};
        float a1[tavic2::CrossOver4Way::kCompensationStages] = {};
        float a2[tavic2::CrossOver4Way::kCompensationStages] = {};
    };

    void processLocked(float** in, float** out, int frames);
    void innerPass(const float* inL, const float* inR, float* outL, float* outR, int frames, int bandCount);
    void advanceSplits(int bandCount);
    void splitFrames(const float* inL, const float* inR, int frames, int bandCount);
    void splitFourBandsInSinglePrecision(float inL, float inR, float* left, float* right);
    void applyWaitingChanges();
    void applyBandCount(int bandCount);
    void tuneSplitsInUse(int bandCount);
    void tuneSplit(int split, int bandCount);
    void copyCompensationCoefficients();
    void clearCompensationState();
    float* channel(libFXAutoBuffer<float>& buffer, int index) { return buffer.get() + index * mBufferFrames; }

    const int* mSlopeTable;
    int mSlopeCount;
    tavic2::CrossOver4Way mCrossover;
    libFXAutoBuffer<float> mSplitBuffer;   // the bands as split (the dry path), 8 channels
    libFXAutoBuffer<float> mWorkBuffer;    // the bands processed in place (the wet path)
    long mBufferFrames = 0;                // channel length of both buffers
    int mBandCount = 3;                    // in use; the audio thread's (and reset's)
    int mSlope = 24;                       // in use, dB per octave
    std::atomic<int> mRequestedBandCount{3};
    std::atomic<int> mRequestedSlope{24};
    DSP::CSwitchDeclicker mDeclicker;
    Band mBands[kMaxBands];
    float mMix = 0.5f;
    std::atomic<float> mTargetMix{0.5f};
    float mCurrentSplitHz[3] = {200.0f, 4000.0f, 8000.0f};
    // Differ from the current values so the first block glides and tunes the crossover.
    std::atomic<float> mTargetSplitHz[3] = {205.0f, 4005.0f, 8005.0f};
    Core::Threads::CriticalSection mLock;
    int mGlideChunkFrames = 44;
    std::atomic<bool> mIsGliding{false};
    CompensationCoefficients mCompensation[2];   // A, B
    CompensationState mCompensationState[2];
};

}   // namespace libFX
