// The Quietor effect: the gate engine, its parameters, the de-click setting and the chunk.
#pragma once

#include "CInsertFX.h"
#include "CNChannelBuffer.h"
#include "CSettingStore.h"
#include "ParameterChangeListener.h"
#include "QuietorParameters.h"
#include "libFXQuietor.h"

#include <atomic>

namespace Quietor {

class CFXQuietorEditor;

// Owns the engine and the eight parameters of gQuietorParams, whose IDs equal the engine's
// parameter indexes. The side chain reaches the engine through the side-chain process; the engine
// listens to it while the Sidechain row is on. The gain applied to each frame lands in a buffer of
// the effect, for the editor's scope.
//
// Effect chunk: "DECLICK" (a 32-bit integer, 1 when de-click is on) and "PP_DATA". Every chunk load
// returns both shapes to their defaults, and a chunk without "DECLICK" switches de-click off: older
// projects rely on both.
//
// Threads: process on the audio thread; parameterChanged on the thread that set the parameter;
// chunks, de-click and default settings on the main thread; rate and block size while the host does
// not process. The editor, once made, gets each processed piece while it is open.
class CFXQuietor : public CInsertFX, public Tarsis::ParameterChangeListener
{
public:
    // Stored-ID conversion: after the base's, an ID that still begins with "#" and holds a "_"
    // becomes what follows its first "_".
    class CQuietorConverter : public CInsertFX::CInserFXPPIDConverter
    {
    public:
        using CInserFXPPIDConverter::CInserFXPPIDConverter;
        const char* convertID(const char* storedID) override;
    };

    CFXQuietor();
    ~CFXQuietor() override;

    using CInsertFX::process;
    void process(float** in, float** sideChain, float** out, Tarsis::CHostTimeInfo& time,
                 long frames) override;
    bool isActive() const override { return mTailCounter < mTailLength; }
    void setSampleRate(float rate) override;
    void setBlockSize(long frames) override;
    // *out stays owned by the effect until its next chunk call.
    void getDataChunk(char** out, long& length) override;
    // A chunk that cannot be read changes nothing.
    void setDataChunk(char* data, long length) override;
    // Main thread: the editor view, made by the first call and kept for the effect's life.
    Meruv::CFXGenericEditor* getEditor() override;
    // On: a free-standing effect resets and the engine passes its input; a hosted one leaves bypass
    // to the plug-in class, which fades to the dry route and resets the effect when it is heard again.
    void setBypass(bool bypass) override;
    void reset() override;
    int getParameterCount() const override { return kNumParams; }
    const char* getEffectName() const override { return "Quietor"; }
    Tarsis::ParameterProperty* getParameterProperty(int id) override;
    float* getModValuePRT(int id) override;
    void updateParameter(long, Tarsis::ParameterProperty* parameter) override { parameterChanged(parameter); }
    const Tarsis::ParameterPropertySetup* getPPSetup(int row) override;

    void parameterChanged(Tarsis::ParameterProperty* parameter) override;

    libFX::libFXQuietor& getEngine() { return mEngine; }
    // The display buffer: one channel of applied gains, per block.
    Tarsis::CNChannelBuffer& getGainTraceBuffer() { return mGainTrace; }

private:
    // Audio thread: one processed piece to the open editor's scope.
    void feedEditor(float** in, float** sideChain, int frames);

    libFX::libFXQuietor mEngine;
    std::atomic<CFXQuietorEditor*> mEditor{nullptr};
    float mModValues[kNumParams] = {};
    CSettingStore mSettingStore;
    Tarsis::CNChannelBuffer mGainTrace;
};

}   // namespace Quietor
