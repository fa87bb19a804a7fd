// Steinberg::Vst::SingleComponentEffect: one object that is component, processor and controller.
#pragma once

#include "Vst3Bus.h"
#include "Vst3Host.h"
#include "Vst3ParameterContainer.h"
#include "Vst3Processor.h"
#include "Vst3View.h"

#include <atomic>
#include <memory>
#include <vector>

namespace Steinberg::Vst {

// The base of an effect whose processor and edit controller are the same object,
// so hosts never need to connect two halves. It keeps the reference count, the
// bus lists, the parameter container, the stored processing set-up and the
// host's component handler; a derived class declares buses and parameters in
// initialize and overrides process, setState and getState.
//
// Threads: process runs on the host's audio thread; every other call on the
// host's main thread. initialize, terminate, the bus and parameter lists and
// setupProcessing change only while the host is not processing.
class SingleComponentEffect : public IComponent,
                              public IAudioProcessor,
                              public IEditController,
                              public IEditController2,
                              public IConnectionPoint
{
public:
    SingleComponentEffect();
    virtual ~SingleComponentEffect();

    SingleComponentEffect(const SingleComponentEffect&) = delete;
    SingleComponentEffect& operator=(const SingleComponentEffect&) = delete;

    // FUnknown
    tresult PLUGIN_API queryInterface(const TUID iid, void** obj) override;
    uint32 PLUGIN_API addRef() override;
    uint32 PLUGIN_API release() override;

    // IPluginBase: initialize keeps the host context; a second call answers kResultFalse.
    tresult PLUGIN_API initialize(FUnknown* context) override;
    // Releases the parameters, the buses, the component handler and the context.
    tresult PLUGIN_API terminate() override;

    // IComponent
    tresult PLUGIN_API getControllerClassId(TUID classId) override;
    tresult PLUGIN_API setIoMode(IoMode mode) override;
    int32 PLUGIN_API getBusCount(MediaType type, BusDirection dir) override;
    tresult PLUGIN_API getBusInfo(MediaType type, BusDirection dir, int32 index, BusInfo& bus) override;
    tresult PLUGIN_API getRoutingInfo(RoutingInfo& inInfo, RoutingInfo& outInfo) override;
    tresult PLUGIN_API activateBus(MediaType type, BusDirection dir, int32 index, TBool state) override;
    tresult PLUGIN_API setActive(TBool state) override;
    // Component and controller state are the same bytes: one override serves both faces.
    tresult PLUGIN_API setState(IBStream* state) override;
    tresult PLUGIN_API getState(IBStream* state) override;

    // IAudioProcessor
    tresult PLUGIN_API setBusArrangements(SpeakerArrangement* inputs, int32 numIns,
                                          SpeakerArrangement* outputs, int32 numOuts) override;
    tresult PLUGIN_API getBusArrangement(BusDirection dir, int32 index, SpeakerArrangement& arr) override;
    tresult PLUGIN_API canProcessSampleSize(int32 symbolicSampleSize) override;
    uint32 PLUGIN_API getLatencySamples() override;
    // Refuses a sample size other than 32-bit float; otherwise stores the set-up.
    tresult PLUGIN_API setupProcessing(ProcessSetup& setup) override;
    tresult PLUGIN_API setProcessing(TBool state) override;
    tresult PLUGIN_API process(ProcessData& data) override;
    uint32 PLUGIN_API getTailSamples() override;

    // IEditController
    tresult PLUGIN_API setComponentState(IBStream* state) override;
    int32 PLUGIN_API getParameterCount() override;
    tresult PLUGIN_API getParameterInfo(int32 paramIndex, ParameterInfo& info) override;
    tresult PLUGIN_API getParamStringByValue(ParamID id, ParamValue valueNormalized,
                                             String128 string) override;
    tresult PLUGIN_API getParamValueByString(ParamID id, TChar* string, ParamValue& valueNormalized) override;
    ParamValue PLUGIN_API normalizedParamToPlain(ParamID id, ParamValue valueNormalized) override;
    ParamValue PLUGIN_API plainParamToNormalized(ParamID id, ParamValue plainValue) override;
    ParamValue PLUGIN_API getParamNormalized(ParamID id) override;
    tresult PLUGIN_API setParamNormalized(ParamID id, ParamValue value) override;
    tresult PLUGIN_API setComponentHandler(IComponentHandler* handler) override;
    IPlugView* PLUGIN_API createView(FIDString name) override;

    // IEditController2
    tresult PLUGIN_API setKnobMode(KnobMode mode) override;
    tresult PLUGIN_API openHelp(TBool onlyCheck) override;
    tresult PLUGIN_API openAboutBox(TBool onlyCheck) override;

    // IConnectionPoint: both ends are this object, so there is nothing to pass on.
    tresult PLUGIN_API connect(IConnectionPoint* other) override;
    tresult PLUGIN_API disconnect(IConnectionPoint* other) override;
    tresult PLUGIN_API notify(IMessage* message) override;

    // Edit gestures towards the host; kResultFalse without a component handler.
    tresult beginEdit(ParamID tag);
    tresult performEdit(ParamID tag, ParamValue valueNormalized);
    tresult endEdit(ParamID tag);
    tresult restartComponent(int32 flags);

    IComponentHandler* getComponentHandler() const { return componentHandler; }
    FUnknown* getHostContext() const { return hostContext; }

protected:
    AudioBus* addAudioInput(const char* name, SpeakerArrangement arrangement, BusType busType = kMain,
                            uint32 flags = BusInfo::kDefaultActive);
    AudioBus* addAudioOutput(const char* name, SpeakerArrangement arrangement, BusType busType = kMain,
                             uint32 flags = BusInfo::kDefaultActive);
    EventBus* addEventInput(const char* name, int32 channels = 16, BusType busType = kMain,
                            uint32 flags = BusInfo::kDefaultActive);
    void removeAllBusses();

    ParameterContainer parameters;
    ProcessSetup processSetup{kRealtime, kSample32, 1024, 44100.0};
    IComponentHandler* componentHandler = nullptr;
    FUnknown* hostContext = nullptr;

private:
    std::vector<std::unique_ptr<Bus>>* busList(MediaType type, BusDirection dir);

    std::atomic<uint32> mReferences{1};
    bool mInitialized = false;
    std::vector<std::unique_ptr<Bus>> mAudioInputs;
    std::vector<std::unique_ptr<Bus>> mAudioOutputs;
    std::vector<std::unique_ptr<Bus>> mEventInputs;
    std::vector<std::unique_ptr<Bus>> mEventOutputs;
};

}   // namespace Steinberg::Vst
