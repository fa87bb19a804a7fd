// The Velumbra effect: its 23 parameters, their mapping into the engine, the solo rule and the chunk.
#pragma once

#include "CInsertFX.h"
#include "CSettingStore.h"
#include "ParameterChangeListener.h"
#include "VelumbraParameters.h"
#include "libFXTessivar.h"

#include <atomic>

namespace Velumbra {

class CFXTessivarEditor;

// Owns the engine and the parameters of gSemivoParams. At most one band is soloed: soloing one
// band switches the other's solo off.
//
// Threads: process on the audio thread. parameterChanged on whichever thread set the parameter; it
// hands the value to the engine, which takes it without waiting (see libFXTessivar). Chunks,
// default settings, rate and block size on the main thread; these wait until the engine's FFT
// matches the parameters, so the next block already runs at the new size.
class CFXTessivar : public CInsertFX, public Tarsis::ParameterChangeListener
{
public:
    // Stored-ID conversion: the shell's, then "#FX#kPad1FX0_Mix" applies to "Mix".
    class CVelumbraConverter : public CInsertFX::CInserFXPPIDConverter
    {
    public:
        using CInserFXPPIDConverter::CInserFXPPIDConverter;
        const char* convertID(const char* storedID) override;
    };

    CFXTessivar();
    ~CFXTessivar() override;

    void process(float** in, float** out, Tarsis::CHostTimeInfo& time, long frames) override;
    bool isActive() const override { return mTailCounter < mTailLength; }
    void setSampleRate(float rate) override;
    void setBlockSize(long frames) override;
    // *out stays owned by the effect until its next chunk call.
    void getDataChunk(char** out, long& length) override;
    // A chunk that cannot be read changes nothing.
    void setDataChunk(char* data, long length) override;
    // Made on the first call (main thread) and kept for the effect's life.
    Meruv::CFXGenericEditor* getEditor() override;
    void reset() override;
    int getParameterCount() const override { return kNumParams; }
    const char* getEffectName() const override { return "Velumbra"; }
    // Presets of the effect's former name "Tessivar" load too.
    bool isPresetValid(const char* name) const override;
    Tarsis::ParameterProperty* getParameterProperty(int index) override;
    float* getModValuePRT(int index) override;
    void updateParameter(long, Tarsis::ParameterProperty* parameter) override { parameterChanged(parameter); }
    const Tarsis::ParameterPropertySetup* getPPSetup(int numericID) override;
    // round(4096 x rate / 44100) plus the rate converter's round trip: 4096 at 44.1 kHz.
    int getLatencySamples() const override;
    void loadDefaultSettings() override;

    void parameterChanged(Tarsis::ParameterProperty* parameter) override;

    libFXTessivar* getEngine() { return mEngine; }

private:
    libFXTessivar* mEngine = nullptr;
    CSettingStore mSettingStore;
    Tarsis::ParameterProperty* mSolo[2] = {nullptr, nullptr};
    bool mInSoloRule = false;
    float mModValues[kNumParams] = {};
    std::atomic<CFXTessivarEditor*> mEditor{nullptr};
};

}   // namespace Velumbra
