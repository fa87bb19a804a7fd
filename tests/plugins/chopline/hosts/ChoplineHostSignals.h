// Signals and the gate check shared by the Chopline's host tests.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace ChoplineHostTest {

constexpr double kRate = 48000.0;
// The built-in pattern at 120 bpm: "1/32" ticks of 3000 samples at 48 kHz, every second one open.
constexpr double kTickAt120 = 3000.0;

inline std::vector<float> sine(size_t frames, double hz = 220.0, float amplitude = 0.25f)
{
    std::vector<float> s(frames);
    for (size_t i = 0; i < frames; ++i) {
        s[i] = amplitude * float(std::sin(2.0 * M_PI * hz * double(i) / kRate));
    }
    return s;
}

inline float peakBetween(const std::vector<float>& signal, size_t from, size_t to)
{
    float largest = 0.0f;
    for (size_t i = from; i < std::min(to, signal.size()); ++i) {
        largest = std::max(largest, std::fabs(signal[i]));
    }
    return largest;
}

// The built-in pattern on a sine of amplitude 0.25, played from the song start: even ticks sound,
// odd ticks are silent, everything late by the reported latency.
inline void expectBuiltInGate(const std::vector<float>& out, size_t latency, int ticks)
{
    for (int t = 0; t < ticks; ++t) {
        SCOPED_TRACE(t);
        const auto from = size_t(t * kTickAt120) + latency + 100;
        const auto to = size_t((t + 1) * kTickAt120) + latency - 300;
        if (t % 2 == 0) {
            EXPECT_GT(peakBetween(out, from, to), 0.2f);
        } else {
            EXPECT_LT(peakBetween(out, from, to), 1e-6f);
        }
    }
}

}   // namespace ChoplineHostTest
