// How a plug-in's parameters ask the host to change, touch and release them.
#pragma once

#include "AAX.h"

// Implemented by the host, one per plug-in instance. A set request comes back to the plug-in
// as UpdateParameterNormalizedValue, possibly before PostSetValueRequest returns. Main thread.
class AAX_IAutomationDelegate
{
public:
    virtual ~AAX_IAutomationDelegate() = default;
    virtual AAX_Result PostSetValueRequest(AAX_CParamID id, double normalizedValue) = 0;
    virtual AAX_Result PostTouchRequest(AAX_CParamID id) = 0;
    virtual AAX_Result PostReleaseRequest(AAX_CParamID id) = 0;
};
