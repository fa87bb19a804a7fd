// GetEffectDescriptions: identity, names, components and procedures of the bundle's plug-ins.
#include "TarsisAAXDescription.h"

#include "AAX_ICollection.h"
#include "AAX_IComponentDescriptor.h"
#include "AAX_IEffectDescriptor.h"
#include "AAX_IPropertyMap.h"
#include "TarsisAAXContext.h"
#include "TarsisFactory.h"
#include "Tarsis_AAX_Editor_Wrapper.h"
#include "Tarsis_AAX_Wrapper.h"
#include "qAudioString.h"

namespace TarsisAAX {

namespace {

// Describes a list of plug-ins to an AAX host. describeEffects gives an entry its ID, names,
// category and create procedures, and, unless it is an instrument, one component for each of three
// stem pairs. DescribeAlgorithmComponent fills such a component: context fields first, then
// properties, then the process procedure that fits the stems. An entry's position in the list is
// what later leads the host back to the right plug-in, so the order of the list matters beyond
// this code.
constexpr int kShortNameLengths[] = {24, 16, 12, 8, 4};
constexpr uint32_t kMidiChannelMask = 0xFFFF;
constexpr int32_t kPrivateFieldBytes = 4;
// Must hold a full pointer: Tarsis_AAX_Wrapper::ResetFieldData refuses a field smaller than the
// instance pointer it writes.
constexpr int32_t kWrapperFieldBytes = 8;
constexpr uint32_t kBypassPacketBytes = 4;

// Building a std::string from a null pointer is undefined, so a missing name or vendor is turned
// into empty text first.
const char* textOf(const char* text)
{
    return text ? text : "";
}

// EffectInit repeats this test to set mReceivesMidi. Change both together, or the wrapper's flag
// and the kind of field 6 declared here will disagree.
bool takesMidi(const Tarsis::TarsisFX_Description& description)
{
    return description.pluginType == Tarsis::kPluginTypeMidiEffect ||
           description.pluginType == Tarsis::kPluginTypeInstrument;
}

// Outputs 2 .. n as stereo stems. Declared again after every Clear, so each of the three
// components carries them (clearing would otherwise leave them on the first one only).
void addAuxOutputStems(AAX_IComponentDescriptor* component, const Tarsis::TarsisFX_Description& description)
{
    // With numOutputs at 3, an entry named Gate gets "Gate Out2" and "Gate Out3"; at 1 or less the
    // loop adds nothing.
    for (int output = 2; output <= description.numOutputs; ++output) {
        const std::string name = std::string(textOf(description.name)) + " Out" + std::to_string(output);
        component->AddAuxOutputStem(AAX_eStemFormat_Stereo, name.c_str());
    }
}

void addNames(AAX_IEffectDescriptor* effect, const Tarsis::TarsisFX_Description& description)
{
    qAudio::String name(std::string(textOf(description.name)) + " (AAX)");
    effect->AddName(name.c_str());
    // Each pass shortens the result of the pass before, so the lengths must run from long to
    // short; text already cut off cannot come back.
    for (int length : kShortNameLengths) {
        qAudio::shortenString(name, length);
        effect->AddName(name.c_str());
    }
}

}   // namespace

// Vendor Foo and name Big Verb give com.foo.big_verb. Two entries whose vendor and name differ
// only in case get the same ID.
std::string makeEffectID(const Tarsis::TarsisFX_Description& description)
{
    qAudio::String id(std::string("com.") + textOf(description.vendor) + "." + textOf(description.name));
    id.toLower();
    qAudio::replaceString(id, " ", "_");
    return id.str();
}

AAX_Result describeEffects(AAX_ICollection* collection, const Tarsis::TarsisPluginList& list)
{
    if (!collection) {
        return AAX_ERROR_NULL_OBJECT;
    }
    std::string packageName = kDefaultPackageName;
    AAX_Result result = AAX_SUCCESS;
    for (int i = 0; i < list.count(); ++i) {
        const Tarsis::TarsisFX_Description& description = *list[i];
        if (i == 0) {
            packageName = textOf(description.name);
        }
        const std::string effectID = makeEffectID(description);
        AAX_IEffectDescriptor* effect = collection->NewDescriptor();
        if (!effect) {
            result = AAX_ERROR_NULL_OBJECT;
            break;
        }
        AAX_IComponentDescriptor* component = effect->NewComponentDescriptor();
        if (!component) {
            result = AAX_ERROR_NULL_OBJECT;
            continue;
        }
        addNames(effect, description);
        effect->AddCategory(description.pluginType == Tarsis::kPluginTypeInstrument
                                ? AAX_ePlugInCategory_SWGenerators
                                : AAX_ePlugInCategory_None);
        addAuxOutputStems(component, description);
        if (description.pluginType != Tarsis::kPluginTypeInstrument) {
            DescribeAlgorithmComponent(component, description, AAX_eStemFormat_Mono, AAX_eStemFormat_Mono);
            effect->AddComponent(component);
            // The same descriptor is filled again for the next stem pair, so what was declared for
            // the pair just added is wiped first.
            component->Clear();
            addAuxOutputStems(component, description);
            DescribeAlgorithmComponent(component, description, AAX_eStemFormat_Mono, AAX_eStemFormat_Stereo);
            effect->AddComponent(component);
            component->Clear();
            addAuxOutputStems(component, description);
            DescribeAlgorithmComponent(component, description, AAX_eStemFormat_Stereo,
                                       AAX_eStemFormat_Stereo);
            effect->AddComponent(component);
        }
        // The procedure is bound to list index i and looks the entry up again in the bundle's own
        // list, so that list must keep the same order from call to call.
        effect->AddProcPtr(reinterpret_cast<void*>(Tarsis_AAX_Wrapper::createProcedure(i)),
                           AAX_eProcPtrID_Create_EffectParameters);
        effect->AddProcPtr(reinterpret_cast<void*>(&Tarsis_AAX_Editor_Wrapper::Create),
                           AAX_eProcPtrID_Create_EffectGUI);
        result = collection->AddEffect(effectID.c_str(), effect);
    }
    collection->SetManufacturerName(kManufacturerName);
    collection->AddPackageName(packageName.c_str());
    collection->SetPackageVersion(kPackageVersion);
    return result;
}

}   // namespace TarsisAAX

