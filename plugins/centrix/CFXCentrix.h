// The Centrix effect: parameters into the engine and its chunk.
#pragma once

#include "CInsertFX.h"
#include "CSettingStore.h"
#include "CentrixParameters.h"
#include "ParameterChangeListener.h"
#include "libFXCentrix.h"

namespace Centrix {

// Owns the engine and the five parameters of gCentrixParams, whose IDs equal the engine's
// parameter indexes.
//
// Threads: process on the audio thread; parameterChanged on the thread that set the parameter;
// chunks and default settings on the main thread.
class CFXCentrix : public CInsertFX, public Tarsis::ParameterChangeListener
{
public:
    // Stored-ID conversion: after the base's, an ID that still begins with "#" loses its first 12
    // characters.
    class CCentrixConverter : public CInsertFX::CInserFXPPIDConverter
    {
    public:
        using CInserFXPPIDConverter::CInserFXPPIDConverter;
        const char* convertID(const char* storedID) override;
    };

    CFXCentrix();
    ~CFXCentrix() override;

    void process(float** in, float** out, Tarsis::CHostTimeInfo& time, long frames) override;
    bool isActive() const override { return mTailCounter < mTailLength; }
    void setSampleRate(float rate) override;
    void setBlockSize(long frames) override;
    // *out stays owned by the effect until its next chunk call.
    void getDataChunk(char** out, long& length) override;
    // Applies a stored chunk, then asks for a reset (the engine snaps to the loaded values). A chunk
    // that cannot be read changes nothing.
    void setDataChunk(char* data, long length) override;
    // Made on the first call (main thread) and kept until the effect goes.
    Meruv::CFXGenericEditor* getEditor() override;
    void reset() override;
    int getParameterCount() const override { return kNumParams; }
    const char* getEffectName() const override { return "Centrix"; }
    Tarsis::ParameterProperty* getParameterProperty(int id) override;
    float* getModValuePRT(int id) override;
    void updateParameter(long, Tarsis::ParameterProperty* parameter) override { parameterChanged(parameter); }
    const Tarsis::ParameterPropertySetup* getPPSetup(int row) override;

    void parameterChanged(Tarsis::ParameterProperty* parameter) override;

    libFX::libFXCentrix& getEngine() { return mEngine; }

private:
    float mModValues[kNumParams] = {};
    CSettingStore mSettingStore;
    libFX::libFXCentrix mEngine;
    Meruv::CFXGenericEditor* mEditor = nullptr;
};

}   // namespace Centrix
