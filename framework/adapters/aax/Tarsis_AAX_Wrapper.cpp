// Tarsis_AAX_Wrapper: creation, host parameters, parameter changes and host callbacks.
#include "Tarsis_AAX_Wrapper.h"

#include "AAX_CParameter.h"
#include "AAX_IController.h"
#include "AAX_ITransport.h"
#include "CMeruvineEditor.h"
#include "ParameterProperty.h"
#include "TarsisAAXContext.h"
#include "TarsisFactory.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <strings.h>

namespace {

// Ties one plug-in instance to the AAX host. EffectInit creates the plug-in and mirrors its
// automatable parameters as host parameters; until it has run, the other methods have no plug-in
// to act on. Host values come in through UpdateParameterNormalizedValue, plug-in values go out
// through CB_performEdit or sendMovedParameterValues, and mPerformingEdit marks the outgoing ones
// so that their echo stops at the wrapper. Latency, parameter info and value changes reported by
// the plug-in are only flagged, then sent to the host by sendHostNotifications, chiefly from the
// timer wake-up.
bool isBypassID(const char* id)
{
    return strcasecmp(id, "kBypass") == 0 || strcasecmp(id, "Bypass") == 0;
}

}   // namespace

Tarsis_AAX_Wrapper::Tarsis_AAX_Wrapper(const Tarsis::TarsisFX_Description& description)
    : mDescription(description)
{}

Tarsis_AAX_Wrapper::~Tarsis_AAX_Wrapper()
{
    // The remembered property pointers come from the plug-in, so they must be used for the last
    // time before it is deleted.
    forgetParameterListeners();
    delete mPlugin;
    mPlugin = nullptr;
}

AAX_IEffectParameters* Tarsis_AAX_Wrapper::createForEntry(int index)
{
    Tarsis::TarsisPluginList list;
    getTarsisPluginList(list);
    if (index < 0 || index >= list.count()) {
        return nullptr;
    }
    return new Tarsis_AAX_Wrapper(*list[index]);
}

// A create procedure takes no argument, so each list index needs a function of its own.
AAX_IEffectParameters* Tarsis_AAX_Wrapper::create_0()
{
    return createForEntry(0);
}
AAX_IEffectParameters* Tarsis_AAX_Wrapper::create_1()
{
    return createForEntry(1);
}
AAX_IEffectParameters* Tarsis_AAX_Wrapper::create_2()
{
    return createForEntry(2);
}
AAX_IEffectParameters* Tarsis_AAX_Wrapper::create_3()
{
    return createForEntry(3);
}
AAX_IEffectParameters* Tarsis_AAX_Wrapper::create_4()
{
    return createForEntry(4);
}
AAX_IEffectParameters* Tarsis_AAX_Wrapper::create_5()
{
    return createForEntry(5);
}
AAX_IEffectParameters* Tarsis_AAX_Wrapper::create_6()
{
    return createForEntry(6);
}
AAX_IEffectParameters* Tarsis_AAX_Wrapper::create_7()
{
    return createForEntry(7);
}
AAX_IEffectParameters* Tarsis_AAX_Wrapper::create_8()
{
    return createForEntry(8);
}
AAX_IEffectParameters* Tarsis_AAX_Wrapper::create_9()
{
    return createForEntry(9);
}

AAX_CCreateEffectParametersProc Tarsis_AAX_Wrapper::createProcedure(int index)
{
    static constexpr AAX_CCreateEffectParametersProc kProcedures[] = {
        &create_0, &create_1, &create_2, &create_3, &create_4,
        &create_5, &create_6, &create_7, &create_8, &create_9,
    };
    if (index < 0) {
        index = 0;
    }
    // The index is clamped to the table: -1 gives create_0 and 12 gives create_9.
    return kProcedures[index > 9 ? 9 : index];
}

