// The sibilance compressor's engine: a detection band that switches a peaking cut in and out.
#pragma once

#include "CDetectionBandPass.h"
#include "CEQFilter.h"
#include "CFXBase.h"
#include "CNChannelBuffer.h"
#include "CSwitchDeclicker.h"

#include <atomic>

namespace libFX {

// Watches a detection band (a band-pass between Low and High, taken from the main input or from the
// side chain) and, while its envelope lies above the threshold, drives a peaking equaliser on the
// main signal from 0 dB towards the full Range gain; below it back to 0 dB. The reduction is
// switched, not proportional: Speed sets the half-lives of the ramp up (1 to 25 ms) and down (10 to
// 50 ms). The envelope rises within a sample or two and falls with a half-life of 10 ms.
//
// Per frame the engine hands out the reduction state (0..1, the gain trace) and, per block, a copy of
// the detection signal before the band-pass, both for the editor's displays.
//
// The band edges and the equaliser's centre glide once per millisecond (the control interval); the
// control counter runs on across blocks, so short host blocks move them too. The band filters take
// the frequencies current at the start of each piece of a block. Range glides per frame, so a moved
// Range knob does not step the cut. The two solos and the processing solo's mute never switch the
// output at once: a solo switch fades the output out and in over 3 ms, the mute ramps over 1 ms.
//
// Threads: process on the audio thread; setParameter on any thread (it stores targets and
// coefficients only; no filter is designed outside process). setSampleRate, setBlockSize and reset
// are serialised with process by the owner (the plug-in's processing lock, or a reset taken at the
// start of a block). Blocks longer than the work buffer (setBlockSize, 1024 frames before the first
// call) run in pieces. Nothing allocates in process.
class libFXSibilo : public CFXBase
{
public:
    // The numeric IDs of the effect's parameter table.
    enum Parameter : int
    {
        kSidechain = 0,
        kDetectionGain = 1,   // linear
        kLowFrequency = 2,    // Hz, 4000 .. the High target
        kHighFrequency = 3,   // Hz, the Low target .. 12000
        kDetectionSolo = 4,
        kProcessingSolo = 5,
        kThreshold = 6,   // linear
        kRange = 7,       // linear, shown in dB
        kProcessWidth = 8,
        kSpeed = 9,
    };

    static constexpr float kMinimumLowHz = 4000.0f;
    static constexpr float kMaximumHighHz = 12000.0f;
    static constexpr int kInitialBlockSize = 1024;

    libFXSibilo();
    ~libFXSibilo() override;

    using CFXBase::process;
    // Audio thread. in, sideChain and out hold two channels (sideChain may be null or hold null
    // channels: the detector then hears silence when it listens to the side chain). gainTrace takes
    // one value per frame, detection two channels of frames; either may be null. in and out may be
    // the same buffers.
    void process(float** in, float** sideChain, float** out, int frames, double position, float* gainTrace,
                 float** detection);

    void setSampleRate(float rate) override;
    // Values that are not finite are ignored; other indexes too.
    void setParameter(int index, float value) override;
    void reset() override;
    void setBlockSize(int frames) override;

    // The equaliser's gain in dB at the last processed frame.
    float getEQGain() const { return mEqualiserGainDb.load(std::memory_order_relaxed); }
    bool isDetectionSolo() const { return mDetectionSolo.load(); }
    bool isProcessingSolo() const { return mProcessingSolo.load(); }
    bool isSideChainOn() const { return mSideChainOn.load(); }

    // For tests: targets as the setters limited them, and the audio thread's glide state.
    float getLowTargetHz() const { return mLowTargetHz.load(); }
    float getHighTargetHz() const { return mHighTargetHz.load(); }
    float getEqualiserCentreHz() const { return mEqualiserCentreHz; }
    float getSmoothedLowHz() const { return mLowHz; }
    float getSmoothedHighHz() const { return mHighHz; }
    float getEqualiserBandwidthOctaves() const { return mEqualiserBandwidth; }

private:
    void processPiece(float** in, float** sideChain, float** out, int frames, float* gainTrace,
                      float** detection);
    void takeDetectionSource(float** source, int frames);
    // The detection gain's glide over both work channels.
    void applyDetectionGain(float* left, float* right, int frames);
    // Audio thread: the band and the equaliser's centre glide one step; gainDb is the cut in force.
    void runControlUpdate(float gainDb);
    void applyBandFrequencies();
    void takeCutShape();
    void designCut(float gainDb);
    void updateRampCoefficients();
    void applyWaitingSolos();

    std::atomic<bool> mSideChainOn{false};
    float mDetectionGain = 1.0f;
    std::atomic<float> mDetectionGainTarget{1.0f};
    float mLowHz = 4000.0f;
    std::atomic<float> mLowTargetHz{8000.0f};
    float mHighHz = 12000.0f;
    std::atomic<float> mHighTargetHz{6000.0f};
    std::atomic<bool> mDetectionSolo{false};    // as set; heard after the switch fade
    std::atomic<bool> mProcessingSolo{false};   // as set; heard after the switch fade
    bool mIsDetectionSoloHeard = false;
    bool mIsProcessingSoloHeard = false;
    float mThreshold = 1.0f;
    std::atomic<float> mThresholdTarget{1.0f};
    float mRangeDb = 0.0f;
    std::atomic<float> mRangeTargetDb{0.0f};
    std::atomic<float> mWidth{0.5f};
    std::atomic<float> mInvertedSpeed{0.5f};   // 1 - Speed

    CDetectionBandPass mBand;
    DSP::Filter::CEQFilter mEqualiser;
    float mCutAlpha = 0.0f;   // the equaliser's shape at its last full design
    float mCutCosine = 0.0f;
    std::atomic<float> mEqualiserGainDb{0.0f};   // read by the effect's displays
    float mEqualiserCentreHz = 0.0f;
    float mEqualiserBandwidth = 2.1f;   // octaves
    Tarsis::CNChannelBuffer mWork;      // the detection signal of a piece

    float mRiseCoefficient = 0.0f;
    float mFallCoefficient = 0.0f;
    float mEnvelope = 0.0f;
    std::atomic<float> mAttackCoefficient{0.0f};
    std::atomic<float> mReleaseCoefficient{0.0f};
    float mReduction = 0.0f;      // 0 no reduction .. 1 the full Range
    float mSoloMuteGain = 1.0f;   // the processing solo's ramped mute
    float mSoloMuteStep = 1.0f;
    int mHoldLength = 1;
    int mHoldCounter = 0;
    int mControlInterval = 44;
    int mControlCounter = 0;
    DSP::CSwitchDeclicker mSoloDeclicker;
};

}   // namespace libFX
