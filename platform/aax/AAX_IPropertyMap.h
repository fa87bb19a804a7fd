// Numbered properties of an algorithm component.
#pragma once

#include "AAX.h"
#include "AAX_Enums.h"

// Made by a component descriptor and owned by it (NewPropertyMap); filled by the plug-in
// while it describes itself, on the host's main thread.
class AAX_IPropertyMap
{
public:
    virtual ~AAX_IPropertyMap() = default;
    virtual AAX_Result AddProperty(AAX_EProperty property, AAX_CPropertyValue value) = 0;
    // False when the property was never added.
    virtual bool GetProperty(AAX_EProperty property, AAX_CPropertyValue* value) const = 0;
};
