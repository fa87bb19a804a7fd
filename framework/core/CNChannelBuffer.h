// N equal-length float channels that the audio thread and a display share.
#pragma once

#include "CriticalSection.h"

namespace Tarsis {

// The audio thread writes analysis data under the lock; a display reads on the main thread
// and takes the lock only with tryLock(), skipping its update when busy, so the main thread
// never waits for the audio thread. alloc() and free() run only while no display reads the
// buffer (block-size changes, destruction), never on the audio thread. Channels are aligned
// float buffers from the vector library.
class CNChannelBuffer
{
public:
    CNChannelBuffer() = default;
    virtual ~CNChannelBuffer();

    CNChannelBuffer(const CNChannelBuffer&) = delete;
    CNChannelBuffer& operator=(const CNChannelBuffer&) = delete;

    // Frees the old channels, then makes channels zeroed channels of length samples. A channel
    // that cannot be had leaves the buffer empty rather than half made.
    void alloc(unsigned long length, unsigned long channels);
    void free();
    void clear();
    // Zeroes count samples from offset in every channel; the offset is limited to the channel
    // length and the count to what remains after it. Nothing happens while there are no channels.
    void clear(unsigned long offset, unsigned long count);

    // Copy length samples per channel, limited to the channel length and to the smaller of the
    // two channel counts. Null channel pointers on the other side are skipped.
    void copy_from(float** source, unsigned long sourceCount, unsigned long length);
    void copy_to(float** target, unsigned long targetCount, unsigned long length) const;

    bool tryLock() { return mLock.tryEnter(); }
    void lockBuffer() { mLock.enter(); }   // writer side: a short wait on the display's copy
    void unlockBuffer() { mLock.leave(); }

    float** getChannels() const { return mChannels; }
    float* getChannel(unsigned long index) const
    {
        return index < mChannelCount ? mChannels[index] : nullptr;
    }
    unsigned long getChannelCount() const { return mChannelCount; }
    unsigned long getChannelLength() const { return mChannelLength; }

private:
    float** mChannels = nullptr;
    unsigned long mChannelCount = 0;
    unsigned long mChannelLength = 0;
    Core::Threads::CriticalSection mLock;
};

}   // namespace Tarsis
