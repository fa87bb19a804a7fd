// CNChannelBuffer: aligned channels from the vector library.
#include "CNChannelBuffer.h"

#include "ipps.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace Tarsis {

CNChannelBuffer::~CNChannelBuffer()
{
    free();
}

// Takes no lock itself. The old channels go first, so a refused or failed request leaves an empty
// buffer, not the previous contents.
void CNChannelBuffer::alloc(unsigned long length, unsigned long channels)
{
    free();
    // The vector library counts in 32-bit; a zero-length channel is still a valid pointer.
    if (length > static_cast<unsigned long>(INT_MAX)) {
        return;
    }
    // The array has at least one entry even for no channels, so mChannels is non-null after
    // success.
    mChannels = new float*[channels > 0 ? channels : 1]();
    for (unsigned long c = 0; c < channels; ++c) {
        mChannels[c] = ippsMalloc_32f(static_cast<int>(std::max(length, 1ul)));
        if (!mChannels[c]) {
            // free() releases only as many channels as mChannelCount says, and that is still 0
            // here. If channel 2 fails, setting it to 2 releases channels 0 and 1, which would
            // otherwise leak.
            mChannelCount = c;
            free();
            return;
        }
        std::memset(mChannels[c], 0, std::max(length, 1ul) * sizeof(float));
    }
    mChannelCount = channels;
    mChannelLength = length;
}

void CNChannelBuffer::free()
{
    if (!mChannels) {
        return;
    }
    for (unsigned long c = 0; c < mChannelCount; ++c) {
        ippsFree(mChannels[c]);
    }
    delete[] mChannels;
    // Resetting the pointer and both counts makes a second free() do nothing, as when the
    // destructor follows an explicit call.
    mChannels = nullptr;
    mChannelCount = 0;
    mChannelLength = 0;
}

void CNChannelBuffer::clear()
{
    for (unsigned long c = 0; c < mChannelCount; ++c) {
        std::memset(mChannels[c], 0, mChannelLength * sizeof(float));
    }
}

void CNChannelBuffer::clear(unsigned long offset, unsigned long count)
{
    // Limiting the offset first keeps the unsigned subtraction below from wrapping. With 512
    // samples, offset 500 and count 100 clear 12 samples; offset 600 clears none.
    const unsigned long start = std::min(offset, mChannelLength);
    const unsigned long samples = std::min(count, mChannelLength - start);
    for (unsigned long c = 0; c < mChannelCount; ++c) {
        std::memset(mChannels[c] + start, 0, samples * sizeof(float));
    }
}

void CNChannelBuffer::copy_from(float** source, unsigned long sourceCount, unsigned long length)
{
    if (!source) {
        return;
    }
    const unsigned long channels = std::min(mChannelCount, sourceCount);
    const unsigned long samples = std::min(mChannelLength, length);
    for (unsigned long c = 0; c < channels; ++c) {
        if (source[c]) {
            // memmove allows source and channel to overlap. Samples beyond the copied length keep
            // their old values.
            std::memmove(mChannels[c], source[c], samples * sizeof(float));
        }
    }
}

// Like copy_from(), this does not lock; a caller sharing the buffer between threads holds the lock
// around the call.
void CNChannelBuffer::copy_to(float** target, unsigned long targetCount, unsigned long length) const
{
    if (!target) {
        return;
    }
    const unsigned long channels = std::min(mChannelCount, targetCount);
    const unsigned long samples = std::min(mChannelLength, length);
    for (unsigned long c = 0; c < channels; ++c) {
        if (target[c]) {
            std::memmove(target[c], mChannels[c], samples * sizeof(float));
        }
    }
}

}   // namespace Tarsis
