// One effect of a package: names, category, components and creation procedures.
#pragma once

#include "AAX.h"
#include "AAX_Enums.h"

class AAX_IComponentDescriptor;
class AAX_IEffectGUI;
class AAX_IEffectParameters;

using AAX_CCreateEffectParametersProc = AAX_IEffectParameters*(AAX_CALLBACK*)();
using AAX_CCreateEffectGUIProc = AAX_IEffectGUI*(AAX_CALLBACK*)();

// Implemented by the host and owned by the collection that made it. AddComponent copies the
// component's declarations as they stand, so one component descriptor can be cleared and
// reused. Main thread, while the plug-in describes itself.
class AAX_IEffectDescriptor
{
public:
    virtual ~AAX_IEffectDescriptor() = default;
    // Owned by this descriptor; null when the host cannot make one.
    virtual AAX_IComponentDescriptor* NewComponentDescriptor() = 0;
    virtual AAX_Result AddComponent(AAX_IComponentDescriptor* component) = 0;
    virtual AAX_Result AddName(const char* name) = 0;   // longest first
    virtual AAX_Result AddCategory(uint32_t category) = 0;
    // procedure is an AAX_CCreateEffectParametersProc or AAX_CCreateEffectGUIProc by id.
    virtual AAX_Result AddProcPtr(void* procedure, AAX_EProcPtrID id) = 0;
};
