// Element buffer lists.
#include "AUBufferList.h"

#include <algorithm>
#include <cstring>

// Keeps a variable-length AudioBufferList in a byte vector, and one block of float samples for its
// entries to point into. Allocate sizes the samples, PrepareBuffer aims each stream's entry at its
// own stretch of them, and SetBufferList overwrites the entries with the caller's pointers. These
// all go through shapeList, which can move the bytes when it grows them, so a list reference
// should be fetched again after such a call.
void AUBufferList::shapeList(UInt32 bufferCount)
{
    const size_t bytes = audioBufferListSize(std::max<UInt32>(bufferCount, 1));
    if (mListBytes.size() < bytes) {
        mListBytes.resize(bytes);
    }
    list()->mNumberBuffers = bufferCount;
}

void AUBufferList::Allocate(const CAStreamBasicDescription& format, UInt32 frames)
{
    shapeList(format.NumberChannelStreams());
    mMemory.assign(size_t(frames) * std::max<UInt32>(format.NumberChannels(), 1), 0.0f);
    mAllocatedFrames = frames;
}

void AUBufferList::Deallocate()
{
    mMemory.clear();
    mMemory.shrink_to_fit();
    mAllocatedFrames = 0;
}

AudioBufferList& AUBufferList::PrepareBuffer(const CAStreamBasicDescription& format, UInt32 frames)
{
    if (frames > mAllocatedFrames) {
        Allocate(format, frames);
    }
    const UInt32 streams = format.NumberChannelStreams();
    const UInt32 perStream = format.NumberInterleavedChannels();
    shapeList(streams);
    AudioBufferList* buffers = list();
    for (UInt32 i = 0; i < streams; ++i) {
        AudioBuffer& buffer = buffers->mBuffers[i];
        buffer.mNumberChannels = perStream;
        buffer.mDataByteSize = frames * perStream * UInt32(sizeof(float));
        // Streams lie mAllocatedFrames apart, not frames apart: with 512 allocated and 128
        // requested, mono stream 1 still starts at sample 512.
        buffer.mData = mMemory.data() + size_t(i) * mAllocatedFrames * perStream;
    }
    return *buffers;
}

AudioBufferList& AUBufferList::PrepareNullBuffer(const CAStreamBasicDescription& format, UInt32 frames)
{
    AudioBufferList& buffers = PrepareBuffer(format, frames);
    for (UInt32 i = 0; i < buffers.mNumberBuffers; ++i) {
        // The samples stay allocated; the next PrepareBuffer sets the pointers again.
        buffers.mBuffers[i].mData = nullptr;
    }
    return buffers;
}

AudioBufferList& AUBufferList::SetBufferList(const AudioBufferList& external)
{
    shapeList(external.mNumberBuffers);
    std::memcpy(list()->mBuffers, external.mBuffers, sizeof(AudioBuffer) * external.mNumberBuffers);
    return *list();
}
