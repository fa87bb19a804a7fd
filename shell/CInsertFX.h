// The base class of every effect object that the shell hosts.
#pragma once

#include "CHostTimeInfo.h"
#include "CPropertyManager.h"
#include "IInsertFXHostCallback.h"
#include "ParameterProperty.h"
#include "ParameterPropertySetup.h"

#include <atomic>
#include <cstdint>

namespace Meruv {
class CFXGenericEditor;
}
class CSettingStore;

// Keeps the state every effect shares (rate, block size, tempo, bypass, tail) and the effect's
// parameter registry, which later also holds the shell's five parameters.
//
// Construction order of an effect: this constructor, the effect creates its parameters in
// getPropertyManager(), calls attachParameterToSlot(0, 0), then loadDefaultSettings(). The plug-in
// class then calls initialize(), setTempo(120) and registers its own parameters.
//
// A preset is applied as beginSetPreset(), setDataChunk(), endSetPreset(): parameters whose IDs
// start with "_" (the shell's gains and limiter) and the bypass state survive it; a host chunk
// (setDataChunk alone) restores every parameter it holds.
//
// Threads: process on the audio thread; chunks, presets, default settings and slot attachment on
// the main thread; setBypass, setTempo and reset on whichever thread changed the shell's parameter.
// The base class takes no lock. Once hosted (after initialize), the reset that a chunk load asks for
// is a request: the host takes it at the start of its next block (takeResetRequest) and calls
// reset() there, so the effect's state is never cleared under a running block. Switching bypass on
// resets a free-standing effect at once; a hosted one is reset by the plug-in class when its output
// is heard again after bypass (resetting it earlier would cut off the output while it fades out).
class CInsertFX
{
public:
    // Maps parameter IDs stored by older versions ("#FX#kPad…FX…") to current ones and drops the
    // shell's IDs while a preset loads. Built for each chunk that is applied; effects that rename
    // parameters derive from it and call its convertID first.
    class CInserFXPPIDConverter : public Tarsis::CPropertyManager::IIDConverter
    {
    public:
        CInserFXPPIDConverter(int firstSlot, int secondSlot, bool presetLoading);
        virtual ~CInserFXPPIDConverter() = default;

        const char* convertID(const char* storedID) override;

    protected:
        // The rule several effects add: an ID that still begins with "#" after convertID carries
        // the 12-character prefix "#FX#kPad1FX0" of an old slot ID; only what follows it is the
        // effect's ID ("" when nothing follows).
        static const char* withoutSlotPrefix(const char* converted);
        // The rule most effects add: an ID that still begins with "#" after convertID and holds a
        // "_" names the effect's parameter after its first "_"; any other ID stays as it is.
        static const char* afterFirstUnderscore(const char* converted);

        char mResult[128];
        int mSecondSlot;
        int mFirstSlot;
        bool mPresetLoading;
    };

    CInsertFX();
    virtual ~CInsertFX();

    CInsertFX(const CInsertFX&) = delete;
    CInsertFX& operator=(const CInsertFX&) = delete;

    virtual void process(float** in, float** out, Tarsis::CHostTimeInfo& time, long frames);
    virtual void process(float** in, float** sidechain, float** out, Tarsis::CHostTimeInfo& time,
                         long frames);
    virtual bool isActive() const { return false; }
    virtual void resetTail() { mTailCounter = mTailLength; }
    virtual void setSampleRate(float rate) { mSampleRate = rate; }
    virtual float getSampleRate() const { return mSampleRate; }
    virtual void setBlockSize(long frames) { mBlockSize = frames; }
    virtual long getBlockSize() const { return static_cast<long>(mBlockSize); }
    // The manager's 'ppCh' chunk; *out stays owned by the manager until its next chunk call.
    virtual void getDataChunk(char** out, long& length);
    // A chunk that cannot be read changes nothing; otherwise every parameter goes to its
    // default (during a preset load only those whose ID does not start with "_"), the stored
    // values are applied, listeners hear one notification each, then reset().
    virtual void setDataChunk(char* data, long length);
    virtual Meruv::CFXGenericEditor* getEditor() { return nullptr; }
    // On: a free-standing effect resets at once (see the threads note above).
    virtual void setBypass(bool bypass);
    virtual bool getBypass() const { return mBypass; }
    virtual void reset() {}
    virtual Tarsis::CPropertyManager* getPropertyManager() { return &mPropertyManager; }
    virtual int getParameterCount() const { return 0; }
    virtual const char* getEffectName() const { return "GenericFX"; }
    // The effect-name field (64 characters) of a ".fxPreset" header names this effect.
    virtual bool isPresetValid(const char* header) const;
    virtual Tarsis::ParameterProperty* getParameterProperty(int index);
    virtual float* getModValuePRT(int index) = 0;
    virtual void updateParameter(long, Tarsis::ParameterProperty*) {}
    virtual const Tarsis::ParameterPropertySetup* getPPSetup(int numericID) = 0;
    virtual void setTempo(float bpm) { mTempo = bpm; }
    // The default preset of the content folder when it exists, else every parameter's default.
    virtual void loadDefaultSettings();
    virtual void processMidiNoteEvent(bool, char, float, long) {}
    virtual int getLatencySamples() const { return 0; }
    virtual const char* getDefaultPresetName() const { return "Default Preset"; }
    virtual bool canRestorePresets() { return true; }
    virtual void beginSetPreset();
    virtual void endSetPreset();
    virtual long getDesiredBlockSize() const { return -1; }

