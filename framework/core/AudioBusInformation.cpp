// AudioBusInformation over a host's flat channel-pointer arrays.
#include "AudioBusInformation.h"

#include <algorithm>

namespace Tarsis {

namespace {

// Splits a host's flat pointer arrays into stereo buses for one processing call and moves them
// forward between sub-blocks. The constructor limits the counts to the fixed arrays, and the
// advance methods loop over those limited counts.
int clampCount(int count)
{
    return std::clamp(count, 0, AudioBusInformation::kMaxBuses);
}

}   // namespace

AudioBusInformation::AudioBusInformation(float** inputPointers, int inputBusCount, float** outputPointers,
                                         int outputBusCount, int frameCount)
    : inputCount(clampCount(inputBusCount)), outputCount(clampCount(outputBusCount)), frames(frameCount)
{
    for (int i = 0; i < inputCount && inputPointers; ++i) {
        // Bus 3 takes pointers 6 and 7. With a null array the count stays but the buses remain
        // kNoBuffer, which advanceBuffer skips.
        inputs[i].createBusWithExternalBuffer(inputPointers + 2 * i, frameCount);
    }
    for (int i = 0; i < outputCount && outputPointers; ++i) {
        outputs[i].createBusWithExternalBuffer(outputPointers + 2 * i, frameCount);
    }
}

void AudioBusInformation::advanceInput(int n)
{
    for (int i = 0; i < inputCount; ++i) {
        inputs[i].advanceBuffer(n);
    }
}

void AudioBusInformation::advanceOutput(int n)
{
    for (int i = 0; i < outputCount; ++i) {
        outputs[i].advanceBuffer(n);
    }
}

}   // namespace Tarsis