AAX_Result Tarsis_AAX_Wrapper::EffectInit()
{
    // The plug-in gets this wrapper as its host and may call back while it is being made, when
    // mPlugin is still null; the CB_ methods have to cope with that.
    mPlugin = createTarsisInstance(this, static_cast<long>(mDescription.pluginID));
    if (!mPlugin) {
        return AAX_ERROR_NULL_OBJECT;
    }
    mParameterCount = mPlugin->getParameterCount_automateable();
    // A negative count would turn into a huge size in the cast below.
    if (mParameterCount < 0) {
        mParameterCount = 0;
    }
    // IDs are stored by parameter index. An index without a property keeps its empty string, so
    // parameterIDAt answers "" for it and null only for an index out of range.
    mParameterIDs.assign(static_cast<size_t>(mParameterCount), std::string());
    for (int i = 0; i < mParameterCount; ++i) {
        Tarsis::ParameterProperty* property = mPlugin->getParameterProperty_automateable(i);
        if (!property) {
            continue;
        }
        const char* id = property->getID();
        // The match ignores case, so BYPASS counts too. If several parameters match, the last one
        // becomes the master bypass.
        if (isBypassID(id)) {
            mBypassProperty = property;
            mMasterBypassID = id;
        }
        mParameterIDs[static_cast<size_t>(i)] = id;
        // The base class then leaves this parameter out of the chunk it saves itself.
        FilterParameterIDOnSave(id);
        addHostParameter(property, id);
        property->AddListener(this, false);
        mListenedProperties.push_back(property);
    }
    // Without a bypass parameter of the plug-in's own, the host gets an on/off one made here. It
    // has no ParameterProperty and no entry in mParameterIDs; UpdateParameterNormalizedValue
    // passes its changes to setBypass instead.
    if (!mBypassProperty) {
        mMasterBypassID = kDefaultMasterBypassID;
        auto* bypass = new AAX_CParameter<bool>(kDefaultMasterBypassID, AAX_CString("Master Bypass"), false,
                                                AAX_CBinaryTaperDelegate<bool>(),
                                                AAX_CBinaryDisplayDelegate<bool>("bypass", "on"), true);
        bypass->SetNumberOfSteps(2);
        bypass->SetType(AAX_eParameterType_Discrete);
        mParameterManager.AddParameter(bypass);
    }
    // Must follow both the loop and the fallback above, since either may decide mMasterBypassID.
    mPacketDispatcher.RegisterPacket(mMasterBypassID.c_str(), kTarsisFieldMasterBypass,
                                     &AAX_CPacketDispatcher::GenerateSingleValuePacket);

    AAX_CSampleRate sampleRate = 0.0f;
    if (Controller() && Controller()->GetSampleRate(&sampleRate) == AAX_SUCCESS && sampleRate > 0.0f) {
        mPlugin->setSampleRate(sampleRate);
    }
    mPlugin->setBlockSize(kInitialBlockSize);
    mReceivesMidi = mDescription.pluginType == Tarsis::kPluginTypeMidiEffect ||
                    mDescription.pluginType == Tarsis::kPluginTypeInstrument;
    if (mReceivesMidi) {
        mMidiEvents.reserve(kMidiEventsPerList);
    }
    const size_t scratch = size_t(kMonoScratchFrames) * Tarsis::AudioBusInformation::kMaxBuses;
    mMonoRightIn.assign(scratch, 0.0f);
    mMonoRightOut.assign(scratch, 0.0f);
    mBaseChunkCount = 1;
    sendHostNotifications();   // the latency the plug-in reported while it was made
    return AAX_SUCCESS;
}

void Tarsis_AAX_Wrapper::addHostParameter(Tarsis::ParameterProperty* property, const char* id)
{
    // The taper runs from 0 to 1, so the host's value and the plug-in's normalised value are the
    // same number and need no conversion. The parameter manager owns the object once it is added.
    auto* parameter = new AAX_CParameter<float>(id, AAX_CString(id), property->getCurrentValue_normalized(),
                                                AAX_CLinearTaperDelegate<float>(0.0f, 1.0f),
                                                AAX_CNumberDisplayDelegate<float>(), true);
    parameter->SetType(AAX_eParameterType_Continuous);
    mParameterManager.AddParameter(parameter);
}

const char* Tarsis_AAX_Wrapper::parameterIDAt(int index) const
{
    if (index < 0 || index >= mParameterCount || static_cast<size_t>(index) >= mParameterIDs.size()) {
        return nullptr;
    }
    return mParameterIDs[static_cast<size_t>(index)].c_str();
}

