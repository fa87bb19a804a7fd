// AAX_CParameterManager: ownership and lookups.
#include "AAX_CParameterManager.h"

#include <cstring>

// Keeps the effect's parameters in a vector and passes them the automation delegate. Initialize
// hands it to parameters already present and AddParameter to later ones, so the two may be called
// in either order. Lookup by ID scans for the index and then fetches by index.
void AAX_CParameterManager::Initialize(AAX_IAutomationDelegate* delegate)
{
    mDelegate = delegate;
    for (const std::unique_ptr<AAX_IParameter>& parameter : mParameters) {
        parameter->SetAutomationDelegate(delegate);
    }
}

void AAX_CParameterManager::AddParameter(AAX_IParameter* parameter)
{
    if (!parameter) {
        return;
    }
    parameter->SetAutomationDelegate(mDelegate);
    mParameters.emplace_back(parameter);
}

void AAX_CParameterManager::RemoveAllParameters()
{
    mParameters.clear();
}

AAX_IParameter* AAX_CParameterManager::GetParameter(int32_t index) const
{
    if (index < 0 || index >= NumParameters()) {
        return nullptr;
    }
    return mParameters[static_cast<size_t>(index)].get();
}

AAX_IParameter* AAX_CParameterManager::GetParameterByID(AAX_CParamID id) const
{
    // An unknown or null ID gives index -1, which GetParameter turns into null.
    return GetParameter(GetParameterIndex(id));
}

int32_t AAX_CParameterManager::GetParameterIndex(AAX_CParamID id) const
{
    if (!id) {
        return -1;
    }
    for (size_t i = 0; i < mParameters.size(); ++i) {
        if (std::strcmp(mParameters[i]->Identifier(), id) == 0) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}
