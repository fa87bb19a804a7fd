// Tarsis_VST3: construction, lifecycle, set-up and the controller side.
#include "Tarsis_VST3.h"
#include "CMeruvineEditor.h"
#include "Tarsis_VST3_EditorView.h"

#include "TarsisFactory.h"
#include "TarsisVST3Parameter.h"
#include "Vst3StringListParameter.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

// The program-change property: IDs and names "VST3PrgChange", numeric ID 'Plst'. The
// maximum is set from the description's program count.
const Tarsis::ParameterPropertySetup kProgramChangeRow = {
    "VST3PrgChange",
    "VST3PrgChange",
    "VST3PrgChange",
    0.0f,
    1.0f,
    0.0f,
    0.0f,
    false,
    0.0f,
    13,
    static_cast<int32_t>(Tarsis_VST3::kProgramChangeTag)};

}   // namespace

// Leaves the object holding a live plug-in before initialize runs. An index outside the plug-in
// list keeps mDescription at its defaults instead of reading past the list.
Tarsis_VST3::Tarsis_VST3(int32 descriptionIndex) : mDescriptionIndex(descriptionIndex)
{
    // The audio thread appends to this list. clear() keeps a vector's capacity, so blocks that
    // bring no more than 1024 events need no allocation.
    mMidiEvents.reserve(1024);
    Tarsis::TarsisPluginList list;
    getTarsisPluginList(list);
    if (descriptionIndex >= 0 && descriptionIndex < list.count()) {
        mDescription = *list[descriptionIndex];
    }
    // One scratch channel for each input bus initialize will declare: a main input plus a side
    // chain gives 2. process also uses this count as its upper limit for input buses.
    mScratchInputBuses = (mDescription.numInputs > 0 ? 1 : 0) + (mDescription.hasSideChain ? 1 : 0);
    allocateScratch(kInitialScratchSamples);
    mProgramChangeProperty.setup(&kProgramChangeRow);
    mProgramChangeProperty.setMax(static_cast<float>(mDescription.numPrograms));
    for (int i = 0; i < kControllerTagCount; ++i) {
        // Tags are consecutive, at slot channel * 130 + controller: channel 2, controller 7 is
        // slot 267. queueControllerEvent reverses this arithmetic.
        mControllerTags[i] = static_cast<int32>(kFirstControllerTag) + i;
    }
    // Comes last because the plug-in receives this object as its callback: a call it makes while
    // being built finds the scratch and the program property ready.
    createPlugin();
}

Tarsis_VST3::~Tarsis_VST3()
{
    // A host may release an instance it never initialised or terminated: the plug-in made
    // at creation must not outlive it, and no mirror may listen to a property after this.
    detachHostRunLoop();
    // The timer holds a bare pointer to this object, so it has to go before the object does.
    Core::removeEventLoopTimer(mEditorTick);
    // Must precede removeAll and deletePlugin: it walks the parameter list and touches properties
    // that belong to the plug-in.
    detachFromPlugin();
    parameters.removeAll();
    deletePlugin();
    mOpenViews.clear();
}

void Tarsis_VST3::createPlugin()
{
    mPlugin = createTarsisInstance(this, static_cast<long>(mDescription.pluginID));
}

void Tarsis_VST3::allocateScratch(int32 length)
{
    // The extra channel takes output the host has no buffer for. With 2 input buses and 4096
    // samples this makes 3 * 4096 = 12288 zeros. It may allocate, so it is called from
    // construction and set-up, not from process.
    mScratch.assign(static_cast<std::size_t>(mScratchInputBuses + 1) * static_cast<std::size_t>(length),
                    0.0f);
    mScratchLength = length;
}

void Tarsis_VST3::deletePlugin()
{
    delete mPlugin;
    // The null is a state the other methods test for: process refuses to run, createView gives no
    // view, and initialize makes a new plug-in.
    mPlugin = nullptr;
}