AAX_Result Tarsis_AAX_Wrapper::UpdateParameterNormalizedValue(AAX_CParamID id, double value,
                                                              AAX_EUpdateSource source)
{
    if (!id) {
        return AAX_ERROR_INVALID_PARAMETER_ID;
    }
    // The host's parameter always takes the value the host applied: it is what the host reads
    // back and what the bypass packet carries.
    const AAX_Result result = AAX_CEffectParameters::UpdateParameterNormalizedValue(id, value, source);
    Tarsis::ParameterProperty* property = mPlugin ? mPlugin->getParameterProperty(id) : nullptr;
    if ((!property && !isWrappersBypass(id)) || mPerformingEdit) {
        return result;   // unknown, or the answer to the plug-in's own request
    }
    if (source != AAX_eUpdateSource_Chunk) {
        if (property) {
            property->setValue_Normalized(static_cast<float>(value));
        } else {
            mPlugin->setBypass(value != 0.0);
        }
        // The plug-in may have snapped the value to its step or moved other parameters with it.
        sendValuesThePluginSet();
        return result;
    }
    // A value that comes with a chunk never overrides the state the plug-in restored; where it
    // differs (a host handing back what it held before), the host is asked for the plug-in's
    // value, so that both show the restored setting.
    const float held =
        property ? property->getCurrentValue_normalized() : (mPlugin->getBypass() ? 1.0f : 0.0f);
    // The host's double is narrowed before the comparison: 0.1 as a double differs from 0.1f, but
    // narrowed it is equal, so rounding alone does not trigger a correction.
    if (static_cast<float>(value) != held) {
        mPerformingEdit = true;
        SetParameterNormalizedValue(id, held);
        mPerformingEdit = false;
    }
    return result;
}

bool Tarsis_AAX_Wrapper::isWrappersBypass(AAX_CParamID id) const
{
    // Requiring mPlugin here is what lets UpdateParameterNormalizedValue call setBypass and
    // getBypass without a null check when there is no property.
    return mPlugin && !mBypassProperty && id && std::strcmp(id, kDefaultMasterBypassID) == 0;
}

AAX_Result Tarsis_AAX_Wrapper::GetMasterBypassParameter(AAX_IString* id)
{
    if (mBypassProperty && id) {
        id->Set(mMasterBypassID.c_str());
        return AAX_SUCCESS;
    }
    return AAX_CEffectParameters::GetMasterBypassParameter(id);
}

AAX_Result Tarsis_AAX_Wrapper::ResetFieldData(AAX_CFieldIndex field, void* data, uint32_t size)
{
    if (field != kTarsisFieldWrapper) {
        return AAX_CEffectParameters::ResetFieldData(field, data, size);
    }
    // The field must hold the pointer's value, so a local copy supplies the bytes for memcpy. Any
    // room beyond the pointer is left zeroed.
    Tarsis_AAX_Wrapper* self = this;
    if (!data || size < sizeof self) {
        return AAX_ERROR_INVALID_FIELD_INDEX;
    }
    std::memset(data, 0, size);
    std::memcpy(data, &self, sizeof self);
    return AAX_SUCCESS;
}

// The counter rises with each call, so a host that compares two answers sees a change even if no
// parameter moved.
AAX_Result Tarsis_AAX_Wrapper::GetNumberOfChanges(int32_t* changes)
{
    if (!changes) {
        return AAX_ERROR_NULL_OBJECT;
    }
    *changes = ++mChangeCounter;
    return AAX_SUCCESS;
}

int Tarsis_AAX_Wrapper::CB_getHostProductString(char* out)
{
    if (!out || !Controller()) {
        return 0;
    }
    AAX_CString name;
    if (Controller()->GetHostName(&name) != AAX_SUCCESS) {
        name.Set("");
    }
    // One byte is kept for the terminator, so out must have room for kHostProductStringBytes; a
    // longer name is cut. A failed name query gives an empty string and still answers 1.
    const size_t length = std::min<size_t>(name.Length(), kHostProductStringBytes - 1);
    std::memcpy(out, name.Get(), length);
    out[length] = '\0';
    return 1;
}

int Tarsis_AAX_Wrapper::CB_setOutputLatency(int samples)
{
    // Stored before the flag is raised, so whoever takes the flag reads the new latency.
    mLatency = samples;
    mNotifications.raise(Tarsis::CHostNotificationQueue::kLatency);
    return 1;
}

void Tarsis_AAX_Wrapper::CB_parameterInfoChanged(const char*)
{
    mNotifications.raise(Tarsis::CHostNotificationQueue::kParameterInfo);
}

