// The host's transport as a plug-in reads it.
#pragma once

#include "AAX.h"

#include <cstdint>

// Owned by the host. Each query answers AAX_SUCCESS with its value, or an error when the host
// has no value to give (the output is then left untouched). Any thread.
class AAX_ITransport
{
public:
    virtual ~AAX_ITransport() = default;
    virtual AAX_Result GetCurrentTempo(double* beatsPerMinute) const = 0;
    virtual AAX_Result GetCurrentMeter(int32_t* numerator, int32_t* denominator) const = 0;
    virtual AAX_Result IsTransportPlaying(bool* isPlaying) const = 0;
    virtual AAX_Result GetCurrentNativeSampleLocation(int64_t* sampleLocation) const = 0;
};
