// The host's side of the description interfaces: each records what the bundle declares.
#pragma once

#include "AAX_ACF.h"
#include "AAX_ICollection.h"
#include "AAX_IComponentDescriptor.h"
#include "AAX_IEffectDescriptor.h"
#include "AAX_IPropertyMap.h"
#include "AaxRecords.h"

#include <memory>
#include <vector>

namespace TarsisAaxHost {

// Concrete receivers for a bundle's description calls, nested as collection, effect, component and
// property map. Each parent owns the children it creates and hands them out as bare interface
// pointers, so the collection must outlive every descriptor and map obtained through it. What was
// declared gathers in public members that a test can read, ending in the collection's mPackage.
// The refusal flags and the preset answer have to be set before the bundle makes the calls they
// affect.
class CHostPropertyMap : public AAX_IPropertyMap
{
public:
    AAX_Result AddProperty(AAX_EProperty property, AAX_CPropertyValue value) override;
    // Answers false and leaves value untouched when the property was not added.
    bool GetProperty(AAX_EProperty property, AAX_CPropertyValue* value) const override;

    std::vector<std::pair<int32_t, int32_t>> mProperties;
};

// Builds one component's record call by call. The caller chooses the field indices, and the order
// of the calls decides only the order in which fields are listed.
class CHostComponentDescriptor : public AAX_IComponentDescriptor
{
public:
    AAX_Result Clear() override;
    AAX_Result AddAudioIn(AAX_CFieldIndex field) override;
    AAX_Result AddAudioOut(AAX_CFieldIndex field) override;
    AAX_Result AddAudioBufferLength(AAX_CFieldIndex field) override;
    AAX_Result AddSampleRate(AAX_CFieldIndex field) override;
    AAX_Result AddSideChainIn(AAX_CFieldIndex field) override;
    AAX_Result AddDataInPort(AAX_CFieldIndex field, uint32_t packetSize, AAX_EDataInPortType type) override;
    AAX_Result AddPrivateData(AAX_CFieldIndex field, int32_t dataSize, uint32_t options) override;
    AAX_Result AddMIDINode(AAX_CFieldIndex field, AAX_EMIDINodeType type, const char* name,
                           uint32_t channelMask) override;
    AAX_Result AddAuxOutputStem(int32_t stemFormat, const char* name) override;
    AAX_IPropertyMap* NewPropertyMap() override;
    // Fill the property map before this call, since its pairs are copied here. A null process
    // procedure is refused; the other two may be null.
    AAX_Result AddProcessProc_Native(AAX_CProcessProc process, AAX_IPropertyMap* properties,
                                     AAX_CInstanceInitProc instanceInit,
                                     AAX_CBackgroundProc background) override;

    ComponentRecord mRecord;

private:
    AAX_Result declare(FieldDeclaration::Kind kind, AAX_CFieldIndex index, int32_t size = 0, int32_t type = 0,
                       const char* name = "", uint32_t channelMask = 0);

    // Kept until the descriptor is destroyed, even across Clear.
    std::vector<std::unique_ptr<CHostPropertyMap>> mPropertyMaps;
};

// Gathers one effect's names, categories, creation procedures and components. Its record has no ID
// until AddEffect puts one on the copy it takes.
class CHostEffectDescriptor : public AAX_IEffectDescriptor
{
public:
    AAX_IComponentDescriptor* NewComponentDescriptor() override;
    AAX_Result AddComponent(AAX_IComponentDescriptor* component) override;
    AAX_Result AddName(const char* name) override;
    AAX_Result AddCategory(uint32_t category) override;
    AAX_Result AddProcPtr(void* procedure, AAX_EProcPtrID id) override;

    EffectRecord mRecord;
    bool mRefuseComponents = false;   // NewComponentDescriptor answers null

private:
    std::vector<std::unique_ptr<CHostComponentDescriptor>> mComponents;
};

// The host object handed to ACFRegisterPlugin: it answers IID_IAAXCollectionV1 with itself.
class CHostCollection : public IACFUnknown, public AAX_ICollection
{
public:
    ACFRESULT QueryInterface(const acfIID& iid, void** out) override;
    // The counts are constant because references do not control lifetime: the collection belongs
    // to whoever declared it, as CAaxModule does with a plain member, and Release never deletes
    // it.
    uint32_t AddRef() override { return 1; }
    uint32_t Release() override { return 1; }

    AAX_IEffectDescriptor* NewDescriptor() override;
    AAX_Result AddEffect(const char* effectID, AAX_IEffectDescriptor* effect) override;
    AAX_Result SetManufacturerName(const char* name) override;
    AAX_Result AddPackageName(const char* name) override;
    AAX_Result SetPackageVersion(uint32_t version) override;

    PackageRecord mPackage;
    bool mRefuseDescriptors = false;    // NewDescriptor answers null
    bool mRefuseComponents = false;     // every effect descriptor refuses components
    bool mAnswerNoCollection = false;   // QueryInterface finds no collection
    AAX_Result mAddEffectAnswer = AAX_SUCCESS;

private:
    std::vector<std::unique_ptr<CHostEffectDescriptor>> mDescriptors;
};

}   // namespace TarsisAaxHost
