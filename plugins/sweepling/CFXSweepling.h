// The Sweepling effect: parameters, their mapping into the engine, the effect chunk and the
// editor's envelope and matrix commands.
#pragma once

#include "CInsertFX.h"
#include "CSettingStore.h"
#include "ParameterChangeListener.h"
#include "SweeplingDivisions.h"
#include "SweeplingParameters.h"
#include "libFXSweepling.h"

#include <atomic>

namespace Sweepling {

class CFXSweeplingEditor;

// Owns the engine (on the heap: its filter pair carries a large coefficient cache) and the 75
// parameters of gSweeplingParams, whose ranges it hands the engine as its range table.
//
// Threads: process on the audio thread. parameterChanged on whichever thread set the parameter (the
// main thread for editor and chunks, the audio thread for some hosts' automation); it passes the
// value on as single numbers. Chunks, default settings and the envelope commands run on the main
// thread; envelope point lists are rebuilt with the envelope's table rendering off, so the audio
// thread keeps the previous table until the new points are complete.
class CFXSweepling : public CInsertFX, public Tarsis::ParameterChangeListener
{
public:
    // Stored-ID conversion: "#FX#kPad3FX2_LPCutoff" applies to "LPCutoff".
    class CSweeplingConverter : public CInsertFX::CInserFXPPIDConverter
    {
    public:
        using CInserFXPPIDConverter::CInserFXPPIDConverter;
        const char* convertID(const char* storedID) override;
    };

    CFXSweepling();
    ~CFXSweepling() override;

    void process(float** in, float** out, Tarsis::CHostTimeInfo& time, long frames) override;
    bool isActive() const override { return mTailCounter < mTailLength; }
    void setSampleRate(float rate) override;
    void setBlockSize(long frames) override;
    // *out stays owned by the effect until its next chunk call.
    void getDataChunk(char** out, long& length) override;
    void setDataChunk(char* data, long length) override;
    // Main thread: the editor view, made on the first call and kept until the effect dies. A page
    // choice read from a chunk before it existed is applied to it here.
    Meruv::CFXGenericEditor* getEditor() override;
    void reset() override;
    int getParameterCount() const override { return kNumParams; }
    const char* getEffectName() const override { return "Sweepling"; }
    Tarsis::ParameterProperty* getParameterProperty(int index) override;
    float* getModValuePRT(int index) override;
    void updateParameter(long, Tarsis::ParameterProperty* parameter) override { parameterChanged(parameter); }
    const Tarsis::ParameterPropertySetup* getPPSetup(int numericID) override;
    // Tempos that are zero, negative or not finite are ignored.
    void setTempo(float bpm) override;
    void loadDefaultSettings() override;
    // About one millisecond: 44 frames at 44.1 kHz.
    long getDesiredBlockSize() const override;

    void parameterChanged(Tarsis::ParameterProperty* parameter) override;

    // For the editor (main thread).
    DSP::CNPointEnvelope* getEnvelope(int i);
    int getEnvelopeLengthIndex(int i);
    void invertEnvelope(int i);
    void reverseEnvelope(int i);
    void resetEnvelope(int i);
    void setIndependentPlayState(bool on);
    bool getIndependentPlayState() const;
    libFX::CModHandler* getModHandler(int i);
    const char* const* getEnvelopeLengthNames() const { return mEnvelopeLengthNames; }
    // The editor view when one was made, else null. Main thread.
    CFXSweeplingEditor* getExistingEditor() const { return mEditor; }
    libFX::libFXSweepling* getEngine() { return mEngine; }

private:
    void updateTimeOffsetRange();
    void convertLFORate(int lfo, bool syncOn);
    void writeEnvelope(int i);
    void readEnvelope(int i, const unsigned char* data, long length);

    // Per LFO: the rate (free and synced) sent since the effect's last block began. Set on the
    // thread that changed the parameter, cleared by process on the audio thread.
    struct SentRates
    {
        std::atomic<bool> free{false};
        std::atomic<bool> synced{false};
    };

    libFX::libFXSweepling* mEngine = nullptr;
    SentRates mSentRates[2];
    bool mConvertingRate = false;   // the conversion's own rate change is not one that was sent
    libFX::ParameterRange mRanges[kNumParams] = {};
    const char* mEnvelopeLengthNames[kEnvelopeLengthCount] = {};
    CSettingStore mSettingStore;
    Tarsis::ParameterProperty* mTimeOffsetParameter = nullptr;
    bool mLoading = false;
    CFXSweeplingEditor* mEditor = nullptr;   // main thread
    // The same editor for the audio thread, published once it is completely built.
    std::atomic<CFXSweeplingEditor*> mFedEditor{nullptr};
    // The page "ACTIVE_DISPLAY" named while no editor existed (-1: none): written back into the
    // next chunk and applied when the editor is made.
    int mPendingActiveDisplay = -1;
};

}   // namespace Sweepling
