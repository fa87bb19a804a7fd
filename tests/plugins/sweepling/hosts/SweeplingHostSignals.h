// Signals and measurements shared by the Sweepling's host tests.
#pragma once

#include <cmath>
#include <random>
#include <vector>

namespace SweeplingHostTest {

inline std::vector<float> impulse(size_t frames)
{
    std::vector<float> s(frames, 0.0f);
    s[0] = 1.0f;
    return s;
}

// The fixed default seed makes repeated calls return identical samples, so separate renders can be
// compared.
inline std::vector<float> noise(size_t frames, unsigned seed = 5)
{
    std::mt19937 generator(seed);
    std::uniform_real_distribution<float> distribution(-0.25f, 0.25f);
    std::vector<float> s(frames);
    for (float& v : s) {
        v = distribution(generator);
    }
    return s;
}

// Phase starts at zero: 8000 Hz at 48000 takes six samples per period, so the largest sample is
// 0.25 x sin 60°, about 0.217.
inline std::vector<float> sine(size_t frames, double hz, double rate, float amplitude = 0.25f)
{
    std::vector<float> s(frames);
    for (size_t i = 0; i < frames; ++i) {
        s[i] = amplitude * float(std::sin(2.0 * M_PI * hz * double(i) / rate));
    }
    return s;
}

inline size_t peakIndex(const std::vector<float>& signal)
{
    size_t best = 0;
    for (size_t i = 0; i < signal.size(); ++i) {
        // Strictly greater keeps the earliest of equal peaks; an empty or silent signal answers 0.
        if (std::fabs(signal[i]) > std::fabs(signal[best])) {
            best = i;
        }
    }
    return best;
}

// Answers 0 when from lies at or past the end, so callers need a longer signal.
inline float absMaxFrom(const std::vector<float>& signal, size_t from)
{
    float largest = 0.0f;
    for (size_t i = from; i < signal.size(); ++i) {
        largest = std::max(largest, std::fabs(signal[i]));
    }
    return largest;
}

}   // namespace SweeplingHostTest
