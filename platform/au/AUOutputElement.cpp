// Output buffers.
#include "AUOutputElement.h"

// Chooses where a render writes: into the host's buffers from SetBufferList until
// ClearExternalBuffers, otherwise into own memory. Host buffers only get new byte sizes, such as
// 2048 for 512 mono float frames.
AudioBufferList& AUOutputElement::PrepareBuffer(UInt32 frames)
{
    if (mUsesExternal) {
        AudioBufferList& list = mBuffers.GetBufferList();
        const UInt32 perStream = mStreamFormat.NumberInterleavedChannels();
        for (UInt32 i = 0; i < list.mNumberBuffers; ++i) {
            list.mBuffers[i].mDataByteSize = frames * perStream * UInt32(sizeof(float));
        }
        return list;
    }
    return mBuffers.PrepareBuffer(mStreamFormat, frames);
}

void AUOutputElement::SetBufferList(const AudioBufferList& external)
{
    mBuffers.SetBufferList(external);
    mUsesExternal = true;
}
