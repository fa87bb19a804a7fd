// Tarsis_AAX_Wrapper: the AAX face of one plug-in of the bundle.
#pragma once

#include "AAX_CEffectParameters.h"
#include "AAX_IEffectDescriptor.h"
#include "CHostNotificationQueue.h"
#include "ParameterChangeListener.h"
#include "TarsisCallback.h"
#include "TarsisMidiEvent.h"
#include "TarsisOS.h"
#include "TarsisPluginList.h"

#include <atomic>
#include <string>
#include <vector>

class AAX_IMIDINode;
struct TARSIS_AAX_PROCESS_CONTEXT;

namespace Tarsis {
class ParameterProperty;
}

// Owns one plug-in instance, made in EffectInit. Every automatable parameter of the plug-in
// becomes a host parameter named by its ID text (continuous, linear over 0..1); a plug-in
// without a "kBypass"/"Bypass" parameter gets the wrapper's own "MasterBypassID". The plug-in's
// state is the extra chunk 'qAUD' ("TarsisOSChunk", version 1) after the base's own chunk,
// which carries at most the wrapper's master bypass.
//
// The host's parameters always hold the values the host applied. A host value reaches the plug-in
// unless it answers the plug-in's own request or comes with a chunk: the plug-in's state comes from
// its own chunk (the master bypass of the wrapper's own from the base's chunk), and once a chunk is
// applied the host is asked for every value the plug-in now holds. A value from a chunk that
// differs from the plug-in's is answered the same way, so a host handing back its previous values
// ends on the restored ones.
//
// A value the plug-in sets by itself (a stepped parameter snapping to its step, a switch that
// turns another one off) is handed to the host the same way: at once where it follows a value the
// host applied, otherwise on the next TimerWakeup (the plug-in may change it on any thread). Values
// that differ from the host's only by float rounding are left alone, so the host's own automation
// never comes back to it as requests.
//
// The latency and parameter-range changes the plug-in reports, on any thread, are queued and sent
// on the host's next TimerWakeup of the wrapper (the host's periodic main-thread call, with or
// without an editor) or as EffectInit or SetChunk returns: the latency through the controller, a
// range change by handing the host the normalised values that moved with it.
//
// Threads: everything but the process procedures runs on the host's main thread; the process
// procedures run on its audio thread and reach the wrapper through context field 8, without a
// lock (as with every host format).
class Tarsis_AAX_Wrapper : public AAX_CEffectParameters,
                           public Tarsis::TarsisCallback,
                           private Tarsis::ParameterChangeListener
{
public:
    static constexpr AAX_CTypeID kChunkID = AAX_FourCC("qAUD");   // stored in hosts' sessions
    static constexpr int32_t kChunkVersion = 1;
    static constexpr const char* kChunkName = "TarsisOSChunk";
    static constexpr long kInitialBlockSize = 1024;
    // CB_getHostProductString gets no buffer size; hosts' product texts are kept to this many
    // bytes with the NUL, as the VST 2 convention has them.
    static constexpr int kHostProductStringBytes = 64;
    // MIDI events handed to the plug-in per list; more in one call go in further lists.
    static constexpr size_t kMidiEventsPerList = 256;

    explicit Tarsis_AAX_Wrapper(const Tarsis::TarsisFX_Description& description);
    ~Tarsis_AAX_Wrapper() override;

    // One creation procedure per entry of the plug-in list; null when the list has no such entry.
    static AAX_IEffectParameters* AAX_CALLBACK create_0();
    static AAX_IEffectParameters* AAX_CALLBACK create_1();
    static AAX_IEffectParameters* AAX_CALLBACK create_2();
    static AAX_IEffectParameters* AAX_CALLBACK create_3();
    static AAX_IEffectParameters* AAX_CALLBACK create_4();
    static AAX_IEffectParameters* AAX_CALLBACK create_5();
    static AAX_IEffectParameters* AAX_CALLBACK create_6();
    static AAX_IEffectParameters* AAX_CALLBACK create_7();
    static AAX_IEffectParameters* AAX_CALLBACK create_8();
    static AAX_IEffectParameters* AAX_CALLBACK create_9();
    // create_<index>, create_9 for every index above 9.
    static AAX_CCreateEffectParametersProc createProcedure(int index);

    // Process procedures: each processes the contexts in [begin, end) in order (audio thread).
    static void AAX_CALLBACK static_process(void* const begin[], const void* end);
    static void AAX_CALLBACK static_process_mono_to_stereo(void* const begin[], const void* end);
    static void AAX_CALLBACK static_process_mono_to_mono(void* const begin[], const void* end);

    // AAX_CEffectParameters
    AAX_Result UpdateParameterNormalizedValue(AAX_CParamID id, double value,
                                              AAX_EUpdateSource source) override;
    AAX_Result GetMasterBypassParameter(AAX_IString* id) override;
    AAX_Result ResetFieldData(AAX_CFieldIndex field, void* data, uint32_t size) override;
    AAX_Result GetNumberOfChunks(int32_t* count) override;
    AAX_Result GetChunkIDFromIndex(int32_t index, AAX_CTypeID* id) override;
    AAX_Result GetChunkSize(AAX_CTypeID id, uint32_t* size) override;
    AAX_Result GetChunk(AAX_CTypeID id, AAX_SPlugInChunk* chunk) override;
    AAX_Result SetChunk(AAX_CTypeID id, const AAX_SPlugInChunk* chunk) override;
    AAX_Result GetNumberOfChanges(int32_t* changes) override;
    // Sends what the plug-in raised since the last wake-up.
    AAX_Result TimerWakeup() override;

    // Tarsis::TarsisCallback
    void initCallback() override {}
    void CB_giveHostIdleTime() override {}
    int CB_sendMidiEventToHost(Tarsis::TarsisMidiEvent*) override { return 0; }
    int CB_getHostVendorString(char*) override { return 0; }
    int CB_getHostProductString(char* out) override;   // out holds kHostProductStringBytes
    int CB_getHostVendorVersion() override { return -1; }
    int CB_updateHostDisplay() override { return 0; }
    int CB_ioChanged() override { return 0; }
    int CB_setNumStereoInputs(int) override { return 0; }
    int CB_setNumStereoOutputs(int) override { return 0; }
    int CB_setOutputLatency(int samples) override;   // queued
    int CB_beginEdit(int index) override;
    int CB_endEdit(int index) override;
    void CB_performEdit(int index, float normalized) override;
    float CB_getHostTempo() override;   // 120 when the host's transport gives none
    int CB_getHostedPluginType() const override { return 5; }
    void CB_parameterInfoChanged(const char*) override;   // queued
    // Resizes the open editor; the editor wrapper hands the new size to the host's view container
    // on its next timer wake-up.
    bool CB_sizeEditorWindow(int width, int height) override;

    Tarsis::TarsisOS* getPlugin() const { return mPlugin; }
    const Tarsis::TarsisFX_Description& getDescription() const { return mDescription; }

protected:
    AAX_Result EffectInit() override;

private:
    enum class Layout
    {
        kStereoToStereo,
        kMonoToStereo,
        kMonoToMono
    };

    static AAX_IEffectParameters* createForEntry(int index);
    static void processContexts(void* const begin[], const void* end, Layout layout);
    void processContext(const TARSIS_AAX_PROCESS_CONTEXT& context, Layout layout);
    void deliverMidi(AAX_IMIDINode* node);
    void addHostParameter(Tarsis::ParameterProperty* property, const char* id);
    const char* parameterIDAt(int index) const;   // null outside 0 .. count - 1
    // The wrapper's own master bypass (the plug-in has no bypass parameter of its own).
    bool isWrappersBypass(AAX_CParamID id) const;
    // Tells the host what the plug-in raised since the last call (main thread).
    void sendHostNotifications();
    // Hands the host the plug-in's normalised value of every parameter whose value moved further
    // than tolerance from the host's.
    void sendMovedParameterValues(double tolerance = 0.0);
    // Hands the host the values the plug-in set by itself since the last call (main thread).
    void sendValuesThePluginSet();
    // Tarsis::ParameterChangeListener: any thread; only marks that a value moved.
    void parameterChanged(Tarsis::ParameterProperty* property) override;
    void forgetParameterListeners();

    Tarsis::TarsisOS* mPlugin = nullptr;
    Tarsis::TarsisFX_Description mDescription;
    Tarsis::ParameterProperty* mBypassProperty = nullptr;   // the plug-in's own, not owned
    std::string mMasterBypassID = kDefaultMasterBypassID;
    std::vector<std::string> mParameterIDs;   // automation order
    int32_t mParameterCount = 0;
    // A copy of the chunk fetched by the last GetChunkSize: the plug-in's own buffer may be freed
    // or reused before the host's GetChunk comes.
    std::vector<char> mChunkSnapshot;
    int32_t mChangeCounter = 0;
    int32_t mBaseChunkCount = 0;
    bool mReceivesMidi = false;
    bool mPerformingEdit = false;
    std::vector<Tarsis::TarsisMidiEvent> mMidiEvents;   // capacity set in EffectInit; audio thread
    // Mono to mono: the plug-in's right input is a copy of the mono input and its right output
    // goes here, so that an effect working in place never runs twice over the host's buffer.
    // kMonoScratchFrames per bus, made in EffectInit; audio thread.
    static constexpr int kMonoScratchFrames = 512;
    std::vector<float> mMonoRightIn;
    std::vector<float> mMonoRightOut;
    Tarsis::CHostNotificationQueue mNotifications;
    std::atomic<int32_t> mLatency{0};            // the latest the plug-in reported
    std::atomic<bool> mPluginSetValues{false};   // a plug-in parameter moved since the last look
    std::vector<Tarsis::ParameterProperty*> mListenedProperties;   // automation order, not owned
    // Normalised differences up to this are float rounding of the host's own value, not a change.
    static constexpr double kRoundingTolerance = 1e-5;
};
