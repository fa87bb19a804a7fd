// The Holdwane effect: parameters into the engine at 44.1 kHz, the freeze and reset sequencer, the
// record length and the effect chunk.
#pragma once

#include "CInsertFX.h"
#include "CSettingStore.h"
#include "CriticalSection.h"
#include "HoldwaneParameters.h"
#include "ParameterChangeListener.h"
#include "libFXHoldwane.h"
#include "libFXToolSampleRateConverter.h"

#include <atomic>
#include <cstdint>
#include <memory>

namespace Holdwane {

class CFXHoldwaneEditor;

// Record lengths the user can choose, in seconds (indexes of the record-length settings).
enum HoldwaneBufferSize : int
{
    kRecord10s,
    kRecord20s,
    kRecord30s,
    kRecord60s,
    kRecord120s,
    kRecord300s,
    kRecordSizeCount
};
extern const int seconds_values[kRecordSizeCount];
// The engine's ring for a record length: trunc(seconds x 44100) + 10 frames.
unsigned recordFramesFor(int index);

inline constexpr int kSequencerSteps = 64;

// The sequencer's state, shared with the step-sequencer view, which edits the pattern in place:
// every field is one atomic word (the step length a lock-free 64-bit one). The view writes the
// steps on the main thread; the audio thread reads them at each step and writes the current step.
struct sequencer_info_t
{
    std::atomic<int32_t> enabled{0};
    std::atomic<int32_t> currentStep{-1};
    std::atomic<int32_t> stepCount{kSequencerSteps};
    std::atomic<float> offset{0.0f};   // the negated "SeqOffset": a fraction of the pattern
    std::atomic<int32_t> freezeSteps[kSequencerSteps] = {};
    std::atomic<int32_t> resetSteps[kSequencerSteps] = {};
    std::atomic<int32_t> marker{-1};
    std::atomic<int32_t> resolutionIndex{0};
    std::atomic<int32_t> stepsPerBeat{4};
    std::atomic<double> stepLength{0.0};   // samples at 44100 Hz
    std::atomic<int32_t> lastSequencerReset{-1};
    std::atomic<int32_t> lastSequencerFreeze{-1};
};

// Runs the engine at 44.1 kHz inside a sample-rate converter, maps the 72 parameters into it, cuts
// each block at the sequencer's step boundaries (setting Freeze and scheduling jumps there) and
// keeps the record length, with a per-user default.
//
// Threads: process runs on the audio thread and holds the effect lock for the whole block; the
// engine takes the same lock only briefly, to swap in buffers made on the main thread.
// parameterChanged runs on whichever thread set the parameter and takes no lock; it stores single
// values, and Freeze changes reach the engine through its event mailbox. Chunks, the record length,
// setSampleRate and setBlockSize run on the main thread.
//
// The editor view is made by the first getEditor (main thread) and lives as long as the effect;
// constructors and chunk readers never make it. Processing calls it (inside the effect lock) only
// while it is open: the processed inner-rate frames at the end of each block and the sequencer's
// resets. Its close waits for the block in progress (waitForBlockInProgress). An "ActiveTab" read
// while there is no editor is kept, written back, and shown by the editor when it is made.
class CFXHoldwane : public CInsertFX, public Tarsis::ParameterChangeListener
{
public:
    // Stored IDs of earlier versions: the first envelope's "Speed …" rows are "Time …" now.
    class CFXHoldwaneConverter : public CInsertFX::CInserFXPPIDConverter
    {
    public:
        using CInserFXPPIDConverter::CInserFXPPIDConverter;
        const char* convertID(const char* storedID) override;

    private:
        char mConverted[128] = {};
    };

    static constexpr int kEngineLatency = libFX::libFXHoldwane::kLatencySamples;

    CFXHoldwane();
    ~CFXHoldwane() override;

