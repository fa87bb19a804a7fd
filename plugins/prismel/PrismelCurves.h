// Resampling of gain curves: stretching a curve block to another bin count, the frequency sweep
// of a filter curve and the editors' resampling for drawing.
#pragma once

#include "ipptypes.h"

namespace Prismel {

// Entries of a curve: bins 0 .. 2048 of the largest FFT size, and one more that the linear
// resampling may read.
inline constexpr int kMaxCurveBins = 4098;

// Work space of sweep_process for up to kMaxSweepCount values: the shrink's weights and sums, and
// each value's position split into index and fraction.
struct CSweepAccumulators
{
    static constexpr int kMaxSweepCount = 16386;
    double weights[kMaxSweepCount];
    double sums[kMaxSweepCount];
    int indices[kMaxSweepCount];
    float fractions[kMaxSweepCount];
};

// dst[i] for i = 0 .. dstCount (dstCount + 1 values) = src linearly interpolated at
// i x srcCount / dstCount, real and imaginary parts alike. Reads src up to srcCount + 1.
void scaleBufferIpps32fc(const Ipp32fc* src, int srcCount, Ipp32fc* dst, int dstCount);

// Moves a curve's features in frequency. factor < 1 moves them up by 1 / factor (dst[j] = src
// interpolated at j x factor); factor > 1 moves them down by factor, each destination bin the
// weighted mean of the source values that land on it, and bins the shrunk curve no longer reaches
// take the source's top value. factor <= 0 or 1 copies. count is at most kMaxSweepCount.
void sweep_process(float factor, const float* src, float* dst, int count, CSweepAccumulators& work);

// Resamples a curve for drawing: dst[i] = src at i x factor, linear for factor <= 1; a cubic
// through four neighbours for factor > 1 (which sits two source bins lower than the linear form).
void scale_buffer(const float* src, float* dst, float factor, int count);

}   // namespace Prismel
