// The Punchform effect: parameters into the engine, linked boosts, exclusive solos, the chunk.
#pragma once

#include "CFXGenericEditor.h"
#include "CInsertFX.h"
#include "CMultiLayerScopeDataProvider.h"
#include "CSettingStore.h"
#include "ParameterChangeListener.h"
#include "PunchformParameters.h"
#include "libFXPunchform.h"

#include <atomic>

namespace Meruv {
class CFXPunchformEditor;
}

namespace Punchform {

// Owns the engine and the eleven parameters of gPunchformParams, whose IDs equal the engine's
// parameter indexes. Beyond them:
// - two link switches (getLinkPP), outside the property manager, so hosts never see them and the
//   parameter chunk does not hold them; they travel as their own chunk entries. A link that is on
//   moves both bands' attack (or sustain) boosts together, and switching it on copies band 1's
//   boost to band 2;
// - exclusive solos: soloing one band switches the other band's solo parameter off;
// - one scope data provider per band (signal, attack and sustain envelope) and the editor's meters,
//   fed while the editor is open.
//
// Threads: process on the audio thread; parameterChanged on the thread that set the parameter (the
// solo and link guards only stop recursion within one call); chunks, default settings, rate and
// block size on the main thread (the shell holds processing off for rate and block size).
class CFXPunchform : public CInsertFX, public Tarsis::ParameterChangeListener
{
public:
    // Stored-ID conversion: after the base's, an ID that still begins with "#" and holds a "_" is
    // the text after its first "_".
    class CPunchformConverter : public CInsertFX::CInserFXPPIDConverter
    {
    public:
        using CInserFXPPIDConverter::CInserFXPPIDConverter;
        const char* convertID(const char* storedID) override;
    };

    static constexpr int kScopeLayers = 3;
    static constexpr float kScopeVisibleMs = 2000.0f;

    CFXPunchform();
    ~CFXPunchform() override;

    void process(float** in, float** out, Tarsis::CHostTimeInfo& time, long frames) override;
    bool isActive() const override { return mTailCounter < mTailLength; }
    void setSampleRate(float rate) override;
    void setBlockSize(long frames) override;
    // *out stays owned by the effect until its next chunk call.
    void getDataChunk(char** out, long& length) override;
    // A chunk that cannot be read changes nothing. Parameters the chunk does not hold return to
    // their defaults (during a preset load only the effect's own, not the shell's "_" ones); a link
    // entry sets its switch, a missing one leaves it.
    void setDataChunk(char* data, long length) override;
    // Makes the editor view on the first call (main thread) and keeps it.
    Meruv::CFXGenericEditor* getEditor() override;
    void reset() override;
    int getParameterCount() const override { return kNumParams; }
    const char* getEffectName() const override { return "Punchform"; }
    Tarsis::ParameterProperty* getParameterProperty(int id) override;
    float* getModValuePRT(int id) override;
    void updateParameter(long, Tarsis::ParameterProperty* parameter) override { parameterChanged(parameter); }
    const Tarsis::ParameterPropertySetup* getPPSetup(int row) override;

    void parameterChanged(Tarsis::ParameterProperty* parameter) override;

    // Link switch kLinkAttackBoost or kLinkSustainBoost; null for any other index.
    Tarsis::ParameterProperty* getLinkPP(int index);
    // The scope data of band 0 or 1 (null for others): layer 0 the band's signal, 1 its attack
    // envelope x attack boost, 2 its sustain envelope x sustain boost.
    Meruv::CMultiLayerScopeDataProvider* getScopeDataProvider(int band);
    // The engine's display channels (libFXPunchform), valid on the audio thread after process.
    float** getDisplayChannels() { return mEngine.getDisplayBuffer().getChannels(); }

    libFX::libFXPunchform& getEngine() { return mEngine; }

private:
    void linkChanged(int link, Tarsis::ParameterProperty* parameter);
    void soloChanged(int id, Tarsis::ParameterProperty* parameter, float value);
    // A boost of a linked pair: both boosts take the value.
    void linkedBoostChanged(int id, float value);
    void pointScopesAtDisplay();
    void feedEditor(long frames);

    libFX::libFXPunchform mEngine;
    // The editor view once there is one; the audio thread reads it to feed the open editor.
    std::atomic<Meruv::CFXPunchformEditor*> mEditor{nullptr};
    float mModValues[kNumParams] = {};
    CSettingStore mSettingStore;
    Tarsis::ParameterProperty* mSoloProperties[2] = {};
    bool mSoloReentry = false;
    Tarsis::ParameterProperty* mProperties[kNumParams] = {};
    Tarsis::ParameterProperty mLinks[kNumLinks];
    bool mLinkOn[kNumLinks] = {};
    bool mLinkReentry = false;
    // Per band: the signal (stereo, both channels combined), attack and sustain layers.
    Meruv::CMultiLayerScopeDataProvider::channel_info_t mScopeChannels[2][kScopeLayers] = {};
    Meruv::CMultiLayerScopeDataProvider mScopes[2];
};

}   // namespace Punchform