tresult PLUGIN_API Tarsis_VST3::queryInterface(const TUID iid, void** obj)
{
    if (obj == nullptr) {
        return kInvalidArgument;
    }
    // The base is asked first, so an interface it already answers keeps the base's pointer; the
    // three added here are tried only after that.
    if (SingleComponentEffect::queryInterface(iid, obj) == kResultOk) {
        return kResultOk;
    }
    if (answerInterface<IUnitInfo>(iid, this, obj) || answerInterface<IProgramListData>(iid, this, obj) ||
        answerInterface<IMidiMapping>(iid, this, obj)) {
        return kResultOk;
    }
    *obj = nullptr;
    return kNoInterface;
}

tresult PLUGIN_API Tarsis_VST3::initialize(FUnknown* context)
{
    const tresult result = SingleComponentEffect::initialize(context);
    if (result != kResultOk) {
        return result;
    }
    // True after an earlier terminate, which deletes the plug-in, or when creation in the
    // constructor gave null.
    if (mPlugin == nullptr) {
        createPlugin();
        if (mPlugin == nullptr) {
            // Undoes the base's successful initialize, so a failed call leaves nothing half set
            // up.
            SingleComponentEffect::terminate();
            return kInternalError;
        }
    }
    // The root unit's program list ID is the program-change tag, the same number
    // sendHostNotifications passes when the program list changes.
    mUnits.push_back(std::make_unique<Unit>("Root", kRootUnitId, kNoParentUnitId, kProgramChangeTag));

    if (mDescription.numInputs > 0) {
        addAudioInput("Stereo In", SpeakerArr::kStereo);
    }
    if (mDescription.hasSideChain) {
        addAudioInput("Sidechain", SpeakerArr::kStereo, kAux);
    }
    for (int i = 1; i <= mDescription.numOutputs; ++i) {
        char name[160];
        // Output names count from 1, and snprintf cuts a long plug-in name to fit the 160 bytes,
        // terminator included.
        std::snprintf(name, sizeof(name), "%s Stereo Out %i",
                      mDescription.name != nullptr ? mDescription.name : "", i);
        addAudioOutput(name, SpeakerArr::kStereo);
    }
    if (mDescription.pluginType == Tarsis::kPluginTypeMidiEffect ||
        mDescription.pluginType == Tarsis::kPluginTypeInstrument) {
        addEventInput("Midi In", mDescription.numMidiChannels);
    }

    declareParameters();
    mPlugin->setSampleRate(static_cast<float>(processSetup.sampleRate));
    mPlugin->setBlockSize(processSetup.maxSamplesPerBlock);
    // What the plug-in reported while it was set up, the host reads by itself.
    mNotifications.take();
    // Does nothing when the context offers no run loop; setComponentHandler then tries again with
    // the handler.
    attachHostRunLoop(context);
    return kResultOk;
}

