// The Spreadmix effect: parameters, split-frequency ordering, band solo and mute, and its chunk.
#pragma once

#include "CInsertFX.h"
#include "CSettingStore.h"
#include "CSpreadmix.h"
#include "ParameterChangeListener.h"
#include "SpreadmixParameters.h"

namespace Spreadmix {

// Owns the engine and the 18 parameters of gCentrixParams. It keeps the three split frequencies in
// ascending order, at least a factor 4/3 apart, by narrowing the ranges of their parameters
// (updateFrequencyLimits), and tells the host each time a range changed.
//
// Solo and mute are not saved: a new instance and a chunk load start with none.
//
// Threads: process on the audio thread; parameterChanged (and with it updateFrequencyLimits) on the
// thread that set the parameter, the audio thread for some hosts' automation: the host hears of a
// range change through the plug-in's queue, from the main thread. Solo, mute, chunks and default
// settings on the main thread.
class CFXSpreadmix : public CInsertFX, public Tarsis::ParameterChangeListener
{
public:
    // Stored-ID conversion: after the base's, an ID that still begins with "#" loses its first 12
    // characters ("#FX#kPad1FX0Mix" applies to "Mix").
    class CSpreadmixConverter : public CInsertFX::CInserFXPPIDConverter
    {
    public:
        using CInserFXPPIDConverter::CInserFXPPIDConverter;
        const char* convertID(const char* storedID) override;
    };

    CFXSpreadmix();
    ~CFXSpreadmix() override;

    void process(float** in, float** out, Tarsis::CHostTimeInfo& time, long frames) override;
    bool isActive() const override { return mTailCounter < mTailLength; }
    void setSampleRate(float rate) override;
    void setBlockSize(long frames) override;
    // *out stays owned by the effect until its next chunk call.
    void getDataChunk(char** out, long& length) override;
    // Applies a stored chunk without clipping its split frequencies to the present ranges; clears
    // solo and mute; calls no reset. A chunk that cannot be read changes nothing.
    void setDataChunk(char* data, long length) override;
    // Made on the first call (main thread) and kept until the effect goes.
    Meruv::CFXGenericEditor* getEditor() override;
    void reset() override;
    int getParameterCount() const override { return kNumParams; }
    const char* getEffectName() const override { return "Spreadmix"; }
    Tarsis::ParameterProperty* getParameterProperty(int id) override;
    float* getModValuePRT(int id) override;
    void updateParameter(long, Tarsis::ParameterProperty* parameter) override { parameterChanged(parameter); }
    const Tarsis::ParameterPropertySetup* getPPSetup(int row) override;

    void parameterChanged(Tarsis::ParameterProperty* parameter) override;

    // Narrows the split ranges to the band count and the other splits (widens them to 50 .. 22050 Hz
    // while a chunk loads).
    void updateFrequencyLimits();
    // One mute action and/or one solo action (band 0 .. 3, or -1 for none); the engine hears the
    // result. Main thread.
    void handleSoloMutes(int muteBand, bool muteOn, int soloBand, bool soloOn);
    // Clears every solo and mute; an editor shows it at once. Main thread.
    void unMuteAll();
    void getSoloMuteState(bool* mute, bool* solo) const;

    int getBandCount() const { return mBandCount; }
    libFX::CSpreadmix& getEngine() { return mEngine; }

private:
    void setSplitRange(Tarsis::ParameterProperty* split, float minimum, float maximum);
    void sendMuteStateToEngine();

    Meruv::CFXGenericEditor* mEditor = nullptr;
    bool mIsLoadingChunk = false;
    bool mIsLimiting = false;   // updateFrequencyLimits is changing ranges: its notifications stay out
    int mBandCount = 2;
    float mModValues[kNumParams] = {};
    CSettingStore mSettingStore;
    libFX::CSpreadmix mEngine;
    bool mSolo[libFX::CSpreadmix::kMaxBands] = {};
    bool mMute[libFX::CSpreadmix::kMaxBands] = {};
    bool mUserMute[libFX::CSpreadmix::kMaxBands] = {};
};

}   // namespace Spreadmix
