// For host tests of stereo effects: how far apart the two output channels are.
#pragma once

#include "../dsp/FilterResponse.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace TestSignals {

// Feeds different white noise to the two inputs in blocks through
// process(const float* inL, const float* inR, float* outL, float* outR, int frames) and answers the
// largest |outL - outR| from frame settle on (0 for a mono output).
template <typename Process> float widestDifference(Process process, int frames, int settle, int block = 512)
{
    const std::vector<float> left = DspTest::whiteNoise(frames, 1u), right = DspTest::whiteNoise(frames, 2u);
    std::vector<float> outL(static_cast<size_t>(block)), outR(static_cast<size_t>(block));
    float widest = 0.0f;
    for (int at = 0; at < frames; at += block) {
        const int n = std::min(block, frames - at);
        process(left.data() + at, right.data() + at, outL.data(), outR.data(), n);
        for (int i = std::max(0, settle - at); i < n; ++i) {
            widest = std::max(widest, std::fabs(outL[size_t(i)] - outR[size_t(i)]));
        }
    }
    return widest;
}

}   // namespace TestSignals
