// Signals shared by the Grizzle tests (the host tests too): noise, a sine and a peak.
#pragma once

#include "../../support/TestTones.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace GrizzleTest {

using TestTones::Stereo;

// Uniform noise within +-amplitude, a different sequence on each channel.
inline Stereo noise(size_t frames, float amplitude, uint32_t seed)
{
    Stereo s(frames);
    for (size_t i = 0; i < frames; ++i) {
        seed = seed * 1664525u + 1013904223u;
        s.left[i] = amplitude * (float(seed >> 8) / 8388608.0f - 1.0f);
        seed = seed * 1664525u + 1013904223u;
        s.right[i] = amplitude * (float(seed >> 8) / 8388608.0f - 1.0f);
    }
    return s;
}

// A sine of amplitude at hz on both channels.
inline Stereo sine(double hz, double amplitude, double rate, size_t frames)
{
    Stereo s(frames);
    TestTones::addTone(s, hz, amplitude, rate);
    return s;
}

// The largest magnitude in samples[from, end).
inline float peak(const std::vector<float>& samples, size_t from)
{
    float largest = 0.0f;
    for (size_t i = from; i < samples.size(); ++i) {
        largest = std::max(largest, std::fabs(samples[i]));
    }
    return largest;
}

}   // namespace GrizzleTest
