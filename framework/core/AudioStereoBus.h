// One stereo pair of channels handed from a host adapter to the instance.
#pragma once

#include <cstdint>

namespace Tarsis {

// kind: kNoBuffer, kExternalBuffer (the host's memory, never freed here) or kOwnBuffer (two
// zeroed channels from the DSP memory pool, freed here). Own buffers are scratch space that
// every sub-block reuses from its start, so only external buses move in advanceBuffer().
// Own buffers are made off the audio thread; wrapping and advancing never allocate.
class AudioStereoBus
{
public:
    enum Kind : int32_t
    {
        kNoBuffer = -1,
        kExternalBuffer = 0,
        kOwnBuffer = 1
    };

    AudioStereoBus() = default;
    ~AudioStereoBus();

    AudioStereoBus(const AudioStereoBus&) = delete;
    AudioStereoBus& operator=(const AudioStereoBus&) = delete;

    // Two zeroed channels of n samples each (none when n <= 0); a failed allocation leaves
    // null channels of kind kOwnBuffer.
    void createBusWithOwnBuffer(long n);
    // Wraps channels[0] (left) and channels[1] (right) of n samples.
    void createBusWithExternalBuffer(float** channels, long n);
    void advanceBuffer(int n);

    float* left = nullptr;
    float* right = nullptr;
    int32_t length = 0;
    int32_t lengthInBytes = 0;
    int32_t kind = kNoBuffer;

private:
    void release();
};

}   // namespace Tarsis
