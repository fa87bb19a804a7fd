// renderCurveToBuffer: the curve laid over buffer indices segment by segment.
#include "CurveRendering.h"

#include "CoreVectorHelpers.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Core::Math {

namespace {

// int(v) for the values a curve can give; far outside the buffer (or NaN) lands on a value
// outside it, so that the segment is skipped rather than overflowing the conversion.
int64_t truncatedIndex(double v)
{
    constexpr double kFar = 1e12;
    if (!(v > -kFar)) {
        return -static_cast<int64_t>(kFar);
    }
    return static_cast<int64_t>(std::min(v, kFar));
}

void writeIfEmpty(float* buffer, int length, int64_t index, double value)
{
    if (index >= 0 && index < length && buffer[index] < 0.0f) {
        buffer[index] = static_cast<float>(value);
    }
}

}   // namespace

void renderCurveToBuffer(CBasicCurve* curve, float* buffer, int length, int steps)
{
    if (!curve || !buffer || length <= 0) {
        return;
    }
    POINT previous = curve->getPointAt(0.0f);
    Core::BufferSet_32f(-1.0f, buffer, length);
    if (steps < 1) {
        return;
    }
    const float stepSize = 1.0f / static_cast<float>(steps);
    for (int s = 1; s <= steps; ++s) {
        const float t = static_cast<float>(s) * stepSize;
        const POINT point = curve->getPointAt(t);
        const int64_t a = truncatedIndex(previous.x * length);
        const int64_t c = truncatedIndex(length * point.x) - a;
        if (c < 2) {
            writeIfEmpty(buffer, length, a, point.y);
        } else {
            // Only the part of the segment that lies inside the buffer is walked.
            const int64_t first = std::max<int64_t>(0, -a);
            const int64_t last = std::min<int64_t>(c, length - a);
            const double rise = point.y - previous.y;
            const auto span = static_cast<double>(c - 1);
            for (int64_t j = first; j < last; ++j) {
                writeIfEmpty(buffer, length, a + j, previous.y + static_cast<double>(j) * rise / span);
            }
        }
        previous = point;
    }
}

}   // namespace Core::Math