bool Tarsis_AAX_Wrapper::CB_sizeEditorWindow(int width, int height)
{
    auto* editor = mPlugin ? dynamic_cast<Meruv::CMeruvineEditor*>(mPlugin->getEditor()) : nullptr;
    if (!editor || !editor->isOpen()) {
        return false;
    }
    // The host is not told here: the editor wrapper notices the new rectangle on its next timer
    // wake-up and resizes the container.
    editor->setSize(width, height);
    return true;
}

AAX_Result Tarsis_AAX_Wrapper::TimerWakeup()
{
    sendHostNotifications();
    return AAX_SUCCESS;
}

void Tarsis_AAX_Wrapper::sendHostNotifications()
{
    const uint32_t raised = mNotifications.take();
    if ((raised & Tarsis::CHostNotificationQueue::kLatency) && Controller()) {
        Controller()->SetSignalLatency(mLatency.load());
    }
    if (raised & Tarsis::CHostNotificationQueue::kParameterInfo) {
        sendMovedParameterValues();
    }
    sendValuesThePluginSet();
}

void Tarsis_AAX_Wrapper::sendValuesThePluginSet()
{
    // Taken before the look: a value that moves during it is found now or on the next call.
    if (mPluginSetValues.exchange(false, std::memory_order_acq_rel)) {
        // A host value passes through the plug-in as a float and may come back slightly off;
        // differences within the tolerance are not sent.
        sendMovedParameterValues(kRoundingTolerance);
    }
}

void Tarsis_AAX_Wrapper::parameterChanged(Tarsis::ParameterProperty*)
{
    // Nothing is sent from here. The property can be ignored because the later pass compares all
    // automatable parameters with what the host shows.
    mPluginSetValues.store(true, std::memory_order_release);
}

void Tarsis_AAX_Wrapper::forgetParameterListeners()
{
    for (Tarsis::ParameterProperty* property : mListenedProperties) {
        property->ForgetListener(this);
    }
    mListenedProperties.clear();
}

void Tarsis_AAX_Wrapper::sendMovedParameterValues(double tolerance)
{
    // The host parameters are linear over 0..1: a new range moves the plug-in's normalised value
    // under an unchanged setting, and the host must show it where it now is.
    for (int i = 0; i < mParameterCount && mPlugin; ++i) {
        Tarsis::ParameterProperty* property = mPlugin->getParameterProperty_automateable(i);
        AAX_IParameter* parameter = mParameterManager.GetParameterByID(parameterIDAt(i));
        if (!property || !parameter) {
            continue;
        }
        const double value = property->getCurrentValue_normalized();
        // Comparing with the host's own parameter shows what moved without a separate record. A
        // setting of 50 in a range of 0 to 100 is 0.5; if the range grows to 0 to 200 it becomes
        // 0.25, and the host is given 0.25.
        if (std::fabs(parameter->GetNormalizedValue() - value) > tolerance) {
            mPerformingEdit = true;   // the plug-in already holds the value: no echo
            parameter->SetNormalizedValue(value);
            mPerformingEdit = false;
        }
    }
}

// Pairs with CB_endEdit: the host treats the parameter as held from the touch until the release.
// An index out of range is ignored, and the answer is 0 either way.
int Tarsis_AAX_Wrapper::CB_beginEdit(int index)
{
    if (const char* id = parameterIDAt(index)) {
        TouchParameter(id);
    }
    return 0;
}

int Tarsis_AAX_Wrapper::CB_endEdit(int index)
{
    if (const char* id = parameterIDAt(index)) {
        ReleaseParameter(id);
    }
    return 0;
}

void Tarsis_AAX_Wrapper::CB_performEdit(int index, float normalized)
{
    const char* id = parameterIDAt(index);
    if (!id) {
        return;
    }
    // The host answers the request at once with UpdateParameterNormalizedValue; the flag keeps
    // that echo away from the plug-in, which already holds the value.
    mPerformingEdit = true;
    SetParameterNormalizedValue(id, normalized);
    mPerformingEdit = false;
}

float Tarsis_AAX_Wrapper::CB_getHostTempo()
{
    double tempo = 0.0;
    AAX_ITransport* transport = Transport();
    // Without a transport, after a failed query or for a tempo not above zero, the plug-in gets
    // 120 instead.
    if (transport && transport->GetCurrentTempo(&tempo) == AAX_SUCCESS && tempo > 0.0) {
        return static_cast<float>(tempo);
    }
    return 120.0f;
}
