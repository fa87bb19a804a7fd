// Tarsis_VST3: the VST 3 face of one plug-in of the bundle.
#pragma once

#include "CHostNotificationQueue.h"
#include "IEventLoop.h"
#include "ITarsisVST3View.h"
#include "ParameterProperty.h"
#include "SingleComponentEffect.h"
#include "TarsisCallback.h"
#include "TarsisMidiEvent.h"
#include "TarsisOS.h"
#include "TarsisPluginList.h"
#include "Vst3RunLoop.h"
#include "Vst3Unit.h"
#include "Vst3Units.h"

#include <atomic>
#include <memory>
#include <vector>

class TarsisVST3Parameter;

namespace Tarsis {
class CRunLoopTimerHandler;
}

// Four-character codes as 32-bit integers, first character in the most significant byte.
constexpr Steinberg::uint32 tarsisFourCC(const char (&code)[5])
{
    return Steinberg::uint32(Steinberg::uint8(code[0])) << 24 |
           Steinberg::uint32(Steinberg::uint8(code[1])) << 16 |
           Steinberg::uint32(Steinberg::uint8(code[2])) << 8 | Steinberg::uint32(Steinberg::uint8(code[3]));
}

// One object that is processor and edit controller at once. It owns one plug-in instance,
// turns the host's calls into calls on it, and turns the instance's host-callback calls into
// calls on the host's component handler.
//
// Parameter tags: the automatable parameters carry their automation index, the program change
// 'Plst', the component's own bypass (only when the plug-in has none) 'MByp', and the MIDI
// controller parameters (only for plug-ins that are not effects) 'C000' + 130 x channel +
// controller.
//
// Lifecycle: created with a live plug-in; initialize builds units, buses and parameters;
// terminate detaches the parameters and views, deletes the plug-in and releases the
// parameters; a later initialize creates a new plug-in.
//
// Host notifications: what the plug-in reports through its callback (latency, parameter
// ranges, buses, programs) may come from any thread, processing included. It is queued and
// sent from the main thread by sendHostNotifications, which two ticks drive: a 25 ms timer on
// the run loop the host offers through its context or component handler (so a host hears of a
// latency change with no editor open), and the bundle's editor idle tick while a view is open.
// A host that offers neither reads the latency when it next activates the component.
//
// Threads: process runs on the host's audio thread and takes no lock; everything else on
// the host's main thread. The parameters' editing flags, the latency and the notification
// queue cross between the two (atomic).
class Tarsis_VST3 : public Steinberg::Vst::SingleComponentEffect,
                    public Tarsis::TarsisCallback,
                    public Tarsis::ParameterChangeListener,
                    public Steinberg::Vst::IUnitInfo,
                    public Steinberg::Vst::IProgramListData,
                    public Steinberg::Vst::IMidiMapping
{
public:
    static constexpr Steinberg::uint32 kProgramChangeTag = tarsisFourCC("Plst");
    static constexpr Steinberg::uint32 kOwnBypassTag = tarsisFourCC("MByp");
    static constexpr Steinberg::uint32 kFirstControllerTag = tarsisFourCC("C000");
    static constexpr int kControllerCount = 130;
    static constexpr int kControllerTagCount = 16 * kControllerCount;
    static constexpr int kInitialScratchSamples = 4096;
    static constexpr Steinberg::uint32 kTailSamples = 44100;
    // What a host would assume when it gives no tempo (no process context, or none in it).
    static constexpr float kDefaultTempo = 120.0f;
    // setState reads no chunk longer than this (far above any program chunk).
    static constexpr Steinberg::int32 kMaxStateChunkBytes = 64 * 1024 * 1024;

    // descriptionIndex: the plug-in list entry this class was registered for (0..9).
    explicit Tarsis_VST3(Steinberg::int32 descriptionIndex);
    ~Tarsis_VST3() override;

    // FUnknown: the base's faces first, then IUnitInfo, IProgramListData and IMidiMapping.
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override;
    Steinberg::uint32 PLUGIN_API addRef() override { return SingleComponentEffect::addRef(); }
    Steinberg::uint32 PLUGIN_API release() override { return SingleComponentEffect::release(); }

    // Lifecycle and set-up (main thread).
    Steinberg::tresult PLUGIN_API initialize(Steinberg::FUnknown* context) override;
    Steinberg::tresult PLUGIN_API terminate() override;
    Steinberg::tresult PLUGIN_API setActive(Steinberg::TBool state) override;
    Steinberg::tresult PLUGIN_API setupProcessing(Steinberg::Vst::ProcessSetup& setup) override;
    Steinberg::uint32 PLUGIN_API getLatencySamples() override;
    Steinberg::uint32 PLUGIN_API getTailSamples() override;

    // Audio thread.
    Steinberg::tresult PLUGIN_API process(Steinberg::Vst::ProcessData& data) override;

    // State: 32-bit chunk length, 32-bit program, chunk (little-endian).
    Steinberg::tresult PLUGIN_API getState(Steinberg::IBStream* stream) override;
    Steinberg::tresult PLUGIN_API setState(Steinberg::IBStream* stream) override;
    Steinberg::tresult PLUGIN_API setComponentState(Steinberg::IBStream* stream) override;

    // Controller side.
    Steinberg::tresult PLUGIN_API setParamNormalized(Steinberg::Vst::ParamID tag,
                                                     Steinberg::Vst::ParamValue value) override;
    // Also looks for the host's run loop on the handler when the context offered none.
    Steinberg::tresult PLUGIN_API setComponentHandler(Steinberg::Vst::IComponentHandler* handler) override;
    Steinberg::IPlugView* PLUGIN_API createView(Steinberg::FIDString name) override;

    // IUnitInfo
    Steinberg::int32 PLUGIN_API getUnitCount() override;
    Steinberg::tresult PLUGIN_API getUnitInfo(Steinberg::int32 unitIndex,
                                              Steinberg::Vst::UnitInfo& info) override;
    Steinberg::int32 PLUGIN_API getProgramListCount() override;
    Steinberg::tresult PLUGIN_API getProgramListInfo(Steinberg::int32 listIndex,
                                                     Steinberg::Vst::ProgramListInfo& info) override;
    Steinberg::tresult PLUGIN_API getProgramName(Steinberg::Vst::ProgramListID listId,
                                                 Steinberg::int32 programIndex,
                                                 Steinberg::Vst::String128 name) override;
    Steinberg::tresult PLUGIN_API getProgramInfo(Steinberg::Vst::ProgramListID listId,
                                                 Steinberg::int32 programIndex,
                                                 Steinberg::CString attributeId,
                                                 Steinberg::Vst::String128 attributeValue) override;
    Steinberg::tresult PLUGIN_API hasProgramPitchNames(Steinberg::Vst::ProgramListID listId,
                                                       Steinberg::int32 programIndex) override;
    Steinberg::tresult PLUGIN_API getProgramPitchName(Steinberg::Vst::ProgramListID listId,
                                                      Steinberg::int32 programIndex,
                                                      Steinberg::int16 midiPitch,
                                                      Steinberg::Vst::String128 name) override;
    Steinberg::Vst::UnitID PLUGIN_API getSelectedUnit() override;
    Steinberg::tresult PLUGIN_API selectUnit(Steinberg::Vst::UnitID unitId) override;
    Steinberg::tresult PLUGIN_API getUnitByBus(Steinberg::Vst::MediaType type,
                                               Steinberg::Vst::BusDirection dir, Steinberg::int32 busIndex,
                                               Steinberg::int32 channel,
                                               Steinberg::Vst::UnitID& unitId) override;
    Steinberg::tresult PLUGIN_API setUnitProgramData(Steinberg::int32 listOrUnitId,
                                                     Steinberg::int32 programIndex,
                                                     Steinberg::IBStream* data) override;

    // IProgramListData
    Steinberg::tresult PLUGIN_API programDataSupported(Steinberg::Vst::ProgramListID listId) override;
    Steinberg::tresult PLUGIN_API getProgramData(Steinberg::Vst::ProgramListID listId,
                                                 Steinberg::int32 programIndex,
                                                 Steinberg::IBStream* data) override;
    Steinberg::tresult PLUGIN_API setProgramData(Steinberg::Vst::ProgramListID listId,
                                                 Steinberg::int32 programIndex,
                                                 Steinberg::IBStream* data) override;

    // IMidiMapping
    Steinberg::tresult PLUGIN_API getMidiControllerAssignment(Steinberg::int32 busIndex,
                                                              Steinberg::int16 channel,
                                                              Steinberg::Vst::CtrlNumber midiControllerNumber,
                                                              Steinberg::Vst::ParamID& tag) override;

    // Tarsis::TarsisCallback: what the plug-in asks of the host. The four notifications
    // (display, io, latency, parameter info) are queued from any thread, never sent from here.
    int CB_updateHostDisplay() override;
    int CB_ioChanged() override;
    int CB_setNumStereoInputs(int) override { return 0; }
    int CB_setNumStereoOutputs(int) override { return 0; }
    int CB_setOutputLatency(int samples) override;
    int CB_beginEdit(int automationIndex) override;
    int CB_endEdit(int automationIndex) override;
    void CB_performEdit(int automationIndex, float normalisedValue) override;
    float CB_getHostTempo() override { return mHostTempo; }
    int CB_getHostedPluginType() const override { return 2; }
    void CB_parameterInfoChanged(const char* text) override;
    // Asks the host through the attached editor view (IPlugFrame::resizeView).
    bool CB_sizeEditorWindow(int width, int height) override;

    // Tarsis::ParameterChangeListener: the component listens to every automatable property
    // and to the program-change property, and does nothing with what it hears.
    void parameterChanged(Tarsis::ParameterProperty*) override {}

    // Editor views made by createView join while they exist (main thread).
    void addOpenView(ITarsisVST3View* view);
    void removeOpenView(ITarsisVST3View* view);

    // Main thread: tells the host, once per kind, what the plug-in raised since the last call.
    // The latency goes out only when it differs from what the host last read or was told.
    void sendHostNotifications();
    // An attached editor view asks for the editor idle tick (on the current event loop) to send
    // notifications while it is attached; one call each, paired (main thread).
    void startEditorTicks();
    void stopEditorTicks();
    // The host's run loop that ticks the notifications; null when the host offers none.
    Steinberg::Linux::IRunLoop* getHostRunLoop() const { return mHostRunLoop; }

    Tarsis::TarsisOS* getPlugin() const { return mPlugin; }
    const Tarsis::TarsisFX_Description& getDescription() const { return mDescription; }
    Steinberg::uint32 getBypassTag() const { return mBypassTag; }

private:
    void createPlugin();
    void declareParameters();
    // Stops every mirror parameter and this component listening to the plug-in's properties.
    void detachFromPlugin();
    void deletePlugin();
    void allocateScratch(Steinberg::int32 length);
    float* scratchChannel(Steinberg::int32 index) { return mScratch.data() + index * mScratchLength; }
    // Registers the notification timer on the run loop source answers; nothing when it has none.
    void attachHostRunLoop(Steinberg::FUnknown* source);
    void detachHostRunLoop();
    static void onNotificationTick(void* self);

    // process, in steps (audio thread).
    void takeParameterChanges(Steinberg::Vst::IParameterChanges* changes);
    void queueControllerEvent(Steinberg::uint32 tag, Steinberg::int32 offset, double value);
    void takeEvents(Steinberg::Vst::IEventList* events);
    void fillHostTime(Tarsis::CHostTimeInfo& time, const Steinberg::Vst::ProcessContext* context,
                      double& contextSampleRate);

    Tarsis::TarsisOS* mPlugin = nullptr;
    Tarsis::TarsisFX_Description mDescription;
    Steinberg::int32 mDescriptionIndex;
    Tarsis::ParameterProperty mProgramChangeProperty;
    Steinberg::uint32 mBypassTag = kOwnBypassTag;
    std::vector<Tarsis::TarsisMidiEvent> mMidiEvents;
    Steinberg::int32 mControllerTags[kControllerTagCount];
    // The scratch channels (see process): one per declared input bus, then one for the output
    // channels the host leaves out, each mScratchLength samples; made off the audio thread.
    std::vector<float> mScratch;
    Steinberg::int32 mScratchLength = 0;
    Steinberg::int32 mScratchInputBuses = 0;
    float mHostTempo = kDefaultTempo;
    std::atomic<Steinberg::int64> mLatency{0};
    std::atomic<Steinberg::int64> mLatencyReported{-1};   // what the host last read or was told
    Tarsis::CHostNotificationQueue mNotifications;
    Steinberg::Linux::IRunLoop* mHostRunLoop = nullptr;           // referenced
    Tarsis::CRunLoopTimerHandler* mNotificationTimer = nullptr;   // registered on mHostRunLoop
    Core::EventLoopTimer mEditorTick;
    int mEditorTickUsers = 0;
    Steinberg::int32 mSelectedUnit = 0;
    std::vector<std::unique_ptr<Steinberg::Vst::Unit>> mUnits;
    std::vector<ITarsisVST3View*> mOpenViews;
    Steinberg::Vst::IUnitHandler* mUnitHandler = nullptr;
};
