// The buffer list of one input or output element: its own memory, or the host's buffers.
#pragma once

#include "CAStreamBasicDescription.h"

#include <vector>

// Own memory is allocated by Allocate (main thread, when the format or the maximum frame count
// changes). PrepareBuffer hands out the list for a render of n frames; a render longer than
// the allocation (a host that renders more than it announced) grows the memory there.
// SetBufferList makes the list point at the host's buffers for the current render instead.
class AUBufferList
{
public:
    AUBufferList() = default;
    AUBufferList(const AUBufferList&) = delete;
    AUBufferList& operator=(const AUBufferList&) = delete;

    void Allocate(const CAStreamBasicDescription& format, UInt32 frames);
    void Deallocate();
    // Points every buffer into own memory for frames; sizes set.
    AudioBufferList& PrepareBuffer(const CAStreamBasicDescription& format, UInt32 frames);
    // Buffers with null data and sizes set, for a source that hands out its own pointers.
    AudioBufferList& PrepareNullBuffer(const CAStreamBasicDescription& format, UInt32 frames);
    // Uses the host's buffers as they are (not copied).
    AudioBufferList& SetBufferList(const AudioBufferList& external);
    AudioBufferList& GetBufferList() { return *list(); }
    UInt32 GetAllocatedFrames() const { return mAllocatedFrames; }

private:
    AudioBufferList* list() { return reinterpret_cast<AudioBufferList*>(mListBytes.data()); }
    void shapeList(UInt32 bufferCount);

    std::vector<float> mMemory;
    std::vector<unsigned char> mListBytes = std::vector<unsigned char>(audioBufferListSize(1));
    UInt32 mAllocatedFrames = 0;
};
