// AudioStereoBus: own and external stereo channels.
#include "AudioStereoBus.h"

#include "DspMemory.h"

namespace Tarsis {

// Holds a left and a right channel that are either allocated here or borrowed from the host, with
// kind deciding which. Both create methods release the previous contents first, so a bus can be
// set up again without leaking.
AudioStereoBus::~AudioStereoBus()
{
    release();
}

void AudioStereoBus::release()
{
    if (kind == kOwnBuffer) {
        DSP::MEMORY::freeBuffer(left);
        DSP::MEMORY::freeBuffer(right);
    }
    left = nullptr;
    right = nullptr;
    length = 0;
    lengthInBytes = 0;
    // Resetting kind and the pointers makes a second release harmless.
    kind = kNoBuffer;
}

void AudioStereoBus::createBusWithOwnBuffer(long n)
{
    release();
    if (n > 0) {
        left = DSP::MEMORY::getEmptyBufferFloat(n);
        right = DSP::MEMORY::getEmptyBufferFloat(n);
    }
    length = static_cast<int32_t>(n);
    // Four bytes per float sample: 512 samples are 2048 bytes.
    lengthInBytes = static_cast<int32_t>(4 * n);
    kind = kOwnBuffer;
}

void AudioStereoBus::createBusWithExternalBuffer(float** channels, long n)
{
    release();
    left = channels ? channels[0] : nullptr;
    right = channels ? channels[1] : nullptr;
    length = static_cast<int32_t>(n);
    lengthInBytes = static_cast<int32_t>(4 * n);
    kind = kExternalBuffer;
}

void AudioStereoBus::advanceBuffer(int n)
{
    if (kind != kExternalBuffer) {
        return;
    }
    // A missing channel must stay null, as an offset would make it look present. The length is not
    // reduced by advancing.
    if (left) {
        left += n;
    }
    if (right) {
        right += n;
    }
}

}   // namespace Tarsis
