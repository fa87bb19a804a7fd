// The Platterine effect: the record simulator's parameters, its loops and its chunk.
#pragma once

#include "CInsertFX.h"
#include "CSettingStore.h"
#include "CWavSample.h"
#include "OrlempaLoops.h"
#include "OrlempaParameters.h"
#include "ParameterChangeListener.h"
#include "libFXOrlempa.h"

#include <memory>

namespace Platterine {

// Owns the engine, the twelve loops it plays (read from the bundle's archives at construction) and
// the 28 parameters of gOrlempaParams, whose IDs equal the engine's parameter indexes.
//
// Effect chunk (a settings blob; saved projects rely on it):
//   "AUTOOFFTIME"  float, the auto-off time in seconds
//   "PP_DATA"      the parameter chunk
// A chunk without a usable auto-off time (missing, too short, not finite) gives 0.5 s; a stored
// time is kept within 0.1 .. 5 s.
//
// Threads: process on the audio thread; parameterChanged on the thread that set the parameter (the
// engine takes values from any thread); chunks and default settings on the main thread. The
// constructor reads the loops under the bundle's archive lock.
class CFXOrlempa : public CInsertFX, public Tarsis::ParameterChangeListener
{
public:
    static constexpr float kMinAutoOffSeconds = 0.1f;
    static constexpr float kMaxAutoOffSeconds = 5.0f;

    // Stored-ID conversion: after the base's, an ID that still begins with "#" and holds a "_" is
    // the text after its first "_".
    class COrlempaConverter : public CInsertFX::CInserFXPPIDConverter
    {
    public:
        using CInserFXPPIDConverter::CInserFXPPIDConverter;
        const char* convertID(const char* storedID) override;
    };

    CFXOrlempa();
    ~CFXOrlempa() override;

    void process(float** in, float** out, Tarsis::CHostTimeInfo& time, long frames) override;
    bool isActive() const override { return mTailCounter < mTailLength; }
    // Converts the loops for a new rate (allocates; the shell holds its rate lock).
    void setSampleRate(float rate) override;
    void setBlockSize(long frames) override;
    // *out stays owned by the effect until its next chunk call.
    void getDataChunk(char** out, long& length) override;
    // A chunk that cannot be read changes nothing.
    void setDataChunk(char* data, long length) override;
    // Made on the first call (main thread) and kept until the effect goes.
    Meruv::CFXGenericEditor* getEditor() override;
    void reset() override;
    int getParameterCount() const override { return kNumParams; }
    const char* getEffectName() const override { return "Platterine"; }
    Tarsis::ParameterProperty* getParameterProperty(int id) override;
    float* getModValuePRT(int id) override;
    void updateParameter(long, Tarsis::ParameterProperty* parameter) override { parameterChanged(parameter); }
    const Tarsis::ParameterPropertySetup* getPPSetup(int row) override;

    void parameterChanged(Tarsis::ParameterProperty* parameter) override;

    float getAutoOffTime() const { return mEngine ? mEngine->getAutoOffTime() : 0.5f; }
    void setAutoOffTime(float seconds);

    libFX::libFXOrlempa& getEngine() { return *mEngine; }
    const CWavSample& getSample(int slot) const { return mSamples[slot]; }

private:
    float mModValues[kNumParams] = {};
    CSettingStore mSettingStore;
    // Declared before the engine: its players point into them, so they outlive it.
    CWavSample mSamples[kNumLoops];
    std::unique_ptr<libFX::libFXOrlempa> mEngine;
    Meruv::CFXGenericEditor* mEditor = nullptr;
};

}   // namespace Platterine
