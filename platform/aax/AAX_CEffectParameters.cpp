// AAX_CEffectParameters: lifecycle, parameter queries and host access.
#include "AAX_CEffectParameters.h"

#include "AAX_IController.h"
#include "AAX_IString.h"
#include "AAX_LiveObjects.h"

#include <cstring>

namespace {

// Looks a parameter up and hands it to `read` with the caller's out-pointer; every parameter
// query answers the same two errors for an unknown id or a null out-pointer.
template <class Out, class Read>
AAX_Result readParameter(const AAX_CParameterManager& manager, AAX_CParamID id, Out* out, Read read)
{
    // The id is judged before the out-pointer: when both are bad, the answer is
    // AAX_ERROR_INVALID_PARAMETER_ID. The read function runs only with both present, so it can
    // take references and needs no null checks.
    const AAX_IParameter* parameter = manager.GetParameterByID(id);
    if (!parameter || !out) {
        return parameter ? AAX_ERROR_NULL_OBJECT : AAX_ERROR_INVALID_PARAMETER_ID;
    }
    return read(*parameter, *out);
}

}   // namespace

AAX_CEffectParameters::AAX_CEffectParameters()
{
    // Counted for the whole life of the object, not just between Initialize and Uninitialize,
    // because ACFCanUnloadNow must not release the bundle's code while the object can still be
    // called.
    AAX_AddLiveObject();
}

AAX_CEffectParameters::~AAX_CEffectParameters()
{
    AAX_RemoveLiveObject();
}

AAX_Result AAX_CEffectParameters::Initialize(AAX_IController* controller)
{
    // Must come first: AutomationDelegate() reads mController and would answer null on the next
    // line otherwise.
    mController = controller;
    mParameterManager.Initialize(AutomationDelegate());
    mPacketDispatcher.Initialize(controller, &mParameterManager);
    // Runs last, so parameters and packets that a subclass adds here meet a manager and a
    // dispatcher that are already connected. Its result becomes the result of Initialize.
    return EffectInit();
}

AAX_Result AAX_CEffectParameters::Uninitialize()
{
    // The parameters go while the controller is still set. The dispatcher then gives up the
    // controller and the manager pointer it received in Initialize.
    mParameterManager.RemoveAllParameters();
    mPacketDispatcher.Initialize(nullptr, nullptr);
    mController = nullptr;
    return AAX_SUCCESS;
}

AAX_ITransport* AAX_CEffectParameters::Transport() const
{
    // Null before Initialize and after Uninitialize, so callers must test the result.
    return mController ? mController->GetTransport() : nullptr;
}

AAX_IAutomationDelegate* AAX_CEffectParameters::AutomationDelegate() const
{
    return mController ? mController->GetAutomationDelegate() : nullptr;
}

