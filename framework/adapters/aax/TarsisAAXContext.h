// The algorithm context of every AAX component: one pointer-sized field per field index.
#pragma once

#include "AAX.h"

#include <cstdint>

class AAX_IMIDINode;

// The host fills each field before it calls a process procedure; the description declares them
// (see DescribeAlgorithmComponent). Read on the audio thread.
struct TARSIS_AAX_PROCESS_CONTEXT
{
    void* mMasterBypassPacket;       // 0: the latest 4-byte master-bypass packet (not read here)
    float* const* mInputs;           // 1: input channels, a connected side chain appended
    float* const* mOutputs;          // 2: output channels
    int32_t* mSideChain;             // 3: index of the side-chain channel (0: none), or 4 private bytes
    int32_t* mBufferLength;          // 4: frames of this call
    AAX_CSampleRate* mSampleRate;    // 5
    void* mMidiNode;                 // 6: AAX_IMIDINode* for MIDI plug-ins, else 4 private bytes
    AAX_IMIDINode* mTransportNode;   // 7
    void* mWrapper;                  // 8: 8 private bytes holding the instance's Tarsis_AAX_Wrapper*
};

enum : AAX_CFieldIndex
{
    kTarsisFieldMasterBypass = AAX_FIELD_INDEX(TARSIS_AAX_PROCESS_CONTEXT, mMasterBypassPacket),
    kTarsisFieldInputs = AAX_FIELD_INDEX(TARSIS_AAX_PROCESS_CONTEXT, mInputs),
    kTarsisFieldOutputs = AAX_FIELD_INDEX(TARSIS_AAX_PROCESS_CONTEXT, mOutputs),
    kTarsisFieldSideChain = AAX_FIELD_INDEX(TARSIS_AAX_PROCESS_CONTEXT, mSideChain),
    kTarsisFieldBufferLength = AAX_FIELD_INDEX(TARSIS_AAX_PROCESS_CONTEXT, mBufferLength),
    kTarsisFieldSampleRate = AAX_FIELD_INDEX(TARSIS_AAX_PROCESS_CONTEXT, mSampleRate),
    kTarsisFieldMidi = AAX_FIELD_INDEX(TARSIS_AAX_PROCESS_CONTEXT, mMidiNode),
    kTarsisFieldTransport = AAX_FIELD_INDEX(TARSIS_AAX_PROCESS_CONTEXT, mTransportNode),
    kTarsisFieldWrapper = AAX_FIELD_INDEX(TARSIS_AAX_PROCESS_CONTEXT, mWrapper),
};

static_assert(kTarsisFieldWrapper == 8, "the description declares nine fields, 0 to 8");
