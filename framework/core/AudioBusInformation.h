// The buses, frame count and transport of one processing call.
#pragma once

#include "AudioStereoBus.h"
#include "CHostTimeInfo.h"

#include <cstdint>

namespace Tarsis {

// Built by the adapter on its stack over the host's channel pointers for one host call and
// advanced between sub-blocks; audio thread only. Never allocates.
class AudioBusInformation
{
public:
    static constexpr int kMaxBuses = 24;

    AudioBusInformation() = default;
    // Pointers come two per bus (left, right, left, right, ...); counts above kMaxBuses are
    // taken as kMaxBuses, negative ones as 0. The host time starts cleared for the adapter.
    AudioBusInformation(float** inputs, int inputCount, float** outputs, int outputCount, int frames);

    AudioBusInformation(const AudioBusInformation&) = delete;
    AudioBusInformation& operator=(const AudioBusInformation&) = delete;

    void advanceInput(int n);
    void advanceOutput(int n);

    AudioStereoBus inputs[kMaxBuses];
    AudioStereoBus outputs[kMaxBuses];
    int32_t inputCount = 0;
    int32_t outputCount = 0;
    int32_t frames = 0;
    CHostTimeInfo hostTime;
};

}   // namespace Tarsis
