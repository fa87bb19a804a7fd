// The base class of an effect's data model: parameter manager, packets, chunk and host access.
#pragma once

#include "AAX_CPacketDispatcher.h"
#include "AAX_CParameterManager.h"
#include "AAX_IEffectParameters.h"

#include <set>
#include <string>
#include <vector>

class AAX_IAutomationDelegate;
class AAX_ITransport;

// Serves one chunk of its own (index 0, kParameterChunkID): the normalised values of every
// parameter not filtered with FilterParameterIDOnSave, as a count followed by, per parameter,
// the length of its ID, the ID and the value as a double (little-endian). A restored chunk sets
// each known parameter through SetParameterNormalizedValue; a damaged chunk sets nothing.
//
// Subclasses build their parameters in EffectInit, which Initialize calls once the host's
// controller and automation delegate are in place. Main thread.
class AAX_CEffectParameters : public AAX_IEffectParameters
{
public:
    static constexpr AAX_CTypeID kParameterChunkID = AAX_FourCC("AXpm");
    static constexpr const char* kDefaultMasterBypassID = "MasterBypassID";

    AAX_CEffectParameters();
    ~AAX_CEffectParameters() override;

    AAX_Result Initialize(AAX_IController* controller) override;
    AAX_Result Uninitialize() override;

    AAX_Result GetNumberOfParameters(int32_t* count) override;
    AAX_Result GetMasterBypassParameter(AAX_IString* id) override;   // kDefaultMasterBypassID
    AAX_Result GetParameterIndex(AAX_CParamID id, int32_t* index) override;
    AAX_Result GetParameterIDFromIndex(int32_t index, AAX_IString* id) override;
    AAX_Result GetParameterName(AAX_CParamID id, AAX_IString* name) override;
    AAX_Result GetParameterIsAutomatable(AAX_CParamID id, bool* automatable) override;
    AAX_Result GetParameterNumberOfSteps(AAX_CParamID id, int32_t* steps) override;
    AAX_Result GetParameterType(AAX_CParamID id, AAX_EParameterType* type) override;
    AAX_Result GetParameterValueString(AAX_CParamID id, AAX_IString* text) override;
    AAX_Result GetParameterNormalizedValue(AAX_CParamID id, double* value) override;
    AAX_Result GetParameterDefaultNormalizedValue(AAX_CParamID id, double* value) override;
    AAX_Result SetParameterNormalizedValue(AAX_CParamID id, double value) override;
    // Stores the host's value in the parameter, marks its packet and counts a change.
    AAX_Result UpdateParameterNormalizedValue(AAX_CParamID id, double value,
                                              AAX_EUpdateSource source) override;
    AAX_Result GenerateCoefficients() override;
    AAX_Result ResetFieldData(AAX_CFieldIndex field, void* data, uint32_t size) override;   // zeroes

    AAX_Result GetNumberOfChunks(int32_t* count) override;   // 1
    AAX_Result GetChunkIDFromIndex(int32_t index, AAX_CTypeID* id) override;
    AAX_Result GetChunkSize(AAX_CTypeID id, uint32_t* size) override;
    AAX_Result GetChunk(AAX_CTypeID id, AAX_SPlugInChunk* chunk) override;
    AAX_Result SetChunk(AAX_CTypeID id, const AAX_SPlugInChunk* chunk) override;
    AAX_Result CompareActiveChunk(const AAX_SPlugInChunk* chunk, bool* isEqual) override;
    AAX_Result GetNumberOfChanges(int32_t* changes) override;
    AAX_Result TimerWakeup() override { return AAX_SUCCESS; }

protected:
    virtual AAX_Result EffectInit() { return AAX_SUCCESS; }

    AAX_IController* Controller() const { return mController; }
    AAX_ITransport* Transport() const;   // null without a controller
    AAX_IAutomationDelegate* AutomationDelegate() const;
    AAX_Result TouchParameter(AAX_CParamID id);
    AAX_Result ReleaseParameter(AAX_CParamID id);
    // Leaves the parameter out of the own chunk.
    void FilterParameterIDOnSave(AAX_CParamID id);

    AAX_CParameterManager mParameterManager;
    AAX_CPacketDispatcher mPacketDispatcher;

private:
    std::vector<char> makeParameterChunk() const;

    AAX_IController* mController = nullptr;
    std::set<std::string> mFilteredOnSave;
    int32_t mNumberOfChanges = 0;
};
