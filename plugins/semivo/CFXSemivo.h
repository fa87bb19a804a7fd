// The Semivo effect: parameters into the engine, the anti-alias switch and the chunk.
#pragma once

#include "CInsertFX.h"
#include "CSettingStore.h"
#include "ParameterChangeListener.h"
#include "SemivoParameters.h"
#include "libFXSemivo.h"

namespace Semivo {

class CFXSemivoEditor;

// Owns the engine (a fixed latency of 200 ms) and the seven parameters of gSemivoParams, whose IDs
// equal the engine's parameter indexes. The anti-alias switch is no parameter: it travels in the
// chunk as "ANTI_ALIAS" and is kept across preset loads.
//
// Threads: process on the audio thread; parameterChanged on the thread that set the parameter;
// chunks, default settings and the anti-alias switch on the main thread. The effect holds no lock:
// the engine takes what reaches it concurrently (see libFXSemivo).
class CFXSemivo : public CInsertFX, public Tarsis::ParameterChangeListener
{
public:
    static constexpr float kLatencyMs = 200.0f;

    // Stored-ID conversion: after the base's, an ID that still begins with "#" and holds a "_" is
    // the text after its first "_".
    class CSemivoConverter : public CInsertFX::CInserFXPPIDConverter
    {
    public:
        using CInserFXPPIDConverter::CInserFXPPIDConverter;
        const char* convertID(const char* storedID) override;
    };

    CFXSemivo();
    ~CFXSemivo() override;

    void process(float** in, float** out, Tarsis::CHostTimeInfo& time, long frames) override;
    bool isActive() const override { return mTailCounter < mTailLength; }
    void setSampleRate(float rate) override;
    void setBlockSize(long frames) override;
    // *out stays owned by the effect until its next chunk call.
    void getDataChunk(char** out, long& length) override;
    // A chunk that cannot be read changes nothing. Outside a preset load every parameter the chunk
    // does not hold returns to its default and a stored "ANTI_ALIAS" of exactly 1 switches
    // anti-aliasing on, any other stored value off; a preset load keeps the switch.
    void setDataChunk(char* data, long length) override;
    // Main thread: the editor view, made on the first call and kept until the effect goes.
    Meruv::CFXGenericEditor* getEditor() override;
    void reset() override;
    int getParameterCount() const override { return kNumParams; }
    const char* getEffectName() const override { return "Semivo"; }
    Tarsis::ParameterProperty* getParameterProperty(int id) override;
    float* getModValuePRT(int id) override;
    void updateParameter(long, Tarsis::ParameterProperty* parameter) override { parameterChanged(parameter); }
    const Tarsis::ParameterPropertySetup* getPPSetup(int row) override;
    int getLatencySamples() const override { return mEngine.getLatencySamples(); }
    // One millisecond: the glides advance once per call.
    long getDesiredBlockSize() const override { return static_cast<long>(mSampleRate * 0.001); }

    void parameterChanged(Tarsis::ParameterProperty* parameter) override;

    bool getAntiAliasState() const { return mEngine.isAntiAliasing(); }
    void setAntiAliasState(bool on) { mEngine.setAntiAliasing(on); }

    libFX::libFXSemivo& getEngine() { return mEngine; }

private:
    float mModValues[kNumParams] = {};
    CSettingStore mSettingStore;
    libFX::libFXSemivo mEngine{kLatencyMs};
    CFXSemivoEditor* mEditor = nullptr;
};

}   // namespace Semivo