void DescribeAlgorithmComponent(AAX_IComponentDescriptor* component,
                                const Tarsis::TarsisFX_Description& description, int32_t inputStem,
                                int32_t outputStem)
{
    if (!component) {
        return;
    }
    using namespace TarsisAAX;
    // Whichever branches are taken below, each of the nine context fields is declared once, so no
    // pointer in TARSIS_AAX_PROCESS_CONTEXT lacks a declaration.
    component->AddAudioIn(kTarsisFieldInputs);
    component->AddAudioOut(kTarsisFieldOutputs);
    if (description.hasSideChain) {
        component->AddSideChainIn(kTarsisFieldSideChain);
    } else {
        component->AddPrivateData(kTarsisFieldSideChain, kPrivateFieldBytes, 0);
    }
    if (takesMidi(description)) {
        const std::string nodeName = std::string(textOf(description.name)) + "Midi In";
        component->AddMIDINode(kTarsisFieldMidi, AAX_eMIDINodeType_LocalInput, nodeName.c_str(),
                               kMidiChannelMask);
    } else {
        component->AddPrivateData(kTarsisFieldMidi, kPrivateFieldBytes, 0);
    }
    component->AddMIDINode(kTarsisFieldTransport, AAX_eMIDINodeType_Transport, "Transport", kMidiChannelMask);
    component->AddAudioBufferLength(kTarsisFieldBufferLength);
    component->AddSampleRate(kTarsisFieldSampleRate);
    component->AddDataInPort(kTarsisFieldMasterBypass, kBypassPacketBytes, AAX_eDataInPortType_Unbuffered);
    // ResetFieldData writes the instance pointer into this block, which is how the static process
    // procedures can find their wrapper.
    component->AddPrivateData(kTarsisFieldWrapper, kWrapperFieldBytes, 0);

    AAX_IPropertyMap* properties = component->NewPropertyMap();
    if (!properties) {
        return;
    }
    const AAX_CPropertyValue pluginID = static_cast<AAX_CPropertyValue>(description.pluginID);
    properties->AddProperty(AAX_eProperty_ManufacturerID, static_cast<AAX_CPropertyValue>(kManufacturerID));
    properties->AddProperty(AAX_eProperty_ProductID, pluginID);
    properties->AddProperty(AAX_eProperty_CanBypass, 1);
    if (description.hasSideChain) {
        properties->AddProperty(AAX_eProperty_SupportsSideChainInput, 1);
    }
    properties->AddProperty(AAX_eProperty_InputStemFormat, inputStem);
    properties->AddProperty(AAX_eProperty_OutputStemFormat, outputStem);

    AAX_CProcessProc process = nullptr;
    AAX_CPropertyValue variantID = pluginID;
    // The three pairs take pluginID, pluginID + 1 and pluginID + 2: 1000 gives 1000, 1001 and
    // 1002. The IDs of two plug-ins must therefore lie at least three apart, or their variants
    // share an ID.
    if (inputStem == AAX_eStemFormat_Mono && outputStem == AAX_eStemFormat_Mono) {
        process = &Tarsis_AAX_Wrapper::static_process_mono_to_mono;
    } else if (inputStem == AAX_eStemFormat_Mono && outputStem == AAX_eStemFormat_Stereo) {
        process = &Tarsis_AAX_Wrapper::static_process_mono_to_stereo;
        // Unsigned addition wraps where signed addition would overflow, as for a pluginID at the
        // top of the signed range.
        variantID = static_cast<AAX_CPropertyValue>(static_cast<uint32_t>(pluginID) + 1u);
    } else if (inputStem == AAX_eStemFormat_Stereo && outputStem == AAX_eStemFormat_Stereo) {
        process = &Tarsis_AAX_Wrapper::static_process;
        variantID = static_cast<AAX_CPropertyValue>(static_cast<uint32_t>(pluginID) + 2u);
    }
    if (!process) {
        return;
    }
    properties->AddProperty(AAX_eProperty_PlugInID_Native, variantID);
    component->AddProcessProc_Native(process, properties, nullptr, nullptr);
}

AAX_Result GetEffectDescriptions(AAX_ICollection* collection)
{
    Tarsis::TarsisPluginList list;
    getTarsisPluginList(list);
    return TarsisAAX::describeEffects(collection, list);
}
