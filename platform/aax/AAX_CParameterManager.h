// The host-side parameters of one effect, in the order they were added.
#pragma once

#include "AAX.h"
#include "AAX_IParameter.h"

#include <memory>
#include <vector>

class AAX_IAutomationDelegate;

// Owns its parameters and hands each the host's automation delegate. Lookups by ID text compare
// exactly and find the first parameter of that ID. Main thread.
class AAX_CParameterManager
{
public:
    void Initialize(AAX_IAutomationDelegate* delegate);
    void AddParameter(AAX_IParameter* parameter);   // takes ownership; null is ignored
    void RemoveAllParameters();

    int32_t NumParameters() const { return static_cast<int32_t>(mParameters.size()); }
    AAX_IParameter* GetParameter(int32_t index) const;   // null outside the range
    AAX_IParameter* GetParameterByID(AAX_CParamID id) const;
    int32_t GetParameterIndex(AAX_CParamID id) const;   // -1 when not found

private:
    std::vector<std::unique_ptr<AAX_IParameter>> mParameters;
    AAX_IAutomationDelegate* mDelegate = nullptr;
};
