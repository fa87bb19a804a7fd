// One host-side parameter of a plug-in, as the parameter manager and the host see it.
#pragma once

#include "AAX.h"
#include "AAX_Enums.h"
#include "AAX_IString.h"

class AAX_IAutomationDelegate;

// Values are normalised (0..1). SetNormalizedValue is a request: it stores the value and asks
// the host to set it, which answers through the effect's UpdateParameterNormalizedValue; the
// effect then stores the host's value with UpdateNormalizedValue. Main thread.
class AAX_IParameter
{
public:
    virtual ~AAX_IParameter() = default;
    virtual AAX_CParamID Identifier() const = 0;
    virtual const AAX_CString& Name() const = 0;
    virtual double GetNormalizedValue() const = 0;
    virtual void SetNormalizedValue(double normalized) = 0;
    virtual void UpdateNormalizedValue(double normalized) = 0;
    virtual double GetNormalizedDefaultValue() const = 0;
    virtual bool Automatable() const = 0;
    virtual uint32_t GetNumberOfSteps() const = 0;
    virtual void SetNumberOfSteps(uint32_t steps) = 0;
    virtual AAX_EParameterType GetType() const = 0;
    virtual void SetType(AAX_EParameterType type) = 0;
    virtual bool GetValueString(AAX_CString* out) const = 0;
    // The real value as 4 packet bytes: a float, or 0/1 as int32_t for a boolean.
    virtual void GetPacketValue(void* fourBytes) const = 0;
    virtual void Touch() = 0;
    virtual void Release() = 0;
    virtual void SetAutomationDelegate(AAX_IAutomationDelegate* delegate) = 0;
};