    void initialize(IInsertFXHostCallback* callback) { mHostCallback = callback; }
    // Any thread: reset() now when free-standing, else at the host's next block start.
    void requestReset();
    // Audio thread, block start: true once for every run of requests.
    bool takeResetRequest() { return mResetRequested.exchange(false); }
    // Renames the effect's parameters from their setup rows ("%i" in the ID takes first + 1 and
    // second, in the long name second) and notifies each parameter's listeners.
    void attachParameterToSlot(int first, int second);
    // The current preset name: the store of the effect's editor view once one exists. Until then
    // the effect keeps the name itself ("" before any is set), so a name restored from a host
    // project survives until the editor view is built and takes it over. Main thread.
    const char* getPresetName();
    void setPresetName(const char* name);
    // The editor view's name store (128 bytes) and the text property whose listeners hear each new
    // name; handed over by the view's constructor and taken back by its destructor, never by
    // creating a view. A name kept so far goes into the store.
    void attachPresetNameStore(char* store, Tarsis::ParameterProperty* nameProperty);
    void detachPresetNameStore(char* store);

    float getTempo() const { return mTempo; }
    bool isPresetLoading() const { return mPresetLoading; }

protected:
    IInsertFXHostCallback* getHostCallback() const { return mHostCallback; }
    // True when the manager can read the 'ppCh' parameter chunk in data and reaches its entries;
    // applies nothing, so a damaged chunk can be refused before any parameter is touched.
    bool isParameterChunkReadable(char* data, long length);

    // The effect chunk of effects whose only entry is "PP_DATA", the manager's parameter chunk:
    // the store is cleared, the entry added and the packed blob (owned by the store) returned.
    void writeParameterChunk(CSettingStore& store, char** out, long& length);
    // The start of an effect chunk with entries of its own: the store cleared and "PP_DATA" added;
    // the effect adds its entries and takes the blob with the store's getSettings.
    void startEffectChunk(CSettingStore& store);
    // Reads an effect chunk blob into the store (the blob may be the store's own last one) and
    // finds its "PP_DATA" entry (null and 0 when it has none). False when the blob yields no entry
    // or its parameter entry cannot be read: such a chunk must change nothing.
    bool readEffectChunk(CSettingStore& store, char* data, long length, char** parameters,
                         long& parametersLength);

    float mSampleRate = 44100.0f;
    int64_t mBlockSize = 512;
    bool mBypass = false;
    float mTempo = 120.0f;
    bool mSavedBypass = false;
    int64_t mTailLength = 44100;
    int64_t mTailCounter = 0;
    Tarsis::CPropertyManager mPropertyManager;
    bool mPresetLoading = false;
    int32_t mFirstSlot = 0;
    int32_t mSecondSlot = 0;

private:
    IInsertFXHostCallback* mHostCallback = nullptr;
    char* mPresetNameStore = nullptr;                           // the editor view's, while it exists
    Tarsis::ParameterProperty* mPresetNameProperty = nullptr;   // its name property
    char mKeptPresetName[128] = {};                             // the name while no view exists
    std::atomic<bool> mResetRequested{false};
};
