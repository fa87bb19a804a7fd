// The data model of one effect instance, as the host drives it.
#pragma once

#include "AAX.h"
#include "AAX_Enums.h"

class AAX_IController;
class AAX_IString;
struct AAX_SPlugInChunk;

// Made by the effect's AAX_eProcPtrID_Create_EffectParameters procedure and deleted by the host
// after Uninitialize. Call order: Initialize, then any of the others, then Uninitialize.
// Every call comes on the host's main thread; the process procedures reach the instance
// through the context fields that ResetFieldData fills.
class AAX_IEffectParameters
{
public:
    virtual ~AAX_IEffectParameters() = default;

    virtual AAX_Result Initialize(AAX_IController* controller) = 0;
    virtual AAX_Result Uninitialize() = 0;

    // Parameters, identified by their ID text.
    virtual AAX_Result GetNumberOfParameters(int32_t* count) = 0;
    virtual AAX_Result GetMasterBypassParameter(AAX_IString* id) = 0;
    virtual AAX_Result GetParameterIndex(AAX_CParamID id, int32_t* index) = 0;
    virtual AAX_Result GetParameterIDFromIndex(int32_t index, AAX_IString* id) = 0;
    virtual AAX_Result GetParameterName(AAX_CParamID id, AAX_IString* name) = 0;
    virtual AAX_Result GetParameterIsAutomatable(AAX_CParamID id, bool* automatable) = 0;
    virtual AAX_Result GetParameterNumberOfSteps(AAX_CParamID id, int32_t* steps) = 0;
    virtual AAX_Result GetParameterType(AAX_CParamID id, AAX_EParameterType* type) = 0;
    virtual AAX_Result GetParameterValueString(AAX_CParamID id, AAX_IString* text) = 0;
    virtual AAX_Result GetParameterNormalizedValue(AAX_CParamID id, double* value) = 0;
    virtual AAX_Result GetParameterDefaultNormalizedValue(AAX_CParamID id, double* value) = 0;
    // A request: the host answers with UpdateParameterNormalizedValue.
    virtual AAX_Result SetParameterNormalizedValue(AAX_CParamID id, double value) = 0;
    // The host sets a parameter (automation, its controls, its own copy of the state).
    virtual AAX_Result UpdateParameterNormalizedValue(AAX_CParamID id, double value,
                                                      AAX_EUpdateSource source) = 0;
    // Posts the packets of changed parameters into the context; the host calls it after updates.
    virtual AAX_Result GenerateCoefficients() = 0;
    // Fills a private-data field of size bytes when the host lays out the context.
    virtual AAX_Result ResetFieldData(AAX_CFieldIndex field, void* data, uint32_t size) = 0;

    // State as chunks. GetChunk and SetChunk use the record layout of AAX_SPlugInChunk.
    virtual AAX_Result GetNumberOfChunks(int32_t* count) = 0;
    virtual AAX_Result GetChunkIDFromIndex(int32_t index, AAX_CTypeID* id) = 0;
    virtual AAX_Result GetChunkSize(AAX_CTypeID id, uint32_t* size) = 0;
    virtual AAX_Result GetChunk(AAX_CTypeID id, AAX_SPlugInChunk* chunk) = 0;
    virtual AAX_Result SetChunk(AAX_CTypeID id, const AAX_SPlugInChunk* chunk) = 0;
    virtual AAX_Result CompareActiveChunk(const AAX_SPlugInChunk* chunk, bool* isEqual) = 0;
    // A number that changes whenever the state changed since the host last asked.
    virtual AAX_Result GetNumberOfChanges(int32_t* changes) = 0;

    // The host's periodic call, whether or not an editor exists.
    virtual AAX_Result TimerWakeup() = 0;
};
