// One algorithm component of an effect: its context fields, properties and process procedure.
#pragma once

#include "AAX.h"
#include "AAX_Enums.h"

#include <cstdint>

class AAX_IPropertyMap;

// Processes the contexts in [instancesBegin, instancesEnd): each entry points to one instance's
// algorithm context. Audio thread.
using AAX_CProcessProc = void(AAX_CALLBACK*)(void* const instancesBegin[], const void* instancesEnd);
using AAX_CInstanceInitProc = int32_t(AAX_CALLBACK*)(const void* instance, const void* reserved,
                                                     int32_t action);
using AAX_CBackgroundProc = int32_t(AAX_CALLBACK*)();

// Implemented by the host and owned by the effect descriptor that made it. The plug-in declares
// the fields of its context record by index; the host lays out the record from them and fills
// each field before it calls the process procedure. Clear forgets every declaration, property
// map and procedure so the descriptor can describe the next component. Main thread, while the
// plug-in describes itself.
class AAX_IComponentDescriptor
{
public:
    virtual ~AAX_IComponentDescriptor() = default;
    virtual AAX_Result Clear() = 0;
    // Field: float* const* channels of the input stem (a connected side chain is appended).
    virtual AAX_Result AddAudioIn(AAX_CFieldIndex field) = 0;
    virtual AAX_Result AddAudioOut(AAX_CFieldIndex field) = 0;            // float* const*
    virtual AAX_Result AddAudioBufferLength(AAX_CFieldIndex field) = 0;   // int32_t* frames
    virtual AAX_Result AddSampleRate(AAX_CFieldIndex field) = 0;          // AAX_CSampleRate*
    // Field: int32_t* index of the side-chain channel among the inputs, 0 when none is connected.
    virtual AAX_Result AddSideChainIn(AAX_CFieldIndex field) = 0;
    // Field: pointer to the latest packet of packetSize bytes posted to it.
    virtual AAX_Result AddDataInPort(AAX_CFieldIndex field, uint32_t packetSize,
                                     AAX_EDataInPortType type) = 0;
    // Field: pointer to dataSize bytes the host owns, filled by the effect's ResetFieldData.
    virtual AAX_Result AddPrivateData(AAX_CFieldIndex field, int32_t dataSize, uint32_t options) = 0;
    // Field: AAX_IMIDINode*.
    virtual AAX_Result AddMIDINode(AAX_CFieldIndex field, AAX_EMIDINodeType type, const char* name,
                                   uint32_t channelMask) = 0;
    virtual AAX_Result AddAuxOutputStem(int32_t stemFormat, const char* name) = 0;
    // Owned by this descriptor; its contents are copied by AddProcessProc_Native.
    virtual AAX_IPropertyMap* NewPropertyMap() = 0;
    virtual AAX_Result AddProcessProc_Native(AAX_CProcessProc process, AAX_IPropertyMap* properties,
                                             AAX_CInstanceInitProc instanceInit,
                                             AAX_CBackgroundProc background) = 0;
};
