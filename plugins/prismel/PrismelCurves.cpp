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
    if (factor < 1.0f) {
        // Stretch: the curve's features move up in frequency.
        for (int j = 0; j < count; ++j) {
            const float p = static_cast<float>(j) * factor;
            const int i = static_cast<int>(p);
            const float t = p - static_cast<float>(i);
            float value = (1.0f - t) * src[i];
            if (i + 1 < count) {
                value += t * src[i + 1];
            }
            dst[j] = value;
        }
        return;
    }
    // Shrink: each source value is shared between the two destination bins it falls between.
    double* weights = work.weights;
    double* sums = work.sums;
    std::fill(weights, weights + count, 0.0);
    std::fill(sums, sums + count, 0.0);
    for (int i = 0; i < count; ++i) {
        const float p = static_cast<float>(i) / factor;
        const int m = static_cast<int>(p);
        const float t = p - static_cast<float>(m);
        weights[m] += 1.0f - t;
        sums[m] += static_cast<double>(src[i]) * (1.0f - t);
        if (m < count - 1) {
            sums[m + 1] += static_cast<double>(src[i]) * t;
            weights[m + 1] += t;
        }
    }
    for (int j = 0; j < count; ++j) {
        const float w = static_cast<float>(weights[j]);
        if (w > 1.0f) {
            dst[j] = static_cast<float>(sums[j] / w);
        } else if (w == 1.0f) {
            dst[j] = static_cast<float>(sums[j]);
        } else {
            // Beyond the shrunk curve the source's top value reaches to the last bin.
            dst[j] = j > 0 ? src[count - 1] : src[0];
        }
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
