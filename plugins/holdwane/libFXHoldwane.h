// The Holdwane's signal engine: freezing buffer, grain and spectral replay, envelopes, output chain.
#pragma once

#include "CFXBase.h"
#include "CLPHIFilterCombo.h"
#include "CNChannelBuffer.h"
#include "CriticalSection.h"
#include "HoldwaneEventMailbox.h"
#include "HoldwaneParameters.h"
#include "StepEnvelope.h"
#include "libFXBitcrusher.h"
#include "libFXFreezingBuffer.h"
#include "libFXHoldwanePhaseVocoder.h"
#include "libFXModulationDelay.h"
#include "libFXPingPongEnvelope.h"
#include "tavic/Semivo.h"

#include <atomic>
#include <memory>

namespace libFX {

// Records the input without pause into a ring and replays it through two mixed paths: two grain
// taps, and a spectral freeze followed by a grain pitch stage; then volume, a low-pass/high-pass
// pair and a bit reducer. While Freeze is on, six tempo-synchronous envelopes modulate the replay;
// every modulated setting passes a fixed delay line, so the defaults give the input delayed by
// kLatencySamples, silent for that long after a reset. Freeze, unfreeze and jump events take effect
// 4096 samples after they are asked for.
//
// Runs at a fixed 44100 Hz, in sub-blocks of at most 1 ms that end early at envelope boundaries and
// at due events; settings are evaluated once per sub-block.
//
// Threads: process runs on the audio thread while the owning effect holds its lock (the one given
// to the constructor) for the whole block. setParameter, setTempo and triggerDelayedEvent come from
// any thread without that lock: they store single values, and events go through a bounded mailbox
// that process drains at every sub-block. setRecordBufferSize and setBlockSize (main thread) build
// their new buffers outside the lock and only swap them in under it. reset, onPlayStateChanged and
// onLocatorPositionJump run on the audio thread inside the block. Processing never allocates.
class libFXHoldwane : public CFXBase
{
public:
    static constexpr int kNumParams = Holdwane::kNumParams;
    static constexpr int kRawParams = Holdwane::kSeqLength;   // the sequencer rows are the effect's
    static constexpr int kLatencySamples = 7708;              // the grain path: 4097 + the pitch path's 3611
    static constexpr int kEventDelay = 4096;
    static constexpr int kEnvelopeCount = Holdwane::kEnvelopeCount;
    static constexpr int kMailboxSize = 32;
    static constexpr int kMaximumPendingEvents = 64;
    static constexpr int kLongestSubBlock = 256;

    enum DelayAbleEvents : int
    {
        kFreezeOn = 1,
        kFreezeOff = 2,
        kJump = 3
    };

    struct sq_event_t
    {
        int type = 0;    // a DelayAbleEvents value
        int delay = 0;   // samples at 44100 Hz
        bool retrigger = false;
    };

    struct envelope_info_t
    {
        std::atomic<bool> enabled{false};
        std::atomic<int> mode{0};          // 0 N-point, 1 step
        std::atomic<int> lengthIndex{0};   // into the envelope length table
        std::atomic<bool> loop{false};
        std::atomic<bool> pingPong{false};
        libFXPingPongEnvelope envelope;
        std::unique_ptr<StepEnvelope> steps;
    };

    explicit libFXHoldwane(Core::Threads::CriticalSection& lock);
    ~libFXHoldwane() override;
    libFXHoldwane(const libFXHoldwane&) = delete;
    libFXHoldwane& operator=(const libFXHoldwane&) = delete;

    // Audio thread: n >= 1 frames; position is ignored (the engine follows its own song position).
    void process(float** in, float** out, int n, double position) override;
    void setSampleRate(float rate) override;
    // Tempos that are zero, negative or not finite are ignored.
    void setTempo(float bpm) override;
    // Any thread; values that are not finite are ignored.
    void setParameter(int index, float value) override;
    // Audio thread (transport start) or while no block runs: positions, buffers and delay lines.
    void reset() override;
    // Main thread: a new spectral freeze (its held state starts afresh).
    void setBlockSize(int frames) override;

    // Main thread: a ring of n frames (0 keeps the ring and resets). False, with the old ring kept,
    // when it cannot be had.
    bool setRecordBufferSize(unsigned n);

    // Any thread: {type, 4096, retrigger} joins the pending events at the next sub-block.
    void triggerDelayedEvent(DelayAbleEvents type, bool retrigger);
    // Audio thread, from the effect's transport handling.
    void onPlayStateChanged(bool playing);
    void onLocatorPositionJump(double quarterNotes);
    // For the six "Length" rows (13, 20, 27, 38, 49, 60): the entry of the length table; others are
    // ignored.
    void setStepEnvelopeLen(int index, double value);