void Tarsis_VST3::declareParameters()
{
    bool bypassFound = false;
    const int count = mPlugin->getParameterCount_automateable();
    for (int j = 0; j < count; ++j) {
        Tarsis::ParameterProperty* property = mPlugin->getParameterProperty_automateable(j);
        if (property == nullptr) {
            continue;
        }
        std::string id = property->getID() != nullptr ? property->getID() : "";
        for (char& c : id) {
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
        // The ID was upper-cased above, so "kBypass" and "bypass" both match. The first match
        // wins; a later one becomes an ordinary parameter.
        const bool isBypass = !bypassFound && (id == "BYPASS" || id == "KBYPASS");
        if (isBypass) {
            bypassFound = true;
            mBypassTag = static_cast<uint32>(j);
        }
        // The tag is the automation index j, which lets CB_performEdit use the plug-in's index
        // directly as the parameter ID.
        parameters.addParameter(
            new TarsisVST3Parameter(property, static_cast<ParamID>(j), false, isBypass ? 1 : 0, isBypass));
        property->AddListener(this, false);
    }
    if (!bypassFound) {
        // Without a bypass of the plug-in's own, the component offers one. It mirrors no property:
        // takeParameterChanges recognises its tag and calls setActive instead.
        auto* bypass =
            new StringListParameter("Bypass", kOwnBypassTag, nullptr,
                                    ParameterInfo::kCanAutomate | ParameterInfo::kIsBypass, kRootUnitId);
        bypass->appendString("Off");
        bypass->appendString("On");
        parameters.addParameter(bypass);
        mBypassTag = kOwnBypassTag;
    }
    parameters.addParameter(new TarsisVST3Parameter(&mProgramChangeProperty, kProgramChangeTag, true,
                                                    mDescription.numPrograms, false));
    mProgramChangeProperty.AddListener(this, false);

    for (int i = 0; i < kControllerTagCount; ++i) {
        mControllerTags[i] = static_cast<int32>(kFirstControllerTag) + i;
    }
    // Instruments and MIDI effects get 16 * 130 = 2080 controller parameters. VST 3 delivers MIDI
    // controllers as parameter changes, which queueControllerEvent turns back into MIDI.
    if (mDescription.pluginType != Tarsis::kPluginTypeEffect) {
        for (int channel = 0; channel < 16; ++channel) {
            for (int controller = 0; controller < kControllerCount; ++controller) {
                char title[64];
                std::snprintf(title, sizeof(title), "kMidiCC%i-Channel %i", controller, channel);
                parameters.addParameter(new Parameter(
                    title, static_cast<ParamID>(mControllerTags[channel * kControllerCount + controller]), "",
                    0.0, 0, 0, kRootUnitId));
            }
        }
    }
}

void Tarsis_VST3::detachFromPlugin()
{
    for (int32 i = 0; i < parameters.getParameterCount(); ++i) {
        // The component's own bypass and the controller parameters are not mirrors, so the cast
        // gives null and they are passed over.
        if (auto* mirror = dynamic_cast<TarsisVST3Parameter*>(parameters.getParameterByIndex(i))) {
            if (Tarsis::ParameterProperty* property = mirror->getProperty()) {
                property->ForgetListener(this);
            }
            mirror->detach();
        }
    }
    mProgramChangeProperty.ForgetListener(this);
}

tresult PLUGIN_API Tarsis_VST3::terminate()
{
    detachHostRunLoop();
    // Runs while the plug-in still exists, because the listeners are registered on its properties.
    detachFromPlugin();
    // Open views close their editors now: the editor goes with the plug-in below.
    const std::vector<ITarsisVST3View*> views = mOpenViews;
    // Emptied before the views are told, with the loop running on its own copy, so a view that
    // calls removeOpenView from componentTerminated cannot disturb the iteration.
    mOpenViews.clear();
    for (ITarsisVST3View* view : views) {
        view->componentTerminated();
    }
    // What the plug-in raised goes with it; the host reads the next one's state afresh.
    Core::removeEventLoopTimer(mEditorTick);
    // A stopEditorTicks call that arrives after this finds zero and leaves the count alone.
    mEditorTickUsers = 0;
    mNotifications.take();
    mUnits.clear();
    if (mUnitHandler != nullptr) {
        mUnitHandler->release();
        mUnitHandler = nullptr;
    }
    deletePlugin();
    return SingleComponentEffect::terminate();
}

tresult PLUGIN_API Tarsis_VST3::setActive(TBool state)
{
    // Also reached from takeParameterChanges, where the component's own bypass maps to this call:
    // bypass off is active, bypass on is suspended.
    if (mPlugin != nullptr) {
        if (state != 0) {
            mPlugin->resume();
            mPlugin->reset();
        } else {
            mPlugin->suspend();
        }
    }
    return kResultOk;
}

tresult PLUGIN_API Tarsis_VST3::setupProcessing(ProcessSetup& setup)
{
    if (canProcessSampleSize(setup.symbolicSampleSize) != kResultTrue) {
        return kResultFalse;
    }
    if (setup.maxSamplesPerBlock <= 0) {
        return kInvalidArgument;
    }
    // The comparisons need the previous set-up, so processSetup is overwritten only after both. An
    // unchanged rate or block size is not sent to the plug-in again.
    if (setup.sampleRate != processSetup.sampleRate && mPlugin != nullptr) {
        mPlugin->setSampleRate(static_cast<float>(setup.sampleRate));
    }
    if (setup.maxSamplesPerBlock != processSetup.maxSamplesPerBlock) {
        // Scratch follows the largest block the host announces; process refuses a block longer
        // than either.
        allocateScratch(setup.maxSamplesPerBlock);
        if (mPlugin != nullptr) {
            mPlugin->setBlockSize(setup.maxSamplesPerBlock);
        }
    }
    processSetup = setup;
    return SingleComponentEffect::setupProcessing(setup);
}

uint32 PLUGIN_API Tarsis_VST3::getLatencySamples()
{
    // Remembering what the host has read lets sendHostNotifications stay quiet when the plug-in
    // later reports the same latency.
    const int64 latency = mLatency.load();
    mLatencyReported = latency;
    return static_cast<uint32>(latency);
}

uint32 PLUGIN_API Tarsis_VST3::getTailSamples()
{
    return kTailSamples;
}

tresult PLUGIN_API Tarsis_VST3::setParamNormalized(ParamID tag, ParamValue value)
{
    // Other parameters reach the plug-in through process, at their sample offsets.
    if (tag != kProgramChangeTag) {
        return kResultOk;
    }
    SingleComponentEffect::setParamNormalized(tag, value);
    // toPlain turns the normalised value into the program number the plug-in expects.
    if (const Parameter* program = parameters.getParameter(tag); program != nullptr && mPlugin != nullptr) {
        mPlugin->setProgram(static_cast<int>(program->toPlain(value)));
    }
    // A new program can change the other parameters' values, so the host is asked to read them
    // again.
    restartComponent(kParamValuesChanged);
    return kResultOk;
}

IPlugView* PLUGIN_API Tarsis_VST3::createView(FIDString name)
{
    // Only the editor view exists, and only for a plug-in with an editor of the toolkit.
    if (name == nullptr || std::strcmp(name, "editor") != 0 || mPlugin == nullptr) {
        return nullptr;
    }
    // A null editor also gives null here, so a plug-in without an editor and one with a foreign
    // editor end the same way.
    auto* editor = dynamic_cast<Meruv::CMeruvineEditor*>(mPlugin->getEditor());
    if (editor == nullptr) {
        return nullptr;
    }
    return new Tarsis_VST3_EditorView(this, editor);
}

void Tarsis_VST3::addOpenView(ITarsisVST3View* view)
{
    mOpenViews.push_back(view);
}

void Tarsis_VST3::removeOpenView(ITarsisVST3View* view)
{
    std::erase(mOpenViews, view);
}

// Walks a copy of the list, so a view that joins or leaves during requestSize does not invalidate
// the loop.
bool Tarsis_VST3::CB_sizeEditorWindow(int width, int height)
{
    // The plug-in has one editor, attached in at most one view; the others answer false.
    for (ITarsisVST3View* view : std::vector<ITarsisVST3View*>(mOpenViews)) {
        if (view->requestSize(width, height)) {
            return true;
        }
    }
    return false;
}

int Tarsis_VST3::CB_beginEdit(int automationIndex)
{
    Parameter* parameter = parameters.getParameterByIndex(automationIndex);
    if (parameter == nullptr) {
        return 0;
    }
    // Set before the host hears of the gesture: while the flag is up, takeParameterChanges ignores
    // host values for this parameter, so automation does not pull against the user's hand.
    if (auto* mirror = dynamic_cast<TarsisVST3Parameter*>(parameter)) {
        mirror->setEditing(true);
    }
    return beginEdit(parameter->getInfo().id) == kResultOk ? 1 : 0;
}

int Tarsis_VST3::CB_endEdit(int automationIndex)
{
    Parameter* parameter = parameters.getParameterByIndex(automationIndex);
    if (parameter == nullptr) {
        return 0;
    }
    if (auto* mirror = dynamic_cast<TarsisVST3Parameter*>(parameter)) {
        // Lets host automation reach the parameter again from the next block on.
        mirror->setEditing(false);
    }
    return endEdit(parameter->getInfo().id) == kResultOk ? 1 : 0;
}

void Tarsis_VST3::CB_performEdit(int automationIndex, float normalisedValue)
{
    performEdit(static_cast<ParamID>(automationIndex), static_cast<double>(normalisedValue));
}
