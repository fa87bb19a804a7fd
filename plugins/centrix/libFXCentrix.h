// The low-band mono summer: below the split the two channels become one, above it the width is set.
#pragma once

#include "CFXBase.h"
#include "CSwitchDeclicker.h"
#include "CriticalSection.h"
#include "libFXAutoBuffer.h"
#include "tavic2/LinkwitzRileyCrossOverStereo.h"

#include <atomic>
#include <memory>

namespace libFX {

// Splits each channel at one frequency with a Linkwitz-Riley crossover, sums the two low bands to
// mono, keeps the high band stereo with an adjustable width and mixes the result with the split
// input (at mix 0 the input through the crossover's allpass). Listen outputs the mono low band alone.
//
// The split frequency glides in steps of one millisecond and retunes the crossover only after a move
// of more than 5 whole hertz; a change of 1 Hz or less does not glide and reaches the crossover at
// the next reset. Until the first reset or glide the crossover keeps its construction tuning of
// 1000 Hz. Saved sound relies on all of this. Mix and stereo level glide per sample; a mix above
// 0.999 snaps to 1 at the next block. A new slope or listen setting cannot glide: the audio thread
// fades the output out over 3 ms, switches, and fades it back in (a reset switches at once).
//
// Threads: process on the audio thread; setParameter, reset, setSampleRate and setBlockSize on the
// threads that change parameters or state. Targets and the requested slope and listen setting are
// single values read at the next frame or chunk. Reset, rate and block size change the crossover or
// the buffers and so never overlap processing: process holds the engine's lock for the whole call
// and those operations hold it while they run, briefly (buffers are allocated before the lock is
// taken and only swapped under it).
class libFXCentrix : public CFXBase
{
public:
    enum Parameter : int
    {
        kMix = 0,
        kSplitHz = 1,   // limited to 10 .. 22050 Hz
        kSlope = 2,     // index into the slope table
        kListen = 3,    // on when > 0.5
        kStereoLevel = 4,
    };

    // The slope table (dB per octave) is the effect's and is not owned.
    libFXCentrix(const int* slopeTable, int slopeCount);
    ~libFXCentrix() override = default;

    // Never more frames per piece than the block size last given; longer blocks run in pieces.
    void process(float** in, float** out, int frames, double position) override;
    void setSampleRate(float rate) override;
    // Indexes as Parameter; others and values that are not finite are ignored.
    void setParameter(int index, float value) override;
    void reset() override;
    // Replaces the five buffers; throws std::bad_alloc when memory runs out.
    void setBlockSize(int frames) override;

    // For tests: the audio thread's glide state, read without the lock.
    float getCurrentSplitHz() const { return mCurrentSplitHz; }
    float getCurrentMix() const { return mMix; }
    int getGlideChunkFrames() const { return mGlideChunkFrames; }
    tavic2::LinkwitzRileyCrossOverStereo& getCrossover() { return *mCrossover; }

private:
    void applyWaitingChanges();
    void processPiece(const float* inL, const float* inR, float* outL, float* outR, int frames);
    void splitFrames(const float* inL, const float* inR, int offset, int frames);

    float mCurrentSplitHz = 200.0f;
    std::atomic<float> mTargetSplitHz{200.0f};
    bool mIsListening = false;   // in use; the audio thread's (and reset's)
    std::atomic<bool> mRequestedListen{false};
    float mStereoLevel = 1.0f;
    std::atomic<float> mTargetStereoLevel{1.0f};
    libFXAutoBuffer<float> mLowLeft;
    libFXAutoBuffer<float> mLowRight;
    libFXAutoBuffer<float> mHighLeft;
    libFXAutoBuffer<float> mHighRight;
    libFXAutoBuffer<float> mMono;
    std::unique_ptr<tavic2::LinkwitzRileyCrossOverStereo> mCrossover;
    float mMix = 0.0f;
    std::atomic<float> mTargetMix{0.0f};
    const int* mSlopeTable;
    int mSlopeCount;
    int mSlope = 24;   // in use, dB per octave
    std::atomic<int> mRequestedSlope{24};
    DSP::CSwitchDeclicker mDeclicker;
    int mLastAppliedHz = -100;   // whole hertz of the last retune during a glide
    int mGlideChunkFrames = 44;
    long mBufferFrames = 0;
    Core::Threads::CriticalSection mLock;
};

}   // namespace libFX