    int getRecordBufferSampleSize() const { return mFreezingBuffer.getSize(); }
    // Any thread: how far the read head trails the write head, negated, in (-size, 0].
    int getRingBufferReadWriteDelta() const { return mReadWriteDelta.load(std::memory_order_relaxed); }
    libFXPingPongEnvelope* getEnvelope(int i);
    StepEnvelope* getStepEnvelope(int i);
    const libFXFreezingBuffer& getFreezingBuffer() const { return mFreezingBuffer; }
    const CLPHIFilterCombo& getFilterPair() const { return mFilters; }
    bool isFrozen() const { return mFreezeOn.load(std::memory_order_relaxed); }
    double getSongPosition() const { return mSongPosition; }
    // Events lost to a full mailbox or a full pending list.
    int getDroppedEventCount() const;

private:
    // Modulation sums of one sub-block, one per modulated setting.
    struct ModulationSums
    {
        float speed = 0.0f;
        float pitch = 0.0f;
        float grainSize = 0.0f;
        float overlap = 0.0f;
        float volume = 0.0f;
        float mix = 0.0f;
        float hold = 0.0f;
        float highPass = 0.0f;
        float lowPass = 0.0f;
        float reducer = 0.0f;
    };

    void setFreeze(bool on);
    void updateStepEnvelope(int k);
    void __inner_process(float* inL, float* inR, float* outL, float* outR, int n, double samplePosition);
    void __process_envelopes(int h, double samplePosition);
    void addEnvelopeValue(int k, float e, ModulationSums& sums) const;
    // The base value moved by a sum within the parameter's normalised range.
    float modulate(int index, float value, float sum) const;
    int limitToEnvelopeBoundaries(int h, double samplePosition);
    void takePostedEvents();
    void fireDueEvents();
    int nearestEventDelay() const;
    void countDownEvents(int h);
    void fillDelayLines();
    float raw(int index) const { return mRawParameters[index].load(std::memory_order_relaxed); }
    void updateQuartersPerSample();

    std::atomic<float> mRawParameters[kRawParams];
    std::atomic<bool> mFreezeOn{false};
    std::atomic<bool> mSongPositionRestart{false};
    float mModulatedSpeed = 1.0f;
    std::atomic<float> mSpeed{1.0f};
    std::atomic<int> mGrainSize{2048};
    float mModulatedOverlap = 1.0f;
    std::atomic<float> mOverlap{1.0f};
    float mModulatedGrainPitch = 0.0f;
    float mDelayedGrainPitch = 0.0f;
    float mSmoothedGrainPitch = 0.0f;
    std::atomic<float> mGrainPitch{0.0f};
    int mFrameSize = libFXFreezingBuffer::kFrameLength;
    int mSpectralOverlap = 4;
    int mHop = libFXFreezingBuffer::kFrameLength / 4;
    float mModulatedMix = 0.0f;
    float mLastMix = 0.0f;                   // the mix of the previous sub-block, before its line
    float mMixRamp[kLongestSubBlock] = {};   // the delayed mix of each sample of the sub-block
    std::atomic<float> mMix{0.0f};
    float mModulatedSmear = 0.0f;
    std::atomic<float> mSmear{0.0f};
    float mHighPassHz = 0.0f;
    float mLowPassHz = 22050.0f;
    float mModulatedVolume = 0.0f;
    float mLastVolume = 1.0f;
    bool mIsFirstSubBlock = true;   // after a reset: nothing to ramp from
    float mVolumeRamp[kLongestSubBlock] = {};
    std::atomic<float> mVolume{1.0f};
    float mModulatedReducer = 1.0f;
    float mSmoothedReducer = 1.0f;
    std::atomic<float> mReducer{1.0f};
    Core::Threads::CriticalSection* mLock;
    libFXFreezingBuffer mFreezingBuffer;
    Tarsis::CNChannelBuffer mSpectralOutput;
    Tarsis::CNChannelBuffer mSpectralInput;
    envelope_info_t mEnvelopes[kEnvelopeCount];
    std::atomic<int> mReadWriteDelta{0};
    std::unique_ptr<libFXHoldwanePhaseVocoder> mPhaseVocoder;
    int mHopCounter = 0;
    int mSpectralReadOffset = 0;
    double mSongPosition = 0.0;   // quarter notes
    double mQuartersPerSample = 0.0;
    bool mPlaying = false;
    CLPHIFilterCombo mFilters;
    std::atomic<bool> mResetState{false};
    libFXBitcrusher mReducerStage;
    tavic::Semivo mPitchStage;
    Tarsis::CNChannelBuffer mGrainDelay;
    int mGrainDelayPosition = 0;
    int mGrainDelayLength = 0;

    libFXModulationDelay<4090> mSpeedLine;
    libFXModulationDelay<4096> mGrainPitchLine;
    libFXModulationDelay<7807> mPitchStageLine;
    libFXModulationDelay<2048> mGrainSizeLine;
    libFXModulationDelay<2048> mOverlapLine;
    libFXModulationDelay<7807> mMixLine;
    libFXModulationDelay<4096> mSmearLine;
    libFXModulationDelay<7708> mHighPassLine;
    libFXModulationDelay<7708> mLowPassLine;
    libFXModulationDelay<7708> mVolumeLine;
    libFXModulationDelay<7807> mReducerLine;

    HoldwaneEventMailbox<sq_event_t, kMailboxSize> mMailbox;
    sq_event_t mPendingEvents[kMaximumPendingEvents];
    int mPendingCount = 0;
    int mDroppedPending = 0;
};

}   // namespace libFX
