// Shared behaviour of the per-sample oscillators.
#include "GeneratorBase.h"

#include <algorithm>

namespace DSP {
namespace Generators {

// Keeps the rate and frequency of an oscillator, passing each change on to the virtual
// recalculate, and fills buffers with one virtual sample call per element.
void GeneratorBase::setSampleRate(double rate)
{
    mSampleRate = rate;
    recalculate();
}

void GeneratorBase::setFrequency(double hz)
{
    mFrequencyHz = hz;
    recalculate();
}

void GeneratorBase::processBuffer(double* out, long n)
{
    for (long i = 0; i < n; ++i) {
        out[i] = getSample_double();
    }
}

void GeneratorBase::processBuffer(float* out, long n)
{
    for (long i = 0; i < n; ++i) {
        out[i] = getSample_float();
    }
}

double GeneratorBase::limitFrequency(double hz) const
{
    return std::min(hz, mSampleRate / 2.0 - 10.0);
}

float GeneratorBase::drawRandomValue(uint32_t& state, int32_t multiplier)
{
    // The modulo leaves 0 to 31999, so a state of 0 gives -16000 / 16000 = -1.
    const float value = static_cast<float>(static_cast<int>((state >> 16) % 32000u) - 16000) / 16000.0f;
    // Unsigned arithmetic lets the product wrap modulo 2^32; signed overflow would be undefined.
    state = state * static_cast<uint32_t>(multiplier) + 1u;
    return value;
}

}   // namespace Generators
}   // namespace DSP
