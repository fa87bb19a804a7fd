// The Grizzle effect: parameters into the fuzz engine and its chunk.
#pragma once

#include "CFXGenericEditor.h"
#include "CInsertFX.h"
#include "CSettingStore.h"
#include "GrizzleParameters.h"
#include "ParameterChangeListener.h"
#include "libFXGrizzle.h"

namespace Grizzle {

// Owns the engine and the six parameters of gGrizzleParams, whose IDs equal the engine's parameter
// indexes. The engine is never reset (reset stays the base's empty one): its filters and glides run
// on across transport stops and bypass.
//
// Threads: process on the audio thread; parameterChanged on the thread that set the parameter;
// chunks and default settings on the main thread; rate where the host holds processing off.
class CFXGrizzle : public CInsertFX, public Tarsis::ParameterChangeListener
{
public:
    // Stored-ID conversion: after the base's, an ID that still begins with "#" and holds a "_" is
    // the text after its first "_".
    class CGrizzleConverter : public CInsertFX::CInserFXPPIDConverter
    {
    public:
        using CInserFXPPIDConverter::CInserFXPPIDConverter;
        const char* convertID(const char* storedID) override;
    };

    CFXGrizzle();
    ~CFXGrizzle() override;

    void process(float** in, float** out, Tarsis::CHostTimeInfo& time, long frames) override;
    bool isActive() const override { return mTailCounter < mTailLength; }
    void setSampleRate(float rate) override;
    // *out stays owned by the effect until its next chunk call.
    void getDataChunk(char** out, long& length) override;
    // A chunk that cannot be read changes nothing. A host chunk returns the parameters it does not
    // hold to their defaults; a preset leaves them as they are.
    void setDataChunk(char* data, long length) override;
    // The Grizzle editor comes with the editors; until then hosts show their generic controls.
    // Made on the first call (main thread) and kept until the effect goes.
    Meruv::CFXGenericEditor* getEditor() override;
    int getParameterCount() const override { return kNumParams; }
    const char* getEffectName() const override { return "Grizzle"; }
    Tarsis::ParameterProperty* getParameterProperty(int id) override;
    float* getModValuePRT(int id) override;
    void updateParameter(long, Tarsis::ParameterProperty* parameter) override { parameterChanged(parameter); }
    const Tarsis::ParameterPropertySetup* getPPSetup(int row) override;

    void parameterChanged(Tarsis::ParameterProperty* parameter) override;

    libFX::libFXGrizzle& getEngine() { return mEngine; }

private:
    libFX::libFXGrizzle mEngine;
    Meruv::CFXGenericEditor* mEditor = nullptr;   // the Grizzle editor's view, once there is one
    float mModValues[kNumParams] = {};
    CSettingStore mSettingStore;
};

}   // namespace Grizzle
