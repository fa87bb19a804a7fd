// The host's description interfaces, recording into AaxRecords.
#include "CHostDescriptors.h"

namespace TarsisAaxHost {

// Collects a bundle's description in nested objects: a collection creates effect descriptors,
// these create component descriptors, and those create property maps. The declared data travels
// back up by copy: AddProcessProc_Native copies a map's pairs into the component record,
// AddComponent copies that record into the effect, and AddEffect copies the effect into the
// package. Each child must therefore be complete before it is handed to its parent, because later
// changes to it do not reach the package.
AAX_Result CHostPropertyMap::AddProperty(AAX_EProperty property, AAX_CPropertyValue value)
{
    mProperties.emplace_back(property, value);
    return AAX_SUCCESS;
}

bool CHostPropertyMap::GetProperty(AAX_EProperty property, AAX_CPropertyValue* value) const
{
    // Searched from the back because AddProperty appends without replacing: after adding 5 and
    // then 7 under one property the answer is 7, though both pairs stay in the list.
    for (auto it = mProperties.rbegin(); it != mProperties.rend(); ++it) {
        if (it->first == property) {
            // A null value pointer turns the call into a plain test for presence.
            if (value) {
                *value = it->second;
            }
            return true;
        }
    }
    return false;
}

AAX_Result CHostComponentDescriptor::Clear()
{
    // Only the record is reset. Property maps handed out earlier stay alive, so their pointers can
    // still be passed to AddProcessProc_Native.
    mRecord = ComponentRecord();
    return AAX_SUCCESS;
}

AAX_Result CHostComponentDescriptor::declare(FieldDeclaration::Kind kind, AAX_CFieldIndex index, int32_t size,
                                             int32_t type, const char* name, uint32_t channelMask)
{
    FieldDeclaration declaration;
    declaration.kind = kind;
    declaration.index = index;
    declaration.size = size;
    declaration.type = type;
    // A std::string must not be built from a null pointer, so a null name is kept as an empty one.
    declaration.name = name ? name : "";
    declaration.channelMask = channelMask;
    // The index is the key of a field across all kinds: once audio input has taken 0, a sample
    // rate on 0 is refused. The check comes before the push, so a refused call leaves the record
    // as it was.
    if (declaration.index < 0 || mRecord.field(declaration.index)) {
        return AAX_ERROR_INVALID_FIELD_INDEX;
    }
    mRecord.fields.push_back(std::move(declaration));
    return AAX_SUCCESS;
}

AAX_Result CHostComponentDescriptor::AddAudioIn(AAX_CFieldIndex field)
{
    return declare(FieldDeclaration::kAudioIn, field);
}

AAX_Result CHostComponentDescriptor::AddAudioOut(AAX_CFieldIndex field)
{
    return declare(FieldDeclaration::kAudioOut, field);
}

AAX_Result CHostComponentDescriptor::AddAudioBufferLength(AAX_CFieldIndex field)
{
    return declare(FieldDeclaration::kBufferLength, field);
}

AAX_Result CHostComponentDescriptor::AddSampleRate(AAX_CFieldIndex field)
{
    return declare(FieldDeclaration::kSampleRate, field);
}

AAX_Result CHostComponentDescriptor::AddSideChainIn(AAX_CFieldIndex field)
{
    return declare(FieldDeclaration::kSideChainIn, field);
}

AAX_Result CHostComponentDescriptor::AddDataInPort(AAX_CFieldIndex field, uint32_t packetSize,
                                                   AAX_EDataInPortType type)
{
    return declare(FieldDeclaration::kDataInPort, field, static_cast<int32_t>(packetSize), type);
}

AAX_Result CHostComponentDescriptor::AddPrivateData(AAX_CFieldIndex field, int32_t dataSize, uint32_t)
{
    // Refused before declare, so the index stays free for another attempt. The options argument is
    // accepted but not recorded.
    if (dataSize <= 0) {
        return AAX_ERROR_INVALID_ARGUMENT;
    }
    return declare(FieldDeclaration::kPrivateData, field, dataSize);
}

AAX_Result CHostComponentDescriptor::AddMIDINode(AAX_CFieldIndex field, AAX_EMIDINodeType type,
                                                 const char* name, uint32_t channelMask)
{
    return declare(FieldDeclaration::kMidiNode, field, 0, type, name, channelMask);
}

AAX_Result CHostComponentDescriptor::AddAuxOutputStem(int32_t stemFormat, const char* name)
{
    mRecord.auxOutputStems.push_back({stemFormat, name ? name : ""});
    return AAX_SUCCESS;
}

AAX_IPropertyMap* CHostComponentDescriptor::NewPropertyMap()
{
    mPropertyMaps.push_back(std::make_unique<CHostPropertyMap>());
    // The pointer survives later calls: when the vector grows it moves the unique_ptrs, not the
    // maps they own.
    return mPropertyMaps.back().get();
}

AAX_Result CHostComponentDescriptor::AddProcessProc_Native(AAX_CProcessProc process,
                                                           AAX_IPropertyMap* properties,
                                                           AAX_CInstanceInitProc instanceInit,
                                                           AAX_CBackgroundProc background)
{
    if (!process) {
        return AAX_ERROR_NULL_OBJECT;
    }
    // There is one slot for the procedure, so a second call replaces the first.
    mRecord.process = process;
    // For the two optional procedures only their presence is kept; they cannot be called from the
    // record.
    mRecord.hasInstanceInit = instanceInit != nullptr;
    mRecord.hasBackground = background != nullptr;
    // The map is found by address among those made here, which gives its concrete type without a
    // cast. A null or foreign pointer matches nothing: the call still succeeds and the record's
    // properties stay as they were.
    for (const std::unique_ptr<CHostPropertyMap>& map : mPropertyMaps) {
        if (map.get() == properties) {
            mRecord.properties = map->mProperties;
        }
    }
    return AAX_SUCCESS;
}

AAX_IComponentDescriptor* CHostEffectDescriptor::NewComponentDescriptor()
{
    if (mRefuseComponents) {
        return nullptr;
    }
    mComponents.push_back(std::make_unique<CHostComponentDescriptor>());
    return mComponents.back().get();
}

AAX_Result CHostEffectDescriptor::AddComponent(AAX_IComponentDescriptor* component)
{
    // Only descriptors made by this effect are accepted; null or another effect's component falls
    // through to the error. Adding the same one twice records it twice.
    for (const std::unique_ptr<CHostComponentDescriptor>& own : mComponents) {
        if (own.get() == component) {
            mRecord.components.push_back(own->mRecord);
            return AAX_SUCCESS;
        }
    }
    return AAX_ERROR_NULL_OBJECT;
}

AAX_Result CHostEffectDescriptor::AddName(const char* name)
{
    mRecord.names.emplace_back(name ? name : "");
    return AAX_SUCCESS;
}

AAX_Result CHostEffectDescriptor::AddCategory(uint32_t category)
{
    mRecord.categories.push_back(category);
    return AAX_SUCCESS;
}

AAX_Result CHostEffectDescriptor::AddProcPtr(void* procedure, AAX_EProcPtrID id)
{
    // The id decides which procedure type the untyped pointer is cast back to. Any other id is
    // refused with the record unchanged.
    if (id == AAX_eProcPtrID_Create_EffectParameters) {
        mRecord.createParameters = reinterpret_cast<AAX_CCreateEffectParametersProc>(procedure);
    } else if (id == AAX_eProcPtrID_Create_EffectGUI) {
        mRecord.createGUI = reinterpret_cast<AAX_CCreateEffectGUIProc>(procedure);
    } else {
        return AAX_ERROR_INVALID_ARGUMENT;
    }
    return AAX_SUCCESS;
}

ACFRESULT CHostCollection::QueryInterface(const acfIID& iid, void** out)
{
    if (!out) {
        return ACF_E_INVALIDARG;
    }
    *out = nullptr;
    // The out pointer is already null here, so a refused query never leaves an old value behind.
    // On success the cast to AAX_ICollection matters: the class has two bases, and a plain
    // conversion of this to void* need not give the address of the collection part.
    if (mAnswerNoCollection || !(iid == IID_IAAXCollectionV1)) {
        return ACF_E_NOINTERFACE;
    }
    *out = static_cast<AAX_ICollection*>(this);
    return ACF_OK;
}

AAX_IEffectDescriptor* CHostCollection::NewDescriptor()
{
    if (mRefuseDescriptors) {
        return nullptr;
    }
    mDescriptors.push_back(std::make_unique<CHostEffectDescriptor>());
    // The flag is copied at creation, so changing it on the collection later does not affect
    // descriptors already handed out.
    mDescriptors.back()->mRefuseComponents = mRefuseComponents;
    return mDescriptors.back().get();
}

AAX_Result CHostCollection::AddEffect(const char* effectID, AAX_IEffectDescriptor* effect)
{
    for (const std::unique_ptr<CHostEffectDescriptor>& own : mDescriptors) {
        if (own.get() == effect) {
            // The ID belongs to the registration, not to the descriptor, so it is set on a copy.
            // One descriptor added under two IDs gives two effects.
            EffectRecord record = own->mRecord;
            record.effectID = effectID ? effectID : "";
            mPackage.effects.push_back(std::move(record));
            // The effect is recorded even when this answer has been set to an error.
            return mAddEffectAnswer;
        }
    }
    return AAX_ERROR_NULL_OBJECT;
}

AAX_Result CHostCollection::SetManufacturerName(const char* name)
{
    // The last manufacturer name wins, while package names accumulate in the order given.
    mPackage.manufacturer = name ? name : "";
    return AAX_SUCCESS;
}

AAX_Result CHostCollection::AddPackageName(const char* name)
{
    mPackage.packageNames.emplace_back(name ? name : "");
    return AAX_SUCCESS;
}

AAX_Result CHostCollection::SetPackageVersion(uint32_t version)
{
    mPackage.version = version;
    return AAX_SUCCESS;
}

}   // namespace TarsisAaxHost
