// The VST 2.4 face of the bundle's plug-in instance.
#pragma once

#include "AudioEffectX.h"
#include "CHostNotificationQueue.h"
#include "CNChannelBuffer.h"
#include "ParameterChangeListener.h"
#include "TarsisCallback.h"
#include "TarsisMidiEvent.h"
#include "TarsisPluginList.h"

#include <atomic>
#include <thread>
#include <vector>

namespace Tarsis {
class TarsisOS;
}

// Owns one plug-in instance and drives it from the host's VST 2 calls: audio and MIDI in
// sub-blocks with the host's transport, parameters, programs and chunks, names and can-do
// answers. It is the instance's host callback and listens to every automatable parameter to
// report the instance's own changes as automation. A bundle with several descriptions acts as
// a shell.
//
// Host notifications (latency, buses, parameter texts, display) that the instance reports, on
// any thread, are queued and sent from the host's main thread, never before the host's first
// call (the host learns of the effect only when the entry returns): as each call of the thread
// that created the effect returns, and on the host's idle calls, the editor-idle call while the
// editor is open and the plain idle call the effect asks for at the first call
// (audioMasterNeedIdle), so that a host hears of a change raised in processing with no editor open.
//
// Threads: processEvents, then processReplacing, on the host's audio thread; everything else on
// the host's main thread (setParameter and the chunk calls may also come on other host threads).
// A value the host sets is never reported back: the applying and reporting flags guard the two
// directions on the thread that raised them; the host-set flag is read across threads.
class TarsisVST : public AudioEffectX, public Tarsis::ParameterChangeListener, public Tarsis::TarsisCallback
{
public:
    // The hosts' texts for labels, display texts and parameter names are held to this many bytes
    // with the closing zero. The interface states 8, which cuts "Frequency" and most values with
    // a unit; every host we target passes at least 64, and the program-name size of the same
    // interface (24), which hosts have always had to provide, keeps well inside that.
    static constexpr int kParameterTextCapacity = kVstMaxProgNameLen;

    // The exported entry: asks the host's version (0 gives no effect) and creates the effect.
    static AEffect* pluginMain(audioMasterCallback audioMaster);

    TarsisVST(audioMasterCallback audioMaster, VstInt32 numPrograms, VstInt32 numParams);
    ~TarsisVST() override;

    // Handles the call, then sends the host what the instance raised (see the class comment).
    VstIntPtr dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) override;

    void suspend() override;
    void resume() override;
    void setSampleRate(float rate) override;
    void setBlockSize(VstInt32 size) override;
    void processReplacing(float** inputs, float** outputs, VstInt32 sampleFrames) override;
    void setParameter(VstInt32 index, float value) override;
    float getParameter(VstInt32 index) override;
    VstInt32 getProgram() override;
    void setProgram(VstInt32 program) override;
    void setProgramName(char* name) override;
    void getProgramName(char* name) override;
    void getParameterLabel(VstInt32 index, char* label) override;
    void getParameterDisplay(VstInt32 index, char* text) override;
    void getParameterName(VstInt32 index, char* text) override;
    VstInt32 getChunk(void** data, bool isPreset) override;
    // The chunk's length when the instance loaded it; 0 when it refused it (nothing changed).
    VstInt32 setChunk(void* data, VstInt32 byteSize, bool isPreset) override;
    bool canParameterBeAutomated(VstInt32 index) override;
    bool string2parameter(VstInt32 index, char* text) override;
    bool getParameterProperties(VstInt32 index, VstParameterProperties* properties) override;
    bool getProgramNameIndexed(VstInt32 category, VstInt32 index, char* text) override;
    VstInt32 beginLoadBank(VstPatchChunkInfo* info) override;
    VstInt32 beginLoadProgram(VstPatchChunkInfo* info) override;
    bool getInputProperties(VstInt32 index, VstPinProperties* properties) override;
    bool getOutputProperties(VstInt32 index, VstPinProperties* properties) override;
    bool setSpeakerArrangement(VstSpeakerArrangement* input, VstSpeakerArrangement* output) override;
    bool setBypass(bool on) override;
    VstInt32 getNumMidiInputChannels() override;
    VstInt32 getNumMidiOutputChannels() override;
    VstInt32 processEvents(VstEvents* events) override;
    bool getEffectName(char* name) override;
    bool getVendorString(char* text) override;
    bool getProductString(char* text) override;
    VstInt32 getVendorVersion() override;
    VstIntPtr vendorSpecific(VstInt32 index, VstIntPtr value, void* ptr, float opt) override;
    VstInt32 canDo(const char* text) override;
    VstPlugCategory getPlugCategory() override;
    VstInt32 getNextShellPlugin(char* name) override;

    // The instance this effect drives; null when none could be made (or a shell before its choice).
    Tarsis::TarsisOS* getPlugin() const { return mPlugin; }

    // Tarsis::ParameterChangeListener: reports the instance's own changes as automation.
    void parameterChanged(Tarsis::ParameterProperty* parameter) override;

    // Main thread: tells the host, once per kind, what the instance raised since the last call.
    void sendHostNotifications();

    // Tarsis::TarsisCallback; the notifications among them are queued, from any thread.
    void CB_giveHostIdleTime() override;
    int CB_sendMidiEventToHost(Tarsis::TarsisMidiEvent* event) override;
    int CB_getHostVendorString(char* out) override;
    int CB_getHostProductString(char* out) override;
    int CB_getHostVendorVersion() override;
    int CB_updateHostDisplay() override;
    int CB_ioChanged() override;
    int CB_setNumStereoInputs(int count) override;
    int CB_setNumStereoOutputs(int count) override;
    int CB_setOutputLatency(int samples) override;
    int CB_beginEdit(int index) override;
    int CB_endEdit(int index) override;
    void CB_performEdit(int index, float value) override;
    float CB_getHostTempo() override;
    int CB_getHostedPluginType() const override;
    void CB_parameterInfoChanged(const char* text) override;
    // Asks the host to size the editor's window (audioMasterSizeWindow); the editor takes the size
    // when the host did.
    bool CB_sizeEditorWindow(int width, int height) override;

private:
    void choosePlugin();
    void announcePlugin(long pluginID);
    bool hostIsOldCubase();
    void allocateBuffers(VstInt32 length);
    VstTimeInfo* currentTimeInfo();
    bool isMidiPlugin() const;

    Tarsis::TarsisOS* mPlugin = nullptr;
    bool mApplying = false;
    bool mReporting = false;
    VstTimeInfo mDefaultTime{};
    std::atomic<bool> mHostSetting{false};
    VstInt32 mStereoInputs = 1;
    VstInt32 mStereoOutputs = 1;
    VstInt32 mShellIndex = 0;
    VstInt32 mCategory = kPlugCategShell;
    Tarsis::TarsisFX_Description mDescription;
    Tarsis::TarsisPluginList mPluginList;
    std::vector<Tarsis::TarsisMidiEvent> mMidiEvents;
    VstInt32 mInputChannels = 2;
    VstInt32 mOutputChannels = 2;
    Tarsis::CNChannelBuffer mInputBuffer;
    Tarsis::CNChannelBuffer mOutputBuffer;

    bool mHostKnowsEffect = false;
    std::thread::id mMainThread = std::this_thread::get_id();   // the one that created the effect
    Tarsis::CHostNotificationQueue mNotifications;
    std::atomic<VstInt32> mLatency{0};   // the latest the instance reported
};
