// The Sibilo effect: the sibilance engine, its parameters, the detection band's order and the chunk.
#pragma once

#include "CInsertFX.h"
#include "CNChannelBuffer.h"
#include "CSettingStore.h"
#include "ParameterChangeListener.h"
#include "SibiloParameters.h"
#include "libFXSibilo.h"

#include <atomic>

namespace Sibilo {

class CFXSibiloEditor;

// Owns the engine and the ten parameters of gSibiloParams, whose IDs equal the engine's parameter
// indexes. It keeps Low at or below High (moving one past the other sets it back to the other's
// value) and the two solos exclusive. The side chain reaches the engine through the side-chain
// process; the engine listens to it while the Sidechain row (set only by chunks) is on.
//
// The gain trace and the detection copy of each block land in two buffers of the effect, for the
// editor's displays.
//
// Threads: process on the audio thread; parameterChanged on the thread that set the parameter (the
// audio thread for host automation); chunks and default settings on the main thread; rate and block
// size while the host does not process.
class CFXSibilo : public CInsertFX, public Tarsis::ParameterChangeListener
{
public:
    // Stored-ID conversion: after the base's, an ID that still begins with "#" and holds a "_"
    // becomes what follows its first "_".
    class CSibiloConverter : public CInsertFX::CInserFXPPIDConverter
    {
    public:
        using CInserFXPPIDConverter::CInserFXPPIDConverter;
        const char* convertID(const char* storedID) override;
    };

    CFXSibilo();
    ~CFXSibilo() override;

    using CInsertFX::process;
    void process(float** in, float** sideChain, float** out, Tarsis::CHostTimeInfo& time,
                 long frames) override;
    bool isActive() const override { return mTailCounter < mTailLength; }
    void setSampleRate(float rate) override;
    void setBlockSize(long frames) override;
    // *out stays owned by the effect until its next chunk call.
    void getDataChunk(char** out, long& length) override;
    // A chunk that cannot be read changes nothing. Low and High are checked against each other only
    // once both stored values are in place.
    void setDataChunk(char* data, long length) override;
    // Main thread: the editor view, made by the first call and kept for the effect's life.
    Meruv::CFXGenericEditor* getEditor() override;
    // On: a free-standing effect resets and the engine passes its input; a hosted one leaves bypass
    // to the plug-in class, which fades to the dry route and resets the effect when it is heard again.
    void setBypass(bool bypass) override;
    void reset() override;
    int getParameterCount() const override { return kNumParams; }
    const char* getEffectName() const override { return "Sibilo"; }
    Tarsis::ParameterProperty* getParameterProperty(int id) override;
    float* getModValuePRT(int id) override;
    void updateParameter(long, Tarsis::ParameterProperty* parameter) override { parameterChanged(parameter); }
    const Tarsis::ParameterPropertySetup* getPPSetup(int row) override;

    void parameterChanged(Tarsis::ParameterProperty* parameter) override;

    // The engine's equaliser gain in dB, and whether its detection solo is on.
    float getEQGain() const { return mEngine.getEQGain(); }
    bool getSoloState() const { return mEngine.isDetectionSolo(); }

    libFX::libFXSibilo& getEngine() { return mEngine; }
    // The display buffers: one channel of reduction states, two of detection signal, per block.
    Tarsis::CNChannelBuffer& getGainTraceBuffer() { return mGainTrace; }
    Tarsis::CNChannelBuffer& getDetectionBuffer() { return mDetection; }

private:
    void allocateDisplayBuffers(long frames);

    // Audio thread: one processed piece to the open editor's displays.
    void feedEditor(float** in, float** out, int frames);

    libFX::libFXSibilo mEngine;
    std::atomic<CFXSibiloEditor*> mEditor{nullptr};
    float mModValues[kNumParams] = {};
    CSettingStore mSettingStore;
    Tarsis::CNChannelBuffer mGainTrace;
    Tarsis::CNChannelBuffer mDetection;
    Tarsis::ParameterProperty* mLow = nullptr;
    Tarsis::ParameterProperty* mHigh = nullptr;
    Tarsis::ParameterProperty* mDetectionSolo = nullptr;
    Tarsis::ParameterProperty* mProcessingSolo = nullptr;
    bool mIsCorrectingBand = false;   // the effect itself sets Low or High
};

}   // namespace Sibilo
