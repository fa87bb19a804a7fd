// The Hallora effect: the reverb engine at 44.1 kHz inside the rate converter, mix laws and send
// mode, pre-delay in ms or tempo-synchronised, wet filters, mid and side levels, and the chunk.
#pragma once

#include "CEQFilter.h"
#include "CInsertFX.h"
#include "CSettingStore.h"
#include "CVerbSettings.h"
#include "HalloraParameters.h"
#include "ParameterChangeListener.h"
#include "Verb.h"
#include "libFXToolSampleRateConverter.h"

#include <atomic>
#include <memory>

namespace Hallora {

// Signal path per host block: the converter takes the input to 44.1 kHz (the dry signal); a copy
// runs through the engine; in "Smooth" filter mode the wet signal passes two -12 dB shelves; mono
// and stereo levels weight its mid and side; dry and wet are mixed by law A (wet = mix) or law B
// (each at full level up to mix 0.5), or wet only in send mode; the mix goes back to the host rate.
// Dry and wet both take the converter's round trip, which is the latency reported.
//
// Send mode is a property of its own that hosts do not see: on, it keeps Mix at 100 % and returns
// the user's mix when it ends. It is stored in the chunk and restored only from host states.
//
// Threads:
// - process() on the audio thread. Longer blocks than setBlockSize announced run in pieces.
// - parameterChanged() on whichever thread set the parameter: values go into atomics, and the
//   engine's setters run on the audio thread at the start of the next block (CVerbSettings).
// - setTempo() on the audio thread: a synchronised pre-delay follows at once; the PreDelaySynced
//   listeners are notified there (they only record and ask for a redraw).
// - reset() on any thread: the clearing happens at the start of the next block.
// - setSampleRate(), setBlockSize(), chunks and default settings on the main thread while the host
//   does not process (the first two reallocate the converter).
class CFXHalloraEditor;

class CFXHallora : public CInsertFX, public Tarsis::ParameterChangeListener
{
public:
    // Stored-ID conversion: the shell's, then an ID that still starts with "#" and holds a "_"
    // applies to the text after the first "_" ("#FX#kPad1FX0_Mix" applies to "Mix").
    class CHalloraIDConverter : public CInsertFX::CInserFXPPIDConverter
    {
    public:
        using CInserFXPPIDConverter::CInserFXPPIDConverter;
        const char* convertID(const char* storedID) override;
    };

    CFXHallora();
    ~CFXHallora() override;

    void process(float** in, float** out, Tarsis::CHostTimeInfo& time, long frames) override;
    bool isActive() const override { return mTailCounter < mTailLength; }
    void setSampleRate(float rate) override;
    void setBlockSize(long frames) override;
    // "PP_DATA" and "SEND_MODE"; *out stays owned by the effect until its next chunk call.
    void getDataChunk(char** out, long& length) override;
    // A chunk that cannot be read changes nothing. Send mode comes back from host states only.
    void setDataChunk(char* data, long length) override;
    // Main thread: the editor view, made on the first call and kept until the effect goes.
    Meruv::CFXGenericEditor* getEditor() override;
    void reset() override;
    int getParameterCount() const override { return kNumParams; }
    const char* getEffectName() const override { return "Hallora"; }
    Tarsis::ParameterProperty* getParameterProperty(int id) override;
    float* getModValuePRT(int row) override;
    void updateParameter(long, Tarsis::ParameterProperty* parameter) override { parameterChanged(parameter); }
    const Tarsis::ParameterPropertySetup* getPPSetup(int row) override;
    void setTempo(float bpm) override;
    // The converter's round trip in host samples: 0 at 44.1 kHz.
    int getLatencySamples() const override { return mLatencySamples.load(std::memory_order_relaxed); }
    void loadDefaultSettings() override;

    void parameterChanged(Tarsis::ParameterProperty* parameter) override;

