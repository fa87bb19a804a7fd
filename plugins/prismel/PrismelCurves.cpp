// Curve resampling: block stretching, the sweep and the editors' drawing resampler.
#include "PrismelCurves.h"

#include <algorithm>
#include <cmath>

namespace Prismel {

void scaleBufferIpps32fc(const Ipp32fc* src, int srcCount, Ipp32fc* dst, int dstCount)
{
    if (srcCount < 1 || dstCount < 1) {
        return;
    }
    for (int i = 0; i <= dstCount; ++i) {
        const double p = static_cast<double>(i) * srcCount / dstCount;
        const int k = static_cast<int>(std::floor(p));
        const float t = static_cast<float>(p - k);
        dst[i].re = src[k].re + (src[k + 1].re - src[k].re) * t;
        dst[i].im = src[k].im + (src[k + 1].im - src[k].im) * t;
    }
}

void sweep_process(float factor, const float* src, float* dst, int count, CSweepAccumulators& work)
{
    count = std::min(count, CSweepAccumulators::kMaxSweepCount);
    if (count < 1) {
        return;
    }
    std::copy(src, src + count, dst);
    if (!(factor > 0.0f) || factor == 1.0f) {
        return;
    }
    // The positions first, in one pass the compiler can vectorise; then the reads or the sums.
    int* indices = work.indices;
    float* fractions = work.fractions;
    if (factor < 1.0f) {
        // Stretch: the curve's features move up in frequency.
        for (int j = 0; j < count; ++j) {
            const float p = static_cast<float>(j) * factor;
            indices[j] = static_cast<int>(p);
            fractions[j] = p - static_cast<float>(indices[j]);
        }
        // The last position has no neighbour above it: its share is dropped.
        const int last = count - 1;
        for (int j = 0; j < count; ++j) {
            const int i = indices[j];
            const float t = fractions[j];
            const float next = i < last ? src[i + 1] : 0.0f;
            dst[j] = (1.0f - t) * src[i] + t * next;
        }
        return;
    }
    // Shrink: each source value is shared between the two destination bins it falls between.
    for (int i = 0; i < count; ++i) {
        const float p = static_cast<float>(i) / factor;
        indices[i] = static_cast<int>(p);
        fractions[i] = p - static_cast<float>(indices[i]);
    }
    double* weights = work.weights;
    double* sums = work.sums;
    std::fill(weights, weights + count, 0.0);
    std::fill(sums, sums + count, 0.0);
    // The destination bin never moves by more than one per source value, so its sums and the
    // next bin's are kept in registers; each still takes its shares in source order.
    int current = 0;
    double currentWeight = 0.0, currentSum = 0.0, nextWeight = 0.0, nextSum = 0.0;
    for (int i = 0; i < count; ++i) {
        const int m = indices[i];
        const float t = fractions[i];
        if (m != current) {
            weights[current] = currentWeight;
            sums[current] = currentSum;
            currentWeight = nextWeight;
            currentSum = nextSum;
            nextWeight = 0.0;
            nextSum = 0.0;
            current = m;
        }
        currentWeight += 1.0f - t;
        currentSum += static_cast<double>(src[i]) * (1.0f - t);
        if (m < count - 1) {
            nextSum += static_cast<double>(src[i]) * t;
            nextWeight += t;
        }
    }
    weights[current] = currentWeight;
    sums[current] = currentSum;
    if (current + 1 < count) {
        weights[current + 1] = nextWeight;
        sums[current + 1] = nextSum;
    }
    // Each bin the source reached takes its weighted mean; beyond the shrunk curve (and wherever
    // less than one whole value landed) the source's top value reaches to the last bin.
    const float top = src[count - 1];
    const int reached = std::min(current + 2, count);
    for (int j = 0; j < reached; ++j) {
        const float w = static_cast<float>(weights[j]);
        const float mean = static_cast<float>(sums[j] / w);
        dst[j] = w >= 1.0f ? mean : top;
    }
    std::fill(dst + reached, dst + count, top);
    if (static_cast<float>(weights[0]) < 1.0f) {
        dst[0] = src[0];
    }
}

void scale_buffer(const float* src, float* dst, float factor, int count)
{
    if (count < 1) {
        return;
    }
    if (factor <= 1.0f) {
        for (int i = 0; i < count; ++i) {
            const float p = static_cast<float>(i) * factor;
            const int m = static_cast<int>(p);
            const float t = p - static_cast<float>(m);
            float value = (1.0f - t) * src[m];
            if (m + 1 < count) {
                value += t * src[m + 1];
            }
            dst[i] = value;
        }
        return;
    }
    const auto at = [src, count](float position) {
        return src[std::clamp(static_cast<int>(position), 0, count - 1)];
    };
    for (int i = 0; i < count; ++i) {
        const float p = static_cast<float>(i) * factor;
        const float t = p - std::trunc(p);
        const float y0 = at(p - 3.0f);
        const float y1 = at(p - 2.0f);
        const float y2 = at(p - 1.0f);
        const float y3 = at(p);
        const float a = y3 - y0 + y1 - y2;
        dst[i] = a * t * t * t + (y0 - y1 - a) * t * t + (y2 - y0) * t + y1;
    }
}

}   // namespace Prismel
