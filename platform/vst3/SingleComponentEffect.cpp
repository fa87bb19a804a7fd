// Reference counting, interface lookup, buses and parameter access of the single-component base.
#include "SingleComponentEffect.h"

#include <cstring>

namespace Steinberg::Vst {

// Answers the host's component, processor and controller calls from shared state: four bus lists,
// one parameter container, the processing set-up, and counted pointers to the host context and
// component handler. initialize takes the context; bus calls then go through busList, and
// parameter calls look up the container by id or index. Edit gestures travel the other way,
// through the handler that setComponentHandler stored. terminate empties the lists and drops both
// pointers, after which initialize is accepted again.
SingleComponentEffect::SingleComponentEffect() = default;

// Covers an object destroyed without terminate. terminate nulls both pointers, so after it nothing
// is released a second time here.
SingleComponentEffect::~SingleComponentEffect()
{
    if (componentHandler != nullptr) {
        componentHandler->release();
    }
    if (hostContext != nullptr) {
        hostContext->release();
    }
}

tresult PLUGIN_API SingleComponentEffect::queryInterface(const TUID iid, void** obj)
{
    if (obj == nullptr) {
        return kInvalidArgument;
    }
    // Each of the five bases leads to FUnknown, so a direct cast would be ambiguous. The
    // IAudioProcessor face is returned every time, because callers compare FUnknown pointers to
    // learn whether two interfaces belong to one object.
    if (iidEqual(iid, FUnknown::iid.bytes)) {
        IAudioProcessor* face = this;
        face->addRef();
        *obj = face;
        return kResultOk;
    }
    // IPluginBase is inherited twice, through IComponent and IEditController, so the cast must
    // name one path. Either one reaches the same initialize and terminate overrides.
    if (iidEqual(iid, IPluginBase::iid.bytes)) {
        IComponent* face = this;
        face->addRef();
        *obj = static_cast<IPluginBase*>(face);
        return kResultOk;
    }
    // The chain stops at the first interface that answers, so one query is never answered twice.
    if (answerInterface<IComponent>(iid, this, obj) || answerInterface<IAudioProcessor>(iid, this, obj) ||
        answerInterface<IEditController>(iid, this, obj) ||
        answerInterface<IEditController2>(iid, this, obj) ||
        answerInterface<IConnectionPoint>(iid, this, obj)) {
        return kResultOk;
    }
    *obj = nullptr;
    return kNoInterface;
}

// One counter serves all the faces: a reference taken through IComponent may be given back through
// IEditController.
uint32 PLUGIN_API SingleComponentEffect::addRef()
{
    return ++mReferences;
}

uint32 PLUGIN_API SingleComponentEffect::release()
{
    // The decrement's own result decides the deletion. Reading mReferences again could pick up
    // another thread's change, and after delete this the member is gone.
    const uint32 left = --mReferences;
    if (left == 0) {
        delete this;
    }
    return left;
}

tresult PLUGIN_API SingleComponentEffect::initialize(FUnknown* context)
{
    // A repeated call stops before it touches the context, so the first context keeps its single
    // reference until terminate.
    if (mInitialized) {
        return kResultFalse;
    }
    mInitialized = true;
    hostContext = context;
    if (hostContext != nullptr) {
        hostContext->addRef();
    }
    return kResultOk;
}

// A second call finds both pointers null and releases nothing more. processSetup is left as it
// was.
tresult PLUGIN_API SingleComponentEffect::terminate()
{
    parameters.removeAll();
    removeAllBusses();
    if (componentHandler != nullptr) {
        componentHandler->release();
        componentHandler = nullptr;
    }
    if (hostContext != nullptr) {
        hostContext->release();
        hostContext = nullptr;
    }
    mInitialized = false;
    return kResultOk;
}

tresult PLUGIN_API SingleComponentEffect::getControllerClassId(TUID)
{
    return kNotImplemented;   // no separate controller: hosts ask this object for IEditController
}

tresult PLUGIN_API SingleComponentEffect::setIoMode(IoMode)
{
    return kNotImplemented;
}

// Maps a type and direction to one list. Both are plain integers from the host, so a value outside
// the enums gives null, which the callers turn into a count of 0 or kInvalidArgument.
std::vector<std::unique_ptr<Bus>>* SingleComponentEffect::busList(MediaType type, BusDirection dir)
{
    if (type == kAudio) {
        return dir == kInput ? &mAudioInputs : dir == kOutput ? &mAudioOutputs : nullptr;
    }
    if (type == kEvent) {
        return dir == kInput ? &mEventInputs : dir == kOutput ? &mEventOutputs : nullptr;
    }
    return nullptr;
}

int32 PLUGIN_API SingleComponentEffect::getBusCount(MediaType type, BusDirection dir)
{
    const auto* list = busList(type, dir);
    return list != nullptr ? static_cast<int32>(list->size()) : 0;
}

tresult PLUGIN_API SingleComponentEffect::getBusInfo(MediaType type, BusDirection dir, int32 index,
                                                     BusInfo& bus)
{
    const auto* list = busList(type, dir);
    // The index is tested while still signed, since -1 cast to size_t would become a huge
    // position. With two buses, 0 and 1 pass and 2 is refused.
    if (list == nullptr || index < 0 || index >= static_cast<int32>(list->size())) {
        return kInvalidArgument;
    }
    (*list)[static_cast<std::size_t>(index)]->getInfo(bus);
    return kResultTrue;
}

tresult PLUGIN_API SingleComponentEffect::getRoutingInfo(RoutingInfo&, RoutingInfo&)
{
    return kNotImplemented;
}

tresult PLUGIN_API SingleComponentEffect::activateBus(MediaType type, BusDirection dir, int32 index,
                                                      TBool state)
{
    auto* list = busList(type, dir);
    if (list == nullptr || index < 0 || index >= static_cast<int32>(list->size())) {
        return kInvalidArgument;
    }
    (*list)[static_cast<std::size_t>(index)]->setActive(state != 0);
    return kResultTrue;
}

tresult PLUGIN_API SingleComponentEffect::setActive(TBool)
{
    return kResultOk;
}

tresult PLUGIN_API SingleComponentEffect::setState(IBStream*)
{
    return kNotImplemented;
}

tresult PLUGIN_API SingleComponentEffect::getState(IBStream*)
{
    return kNotImplemented;
}

// Applies the host's arrangements to the first numIns inputs and numOuts outputs; buses beyond
// those counts keep what they had. All checks come before the first change, so a refused call
// alters nothing.
tresult PLUGIN_API SingleComponentEffect::setBusArrangements(SpeakerArrangement* inputs, int32 numIns,
                                                             SpeakerArrangement* outputs, int32 numOuts)
{
    if (numIns < 0 || numOuts < 0 || (numIns > 0 && inputs == nullptr) ||
        (numOuts > 0 && outputs == nullptr)) {
        return kInvalidArgument;
    }
    // With one input bus, numIns of 2 is refused, while 0 or 1 is accepted.
    if (numIns > static_cast<int32>(mAudioInputs.size()) ||
        numOuts > static_cast<int32>(mAudioOutputs.size())) {
        return kResultFalse;
    }
    for (int32 i = 0; i < numIns; ++i) {
        // The downcast relies on addAudioInput and addAudioOutput being the only code that fills
        // these lists; another kind of bus in them would break it.
        static_cast<AudioBus*>(mAudioInputs[static_cast<std::size_t>(i)].get())->setArrangement(inputs[i]);
    }
    for (int32 i = 0; i < numOuts; ++i) {
        static_cast<AudioBus*>(mAudioOutputs[static_cast<std::size_t>(i)].get())->setArrangement(outputs[i]);
    }
    return kResultTrue;
}

tresult PLUGIN_API SingleComponentEffect::getBusArrangement(BusDirection dir, int32 index,
                                                            SpeakerArrangement& arr)
{
    const auto* list = busList(kAudio, dir);
    if (list == nullptr || index < 0 || index >= static_cast<int32>(list->size())) {
        return kInvalidArgument;
    }
    arr = static_cast<const AudioBus*>((*list)[static_cast<std::size_t>(index)].get())->getArrangement();
    return kResultTrue;
}

tresult PLUGIN_API SingleComponentEffect::canProcessSampleSize(int32 symbolicSampleSize)
{
    return symbolicSampleSize == kSample32 ? kResultTrue : kResultFalse;
}

uint32 PLUGIN_API SingleComponentEffect::getLatencySamples()
{
    // Zero tells the host there is no delay to compensate. An effect that delays its signal must
    // override this.
    return 0;
}

tresult PLUGIN_API SingleComponentEffect::setupProcessing(ProcessSetup& setup)
{
    // Asks the virtual method, so an override that accepts another sample size changes what is
    // accepted here too. A refusal keeps the earlier set-up.
    if (canProcessSampleSize(setup.symbolicSampleSize) != kResultTrue) {
        return kResultFalse;
    }
    processSetup = setup;
    return kResultOk;
}

tresult PLUGIN_API SingleComponentEffect::setProcessing(TBool)
{
    return kResultOk;
}

tresult PLUGIN_API SingleComponentEffect::process(ProcessData&)
{
    return kNotImplemented;
}

uint32 PLUGIN_API SingleComponentEffect::getTailSamples()
{
    return 0;
}

tresult PLUGIN_API SingleComponentEffect::setComponentState(IBStream*)
{
    return kNotImplemented;
}

int32 PLUGIN_API SingleComponentEffect::getParameterCount()
{
    return parameters.getParameterCount();
}

tresult PLUGIN_API SingleComponentEffect::getParameterInfo(int32 paramIndex, ParameterInfo& info)
{
    // paramIndex is a position in the container, not a ParamID. Hosts walk the positions and take
    // the id from the returned info for later calls.
    const Parameter* parameter = parameters.getParameterByIndex(paramIndex);
    if (parameter == nullptr) {
        return kResultFalse;
    }
    info = parameter->getInfo();
    return kResultTrue;
}

tresult PLUGIN_API SingleComponentEffect::getParamStringByValue(ParamID id, ParamValue valueNormalized,
                                                                String128 string)
{
    const Parameter* parameter = parameters.getParameter(id);
    if (parameter == nullptr || string == nullptr) {
        return kResultFalse;
    }
    // Formats the value passed in, not the parameter's current one, so a host can ask for the text
    // of any position without moving the parameter.
    parameter->toString(valueNormalized, string);
    return kResultTrue;
}

tresult PLUGIN_API SingleComponentEffect::getParamValueByString(ParamID id, TChar* string,
                                                                ParamValue& valueNormalized)
{
    const Parameter* parameter = parameters.getParameter(id);
    if (parameter == nullptr || string == nullptr) {
        return kResultFalse;
    }
    return parameter->fromString(string, valueNormalized) ? kResultTrue : kResultFalse;
}

ParamValue PLUGIN_API SingleComponentEffect::normalizedParamToPlain(ParamID id, ParamValue valueNormalized)
{
    const Parameter* parameter = parameters.getParameter(id);
    // An unknown id returns the input unchanged, as there is no error code to give;
    // plainParamToNormalized does the same.
    return parameter != nullptr ? parameter->toPlain(valueNormalized) : valueNormalized;
}

ParamValue PLUGIN_API SingleComponentEffect::plainParamToNormalized(ParamID id, ParamValue plainValue)
{
    const Parameter* parameter = parameters.getParameter(id);
    return parameter != nullptr ? parameter->toNormalized(plainValue) : plainValue;
}

ParamValue PLUGIN_API SingleComponentEffect::getParamNormalized(ParamID id)
{
    const Parameter* parameter = parameters.getParameter(id);
    // 0.0 may be a real value or an unknown id; the caller cannot tell them apart from this
    // result.
    return parameter != nullptr ? parameter->getNormalized() : 0.0;
}

tresult PLUGIN_API SingleComponentEffect::setParamNormalized(ParamID id, ParamValue value)
{
    Parameter* parameter = parameters.getParameter(id);
    if (parameter == nullptr) {
        return kResultFalse;
    }
    // Changes only the stored parameter. The component handler is not called, so a value set by
    // the host is not echoed back as an edit.
    parameter->setNormalized(value);
    return kResultTrue;
}

tresult PLUGIN_API SingleComponentEffect::setComponentHandler(IComponentHandler* handler)
{
    // Setting the same handler again must not add a reference, since only one is released later.
    if (handler == componentHandler) {
        return kResultTrue;
    }
    // The new handler is retained before the old one is let go. Passing null skips this step and
    // just drops the old handler.
    if (handler != nullptr) {
        handler->addRef();
    }
    if (componentHandler != nullptr) {
        componentHandler->release();
    }
    componentHandler = handler;
    return kResultTrue;
}

IPlugView* PLUGIN_API SingleComponentEffect::createView(FIDString)
{
    // Null means there is no editor; a derived class with one returns its view here.
    return nullptr;
}

tresult PLUGIN_API SingleComponentEffect::setKnobMode(KnobMode)
{
    return kResultFalse;
}

tresult PLUGIN_API SingleComponentEffect::openHelp(TBool)
{
    return kResultFalse;
}

tresult PLUGIN_API SingleComponentEffect::openAboutBox(TBool)
{
    return kResultFalse;
}

tresult PLUGIN_API SingleComponentEffect::connect(IConnectionPoint* other)
{
    // The other end is checked but not stored, so no reference is held and disconnect has nothing
    // to undo.
    return other != nullptr ? kResultOk : kInvalidArgument;
}

tresult PLUGIN_API SingleComponentEffect::disconnect(IConnectionPoint*)
{
    return kResultOk;
}

tresult PLUGIN_API SingleComponentEffect::notify(IMessage* message)
{
    // kResultFalse reports a valid message that was not handled; a null one is an argument error.
    return message != nullptr ? kResultFalse : kInvalidArgument;
}

// A gesture is beginEdit, any number of performEdit calls, then endEdit, all with the same tag.
// Hosts use the outer two to group the changes into one edit.
tresult SingleComponentEffect::beginEdit(ParamID tag)
{
    return componentHandler != nullptr ? componentHandler->beginEdit(tag) : kResultFalse;
}

tresult SingleComponentEffect::performEdit(ParamID tag, ParamValue valueNormalized)
{
    // Only informs the host. The parameter in the container keeps its value unless the caller also
    // sets it.
    return componentHandler != nullptr ? componentHandler->performEdit(tag, valueNormalized) : kResultFalse;
}

tresult SingleComponentEffect::endEdit(ParamID tag)
{
    return componentHandler != nullptr ? componentHandler->endEdit(tag) : kResultFalse;
}

tresult SingleComponentEffect::restartComponent(int32 flags)
{
    return componentHandler != nullptr ? componentHandler->restartComponent(flags) : kResultFalse;
}

AudioBus* SingleComponentEffect::addAudioInput(const char* name, SpeakerArrangement arrangement,
                                               BusType busType, uint32 flags)
{
    // The order of calls gives the bus its index, starting at 0. The list owns the bus, and the
    // returned pointer stays valid as the list grows because only the unique_ptr moves.
    mAudioInputs.push_back(std::make_unique<AudioBus>(name, kInput, arrangement, busType, flags));
    return static_cast<AudioBus*>(mAudioInputs.back().get());
}

AudioBus* SingleComponentEffect::addAudioOutput(const char* name, SpeakerArrangement arrangement,
                                                BusType busType, uint32 flags)
{
    mAudioOutputs.push_back(std::make_unique<AudioBus>(name, kOutput, arrangement, busType, flags));
    return static_cast<AudioBus*>(mAudioOutputs.back().get());
}

EventBus* SingleComponentEffect::addEventInput(const char* name, int32 channels, BusType busType,
                                               uint32 flags)
{
    mEventInputs.push_back(std::make_unique<EventBus>(name, kInput, channels, busType, flags));
    return static_cast<EventBus*>(mEventInputs.back().get());
}

// Destroys the buses, so pointers returned earlier by the add methods must not be used after this.
void SingleComponentEffect::removeAllBusses()
{
    mAudioInputs.clear();
    mAudioOutputs.clear();
    mEventInputs.clear();
    mEventOutputs.clear();
}

}   // namespace Steinberg::Vst
