// What the Quietor host tests play: a quiet tone on the main input below the gate's threshold, and a
// key on the side chain that stays silent for the first half and is loud in the second.
#pragma once

#include "../../../support/TestTones.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace QuietorHostTest {

constexpr float kMainAmplitude = 0.05f;
constexpr float kThreshold = 0.1f;   // the Threshold row spans 0 .. 1 nearly linearly

inline std::vector<float> mainSignal(double rate, size_t frames)
{
    return TestTones::tone(500.0, kMainAmplitude, rate, frames);
}

inline std::vector<float> keySignal(double rate, size_t frames)
{
    std::vector<float> key = TestTones::tone(1000.0, 0.5, rate, frames);
    std::fill(key.begin(), key.begin() + long(frames / 2), 0.0f);
    return key;
}

// The largest magnitude of samples[from, to).
inline float peak(const std::vector<float>& samples, size_t from, size_t to)
{
    float largest = 0.0f;
    for (size_t i = from; i < to && i < samples.size(); ++i) {
        largest = std::max(largest, std::fabs(samples[i]));
    }
    return largest;
}

// The output of a run is shut in the second quarter (threshold settled, key silent) and, keyed,
// open in the last quarter.
inline void expectKeyed(const std::vector<float>& out, bool keyed)
{
    const size_t quarter = out.size() / 4;
    EXPECT_LT(peak(out, quarter, 2 * quarter), 1e-6f);
    EXPECT_NEAR(peak(out, 3 * quarter, out.size()), keyed ? kMainAmplitude : 0.0f, 2e-3f);
}

}   // namespace QuietorHostTest
