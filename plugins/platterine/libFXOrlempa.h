// The record simulator engine: a worn record on an old turntable, with its noises.
#pragma once

#include "CEQFilter.h"
#include "CFXBase.h"
#include "CNChannelBuffer.h"
#include "COrlempaAgeStage.h"
#include "COrlempaLoopLayer.h"
#include "COrlempaNoise.h"
#include "COrlempaWow.h"
#include "ISample.h"
#include "libFXDistortion.h"
#include "libFXMBDistortion.h"
#include "libFXSamplePlayer.h"

#include <atomic>
#include <memory>

namespace libFX {

// Per block: wow on the input (X), the input filter into the wet signal (Y), the noises placed
// before the stages, the horn, tone (multiband distortion A on Y, B on X for the same crossover
// phase) and age stages, vintage, drive, the noises placed after the stages, the auto-off fade of
// Y, and out = X + mix x (Y - X) with the mix smoothed per sample. The noises are generated noise
// and four loop layers (hum, rumble, crackle, scratch) from twelve players.
//
// Auto-off: after the input has stayed below -48 dB for the auto-off time, Y fades out over 50 ms
// and the noises stop; the first louder block brings them back. Changing AutoOff or a noise
// amount re-arms it with one more second, so a noise turned up in silence is heard.
//
// Threads: setParameter and setAutoOffTime from any thread (values stored and taken at the start
// of the next block); process on the audio thread, allocating nothing. setSampleRate (which
// converts the loops), setBlockSize, reset and addSample never overlap a block.
class libFXOrlempa : public CFXBase
{
public:
    enum ESamples : int
    {
        kHum50Hz,
        kHum60Hz,
        kRumbleLow,
        kRumbleHigh,
        kCrackle1,
        kCrackle2,
        kCrackle3,
        kCrackle4,
        kScratch1,
        kScratch2,
        kScratch3,
        kScratch4,
        kNumSamples
    };
    // The effect's parameter rows.
    enum Parameter : int
    {
        kMix,
        kAutoOff,
        kInput,
        kHumAmount,
        kHumType,
        kHumPre,
        kScratchAmount,
        kScratchLowCut,
        kScratchType,
        kScratchPre,
        kCrackleAmount,
        kCrackleLowCut,
        kCrackleType,
        kCracklePre,
        kTone,
        kHorn,
        kDistortion,
        kVintage,
        kNoiseAmount,
        kNoiseType,
        kNoisePre,
        kEngine,
        kEngineSpeed,
        kAge,
        kAgeOffset,
        kRumble,
        kRumbleType,
        kRumblePre,
        kNumParameters
    };
    static constexpr float kAutoOffThreshold = 0.0039810711f;   // -48 dB
    static constexpr float kDefaultAutoOffSeconds = 0.5f;

    libFXOrlempa();
    ~libFXOrlempa() override;

    // in and out may be the same buffers. Blocks longer than the last block size run in pieces.
    void process(float** in, float** out, int frames, double position) override;
    void setSampleRate(float rate) override;
    // Non-finite values are ignored.
    void setParameter(int index, float value) override;
    void reset() override;
    void setBlockSize(int frames) override;

    // Binds a loaded sample to the player of a slot (the thread that builds the effect).
    void addSample(ISample* sample, ESamples slot, bool play, bool startAtLoop);
    // Seconds of quiet input before auto-off; a non-finite value is ignored.
    void setAutoOffTime(float seconds);
    float getAutoOffTime() const { return mAutoOffSeconds.load(); }
    int getAutoOffSamples() const { return mAutoOffSamples.load(); }

    // Each engine of a process draws its own noise; a render that must come out the same in any
    // process (a test against a stored render) gives its engine a fixed seed before it plays.
    void reseedNoise(uint32_t seed) { mNoise.reseed(seed); }

    // For tests and displays.
    float getParameterValue(int index) const;
    bool areNoisesOn() const { return mFadeRemaining != 0; }
    const libFXSamplePlayer& getPlayer(ESamples slot) const { return mPlayers[slot]; }
    COrlempaAgeStage::Band getAgeTargets() const;
    COrlempaAgeStage::Band getCurrentAgeBand() const { return mAge.getCurrentBand(); }
    const COrlempaWow& getWow() const { return mWow; }
    libFXMBDistortion& getToneDistortion() { return mToneDistortion; }

private:
    struct Block;   // what one block reads of the parameters

    void processPiece(float** in, float** out, int frames);
    Block readParameters();
    void applyStaleDesigns();
    void updateAutoOff(float peak, int frames, bool isAutoOffOn);
    void addNoises(const Block& block, bool before, int frames);
    void runHorn(const Block& block, int frames);
    void runTone(const Block& block, int frames);
    void runDrive(const Block& block, int frames);
    void fadeOut(int frames);
    void mixOutput(float target, float** out, int frames);
    void rearmAutoOff();

    std::atomic<float> mValues[kNumParameters];
    std::atomic<bool> mToneStale{true};
    std::atomic<bool> mHornStale{true};
    std::atomic<bool> mDriveStale{true};
    std::atomic<bool> mRearmRequested{false};
    std::atomic<float> mAutoOffSeconds{kDefaultAutoOffSeconds};
    std::atomic<int> mAutoOffSamples{22050};

    // Auto-off state (audio thread).
    int mCountdown = 0;
    int mFadeLength = 441;
    int mFadeRemaining = 441;
    int mFadeStart = 0;
    bool mIsFading = false;

    float mSmoothedMix = 1.0f;
    float mNoiseGainStart = 0.0f;   // the noise gain ramps across a block from start to end
    float mNoiseGain = 0.0f;
    bool mWasHornOn = false;
    bool mWasDriveOn = false;
    bool mWasLineInput = false;

    Tarsis::CNChannelBuffer mX;
    Tarsis::CNChannelBuffer mY;
    Tarsis::CNChannelBuffer mScratch;
    libFXSamplePlayer mPlayers[kNumSamples];
    COrlempaLoopLayer mHum{&mPlayers[kHum50Hz], 2, false};
    COrlempaLoopLayer mRumble{&mPlayers[kRumbleLow], 2, false};
    COrlempaLoopLayer mCrackle{&mPlayers[kCrackle1], 4, true};
    COrlempaLoopLayer mScratchLayer{&mPlayers[kScratch1], 4, true};
    COrlempaNoise mNoise;

    DSP::Filter::CEQFilter mInputLowShelf;
    DSP::Filter::CEQFilter mInputHighShelf;
    libFXMBDistortion mToneDistortion;    // A: the tone stage on Y
    libFXMBDistortion mPhaseDistortion;   // B: mix 0, on X for the same crossover phase
    DSP::Filter::CEQFilter mToneFilters[4];
    DSP::Filter::CEQFilter mHornFilters[4];
    libFXDistortion mDriveDistortion;
    DSP::Filter::CEQFilter mDriveFilters[4];
    COrlempaAgeStage mAge;
    COrlempaWow mWow;
};

}   // namespace libFX
