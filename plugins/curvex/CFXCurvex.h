// The Curvex effect: its 14 parameters, the engine, the two transfer curves in the chunk, the scope feed.
#pragma once

#include "CInsertFX.h"
#include "CMultiLayerScopeDataProvider.h"
#include "CNChannelBuffer.h"
#include "CSettingStore.h"
#include "CurvexParameters.h"
#include "ParameterChangeListener.h"
#include "libFXCurvex.h"

#include <atomic>

namespace Curvex {

class CFXCurvexEditor;

// Owns the engine and the parameters of gCurvexParams. Rows kMix .. kNoiseLink go to the engine by
// row number; a change of a smooth amount, a noise floor, a link or the curve link renders the
// shape tables again (the engine's worker renders; never while a chunk is being applied).
//
// Threads: process on the audio thread. parameterChanged on whichever thread set the parameter;
// it never waits. Chunks, default settings, the shape commands, rate and block size on the main
// thread; chunk loads, default settings, rate and block size return once the new tables are in
// place (a setting given before playback is heard from the first block on).
class CFXCurvex : public CInsertFX, public Tarsis::ParameterChangeListener
{
public:
    // Stored-ID conversion: the shell's, then "#FX#kPad1FX0_Mix" applies to "Mix".
    class CCurvexIDConverter : public CInsertFX::CInserFXPPIDConverter
    {
    public:
        using CInserFXPPIDConverter::CInserFXPPIDConverter;
        const char* convertID(const char* storedID) override;
    };

    static constexpr float kScopeVisibleMs = 2000.0f;

    CFXCurvex();
    ~CFXCurvex() override;

    void process(float** in, float** out, Tarsis::CHostTimeInfo& time, long frames) override;
    bool isActive() const override { return mTailCounter < mTailLength; }
    void setSampleRate(float rate) override;
    void setBlockSize(long frames) override;
    // *out stays owned by the effect until its next chunk call.
    void getDataChunk(char** out, long& length) override;
    // A chunk that cannot be read changes nothing.
    void setDataChunk(char* data, long length) override;
    // Main thread: the editor view, made by the first call and kept for the effect's life.
    Meruv::CFXGenericEditor* getEditor() override;
    void reset() override;
    int getParameterCount() const override { return kNumParams; }
    const char* getEffectName() const override { return "Curvex"; }
    Tarsis::ParameterProperty* getParameterProperty(int index) override;
    float* getModValuePRT(int index) override;
    void updateParameter(long, Tarsis::ParameterProperty* parameter) override { parameterChanged(parameter); }
    const Tarsis::ParameterPropertySetup* getPPSetup(int numericID) override;
    // The engine's latency, the same at every oversampling factor: 8 samples at 44.1 and 48 kHz.
    int getLatencySamples() const override;
    // The default preset (or every parameter's default) with straight curves unless the preset
    // holds its own.
    void loadDefaultSettings() override;

    void parameterChanged(Tarsis::ParameterProperty* parameter) override;

    // The curve envelopes (0 positive, 1 negative) the curve editor edits; null for other sides.
    CFixedTimeNPoint* getEnvelope(int side);
    // Renders the shape tables after an edit of the envelopes, unless a chunk is being applied.
    void updateShapeData();
    // Main thread: each renders the tables afterwards and returns once they are in place.
    void invertShape(int side);
    void copyShape(int side);
    void resetShape(int side);

    libFXCurvex* getEngine() { return mEngine; }
    // Fed with the output while the editor is open.
    Meruv::CMultiLayerScopeDataProvider* getScopeDataProvider() { return mScopeProvider; }

private:
    // Reads one curve entry into its envelope: header, then records of kCurveRecordSize bytes.
    void readCurve(int side, const unsigned char* entry, long length, bool withStartLevel);
    void writeCurve(int side, const char* name);
    bool isEditorOpen() const;
    void feedScope(float** out, long frames);

    libFXCurvex* mEngine = nullptr;
    // After a load, an open editor shows the loaded curves and link layout (main thread).
    void tellEditorLoadDone();

    std::atomic<CFXCurvexEditor*> mEditor{nullptr};   // the Curvex editor's view, once there is one
    CSettingStore mSettingStore;
    std::atomic<bool> mLoading{false};   // while a chunk is applied: no renders
    float mModValues[kNumParams] = {};
    Meruv::CMultiLayerScopeDataProvider* mScopeProvider = nullptr;
    Tarsis::CNChannelBuffer mScopeBuffer;
    Meruv::CMultiLayerScopeDataProvider::channel_info_t* mScopeChannels = nullptr;
};

}   // namespace Curvex