AAX_Result AAX_CEffectParameters::GetNumberOfParameters(int32_t* count)
{
    if (!count) {
        return AAX_ERROR_NULL_OBJECT;
    }
    *count = mParameterManager.NumParameters();
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetMasterBypassParameter(AAX_IString* id)
{
    if (!id) {
        return AAX_ERROR_NULL_OBJECT;
    }
    // The fixed ID is answered without a look into the manager, so success does not tell whether a
    // parameter with that ID exists. A subclass with a different bypass ID has to override this
    // method.
    id->Set(kDefaultMasterBypassID);
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetParameterIndex(AAX_CParamID id, int32_t* index)
{
    if (!index) {
        return AAX_ERROR_NULL_OBJECT;
    }
    *index = mParameterManager.GetParameterIndex(id);
    // The index has been written by now even for an unknown id, so a caller must go by the result
    // and not by the value alone.
    return *index < 0 ? AAX_ERROR_INVALID_PARAMETER_ID : AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetParameterIDFromIndex(int32_t index, AAX_IString* id)
{
    const AAX_IParameter* parameter = mParameterManager.GetParameter(index);
    // The range check is left to GetParameter: a null parameter is taken as an index with no
    // parameter, and is reported before a null id.
    if (!parameter || !id) {
        return parameter ? AAX_ERROR_NULL_OBJECT : AAX_ERROR_INVALID_PARAMETER_ID;
    }
    id->Set(parameter->Identifier());
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetParameterName(AAX_CParamID id, AAX_IString* name)
{
    return readParameter(mParameterManager, id, name, [](const AAX_IParameter& parameter, AAX_IString& name) {
        name.Set(parameter.Name().Get());
        return AAX_SUCCESS;
    });
}

AAX_Result AAX_CEffectParameters::GetParameterIsAutomatable(AAX_CParamID id, bool* automatable)
{
    return readParameter(mParameterManager, id, automatable,
                         [](const AAX_IParameter& parameter, bool& automatable) {
                             automatable = parameter.Automatable();
                             return AAX_SUCCESS;
                         });
}

AAX_Result AAX_CEffectParameters::GetParameterNumberOfSteps(AAX_CParamID id, int32_t* steps)
{
    return readParameter(mParameterManager, id, steps, [](const AAX_IParameter& parameter, int32_t& steps) {
        steps = static_cast<int32_t>(parameter.GetNumberOfSteps());
        return AAX_SUCCESS;
    });
}

AAX_Result AAX_CEffectParameters::GetParameterType(AAX_CParamID id, AAX_EParameterType* type)
{
    return readParameter(mParameterManager, id, type,
                         [](const AAX_IParameter& parameter, AAX_EParameterType& type) {
                             type = parameter.GetType();
                             return AAX_SUCCESS;
                         });
}

AAX_Result AAX_CEffectParameters::GetParameterValueString(AAX_CParamID id, AAX_IString* text)
{
    return readParameter(mParameterManager, id, text, [](const AAX_IParameter& parameter, AAX_IString& text) {
        // The text is formed in a local string first, so a failed conversion leaves the caller's
        // string as it was.
        AAX_CString value;
        if (!parameter.GetValueString(&value)) {
            return AAX_ERROR_INVALID_STRING_CONVERSION;
        }
        text.Set(value.Get());
        return AAX_SUCCESS;
    });
}

AAX_Result AAX_CEffectParameters::GetParameterNormalizedValue(AAX_CParamID id, double* value)
{
    return readParameter(mParameterManager, id, value, [](const AAX_IParameter& parameter, double& value) {
        value = parameter.GetNormalizedValue();
        return AAX_SUCCESS;
    });
}

AAX_Result AAX_CEffectParameters::GetParameterDefaultNormalizedValue(AAX_CParamID id, double* value)
{
    return readParameter(mParameterManager, id, value, [](const AAX_IParameter& parameter, double& value) {
        value = parameter.GetNormalizedDefaultValue();
        return AAX_SUCCESS;
    });
}

AAX_Result AAX_CEffectParameters::SetParameterNormalizedValue(AAX_CParamID id, double value)
{
    AAX_IParameter* parameter = mParameterManager.GetParameterByID(id);
    if (!parameter) {
        return AAX_ERROR_INVALID_PARAMETER_ID;
    }
    // Hands the value to the parameter and does nothing else here. Marking the packet and counting
    // the change belong to UpdateParameterNormalizedValue.
    parameter->SetNormalizedValue(value);
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::UpdateParameterNormalizedValue(AAX_CParamID id, double value,
                                                                 AAX_EUpdateSource)
{
    AAX_IParameter* parameter = mParameterManager.GetParameterByID(id);
    if (!parameter) {
        return AAX_ERROR_INVALID_PARAMETER_ID;
    }
    // The value is stored before its packet is marked, so that whatever is later built for the
    // mark uses the new value. An unknown id has returned above, leaving both the marks and the
    // count alone.
    parameter->UpdateNormalizedValue(value);
    mPacketDispatcher.SetDirty(id);
    // Counts calls, not differences: storing the same value twice adds 2.
    ++mNumberOfChanges;
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GenerateCoefficients()
{
    // Works through the dispatcher's packets, including those UpdateParameterNormalizedValue has
    // marked since the last call.
    return mPacketDispatcher.Dispatch();
}

AAX_Result AAX_CEffectParameters::ResetFieldData(AAX_CFieldIndex, void* data, uint32_t size)
{
    // A null pointer is an error only when there are bytes to clear; size 0 with null data
    // succeeds, and the test below keeps memset from being called with null.
    if (size > 0 && !data) {
        return AAX_ERROR_NULL_OBJECT;
    }
    if (size > 0) {
        std::memset(data, 0, size);
    }
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::TouchParameter(AAX_CParamID id)
{
    AAX_IParameter* parameter = mParameterManager.GetParameterByID(id);
    if (!parameter) {
        return AAX_ERROR_INVALID_PARAMETER_ID;
    }
    // Opens a gesture on the parameter; the caller should end it with ReleaseParameter for the
    // same id.
    parameter->Touch();
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::ReleaseParameter(AAX_CParamID id)
{
    AAX_IParameter* parameter = mParameterManager.GetParameterByID(id);
    if (!parameter) {
        return AAX_ERROR_INVALID_PARAMETER_ID;
    }
    parameter->Release();
    return AAX_SUCCESS;
}

void AAX_CEffectParameters::FilterParameterIDOnSave(AAX_CParamID id)
{
    // A std::string must not be built from null, so null is ignored. The set keeps its own copy of
    // the text, and adding an ID twice changes nothing. The ID is not looked up, so it may be
    // filtered before its parameter is added.
    if (id) {
        mFilteredOnSave.insert(id);
    }
}

AAX_Result AAX_CEffectParameters::GetNumberOfChanges(int32_t* changes)
{
    // The number is useful for comparing two readings: a different value means the host has
    // updated parameters in between.
    if (!changes) {
        return AAX_ERROR_NULL_OBJECT;
    }
    *changes = mNumberOfChanges;
    return AAX_SUCCESS;
}