    void process(float** in, float** out, Tarsis::CHostTimeInfo& time, long frames) override;
    bool isActive() const override { return mTailCounter < mTailLength; }
    void setSampleRate(float rate) override;
    void setBlockSize(long frames) override;
    // *out stays owned by the effect until its next chunk call.
    void getDataChunk(char** out, long& length) override;
    void setDataChunk(char* data, long length) override;
    // Main thread: makes the editor view on the first call.
    Meruv::CFXGenericEditor* getEditor() override;
    void reset() override;
    int getParameterCount() const override { return kNumParams; }
    const char* getEffectName() const override { return "Holdwane"; }
    Tarsis::ParameterProperty* getParameterProperty(int id) override;
    float* getModValuePRT(int index) override;
    void updateParameter(long, Tarsis::ParameterProperty* parameter) override { parameterChanged(parameter); }
    const Tarsis::ParameterPropertySetup* getPPSetup(int numericID) override;
    // Tempos that are zero, negative or not finite are ignored: the last valid one stays.
    void setTempo(float bpm) override;
    // The engine's 7708 samples at 44.1 kHz, scaled to the host rate, plus the converter's delay.
    int getLatencySamples() const override { return mLatencySamples.load(); }
    // One millisecond at the host rate.
    long getDesiredBlockSize() const override;

    void parameterChanged(Tarsis::ParameterProperty* parameter) override;

    // Main thread. An index outside the record lengths is ignored; when the engine cannot have the
    // ring, the index stays as it was.
    void setRecordBufferSize(int index);
    // Main thread: stores the index's text under "DefaultBufferSize" for new instances.
    void setDefaultRecordBufferSize(int index);
    int getRecordBufferSizeIndex() const { return mRecordSizeIndex.load(); }
    int getDefaultRecordBufferSizeIndex() const { return mDefaultRecordSizeIndex; }

    sequencer_info_t* getSequencerInfo() { return &mSequencer; }
    libFX::libFXHoldwane* getEngine() { return mEngine.get(); }
    // The editor's main-display tab last read from a chunk; -1 when none was.
    int getStoredActiveTab() const { return mStoredActiveTab; }
    // The editor view, or null before the first getEditor.
    CFXHoldwaneEditor* getHoldwaneEditor() const { return mEditor.load(std::memory_order_acquire); }
    // Main thread: returns once no block is being processed (enters and leaves the effect lock).
    void waitForBlockInProgress();

private:
    // The engine and the sequencer's memory, without the converters (a transport start inside a block).
    void resetEngine();
    void processSequencedBlock(float** in, float** out, int frames, double position, bool playing);
    void applySequencerStep(int step);
    void updateStepLength();
    void mapSequencerLength();
    float valueOf(Tarsis::ParameterProperty* parameter) const;
    void updateLatency();
    void writeEnvelope(int i);
    void readEnvelope(int i, const unsigned char* data, long length);
    void readSequencer(const unsigned char* data, long length);
    // The open editor view, or null (audio thread, inside the effect lock).
    CFXHoldwaneEditor* openEditor() const;

    Core::Threads::CriticalSection mLock;
    std::unique_ptr<libFX::libFXHoldwane> mEngine;
    libFX::ParameterRange mRanges[kNumParams] = {};
    float mModulationAmounts[kNumParams] = {};
    CSettingStore mSettingStore;
    bool mLastPlaying = false;
    Tarsis::ParameterProperty* mFreezeParameter = nullptr;
    Tarsis::ParameterProperty* mResetParameter = nullptr;
    Tarsis::ParameterProperty* mSeqLengthParameter = nullptr;
    sequencer_info_t mSequencer;
    std::atomic<bool> mFreezeOn{false};
    std::atomic<bool> mFreezeHeldByUser{false};
    std::atomic<bool> mSequencerWriting{false};
    double mLastBlockStart = -1.0;
    std::atomic<int> mRecordSizeIndex{kRecord60s};
    int mDefaultRecordSizeIndex = kRecord60s;
    bool mConstructing = true;
    libFX::libFXToolSampleRateConverter mConverter{2};
    std::atomic<int> mLatencySamples{kEngineLatency};
    int mStoredActiveTab = -1;
    std::atomic<CFXHoldwaneEditor*> mEditor{nullptr};   // owned: one reference
};

}   // namespace Holdwane
