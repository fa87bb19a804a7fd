// Shared by the Semivo tests and host tests: stereo signals, impulses and where they come out.
#pragma once

#include "../../support/TestTones.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace SemivoTest {

using TestTones::Stereo;

// The same signal on both channels.
inline Stereo stereoOf(const std::vector<float>& mono)
{
    Stereo stereo;
    stereo.left = stereo.right = mono;
    return stereo;
}

inline std::vector<float> impulse(size_t frames, float height = 1.0f)
{
    std::vector<float> samples(frames, 0.0f);
    samples[0] = height;
    return samples;
}

// Index of the largest magnitude.
inline size_t peakIndex(const std::vector<float>& samples)
{
    size_t peak = 0;
    for (size_t i = 1; i < samples.size(); ++i) {
        if (std::fabs(samples[i]) > std::fabs(samples[peak])) {
            peak = i;
        }
    }
    return peak;
}

inline float absMax(const std::vector<float>& samples, size_t from = 0)
{
    float peak = 0.0f;
    for (size_t i = from; i < samples.size(); ++i) {
        peak = std::max(peak, std::fabs(samples[i]));
    }
    return peak;
}

}   // namespace SemivoTest