    Tarsis::ParameterProperty* getSendModeProperty() { return &mSendMode; }
    bool isSendModeOn() const { return mSendModeOn.load(); }
    // The pre-delay in ms the engine is given (synchronised or not).
    float getPreDelayMs() const { return mPreDelayMs.load(); }
    int getSyncIndex() const { return mSyncIndex.load(); }
    // The host tempo last given (120 until then).
    float getTempo() const { return mTempoBpm.load(); }
    // The engine; its settings change only at block starts (or through applyPendingSettings).
    const Verb& getEngine() const { return *mEngine; }
    // Main thread, while nothing processes: hands the pending settings to the engine now.
    void applyPendingSettings();

private:
    // Keeps a flag set for a scope.
    class CFlagScope
    {
    public:
        explicit CFlagScope(std::atomic<bool>& flag) : mFlag(flag) { mFlag = true; }
        ~CFlagScope() { mFlag = false; }
        CFlagScope(const CFlagScope&) = delete;
        CFlagScope& operator=(const CFlagScope&) = delete;

    private:
        std::atomic<bool>& mFlag;
    };

    // A piece of at most the announced block size.
    void processPiece(float** in, float** out, int frames);
    void takeSettings();   // audio thread, block start
    void mixInner(float** inner, int frames);
    void applyPreDelay(float ms);
    void handleSendMode();
    void handlePreDelaySync(bool on);
    float syncedPreDelayMs(int index) const;

    std::unique_ptr<Verb> mEngine;
    libFX::libFXToolSampleRateConverter mConverter{2};
    CSettingStore mSettingStore;
    CVerbSettings mVerbSettings;
    float mModValues[kNumParams] = {};
    std::atomic<int> mLatencySamples{0};

    // Mix and send mode.
    std::atomic<float> mMix{1.0f};
    std::atomic<bool> mMixLawB{true};
    std::atomic<float> mSavedMix{1.0f};
    std::atomic<bool> mSendModeOn{false};
    Tarsis::ParameterProperty mSendMode;
    Tarsis::ParameterProperty* mMixProperty = nullptr;
    // Audio thread: the gains now, the mix law's gains they head for and the ramp towards them.
    float mWetGain = 0.0f;
    float mDryGain = 0.0f;
    float mWetTarget = 0.0f;
    float mDryTarget = 0.0f;
    float mWetStep = 0.0f;
    float mDryStep = 0.0f;
    int mGainRampLeft = 0;
    bool mGainsKnown = false;

    // Mid and side levels: targets from any thread, the smoothed values on the audio thread.
    std::atomic<float> mMonoTarget{1.0f};
    std::atomic<float> mStereoTarget{1.0f};
    float mMonoLevel = 1.0f;
    float mStereoLevel = 1.0f;

    // Wet filtering.
    std::atomic<bool> mSmoothFilters{true};
    bool mShelvesRunning = true;   // audio thread: the shelves ran in the last block
    DSP::Filter::CEQFilter mLowCutShelf;
    DSP::Filter::CEQFilter mHighCutShelf;
    std::atomic<float> mLowShelfHz{0.0f};
    std::atomic<float> mHighShelfHz{22050.0f};
    std::atomic<bool> mShelvesChanged{false};
    std::atomic<float> mLastLowCut{0.0f};   // normalised, for the engine's "Cut" filters
    std::atomic<float> mLastHighCut{1.0f};

    // Pre-delay.
    std::atomic<bool> mPreDelaySyncOn{false};
    std::atomic<float> mLastPreDelayMs{0.0f};
    std::atomic<int> mSyncIndex{0};
    std::atomic<float> mPreDelayMs{0.0f};
    std::atomic<float> mTempoBpm{120.0f};
    Tarsis::ParameterProperty* mPreDelayProperty = nullptr;
    Tarsis::ParameterProperty* mPreDelaySyncedProperty = nullptr;

    std::atomic<CFXHalloraEditor*> mEditor{nullptr};
    std::atomic<bool> mLoading{false};
    std::atomic<bool> mConverting{false};
    std::atomic<bool> mResetPending{false};
};

}   // namespace Hallora
