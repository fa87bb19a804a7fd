// MIDI and transport nodes of an algorithm context, and the packets they carry.
#pragma once

#include "AAX.h"

#include <cstdint>

class AAX_ITransport;

struct AAX_CMidiPacket
{
    uint32_t mTimestamp = 0;   // sample offset in the current call
    uint32_t mLength = 0;      // bytes used of mData
    unsigned char mData[4] = {};
    bool mIsImmediate = false;
};

// The packets that reached a node for the current call; owned by the host.
struct AAX_CMidiStream
{
    uint32_t mBufferSize = 0;   // packets at mBuffer
    AAX_CMidiPacket* mBuffer = nullptr;
};

// Owned by the host; valid for the call the context is processed in. Audio thread.
class AAX_IMIDINode
{
public:
    virtual ~AAX_IMIDINode() = default;
    virtual AAX_CMidiStream* GetNodeBuffer() = 0;
    virtual AAX_ITransport* GetTransport() = 0;   // null for nodes other than the transport node
};
