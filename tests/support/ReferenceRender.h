// Render references: a reproducible stereo test signal, and reading and comparing the recorded
// renders of a signal block (little-endian 32-bit floats, the channels one after the other).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

namespace ReferenceRender {

struct Stereo
{
    std::vector<float> left;
    std::vector<float> right;
};

// Left: a sine sweeping up from 20 Hz to 0.45 of the rate with a quieter tone at a tenth of the rate
// beside it; right: white noise. Both within -0.8 .. 0.8, the same on every machine.
inline Stereo signal(int length, double sampleRate)
{
    Stereo result{std::vector<float>(static_cast<size_t>(length)),
                  std::vector<float>(static_cast<size_t>(length))};
    const double seconds = length / sampleRate;
    const double topHz = 0.45 * sampleRate;
    uint32_t state = 12345u;
    for (int i = 0; i < length; ++i) {
        const double t = i / sampleRate;
        // Exponential sweep: the phase is the integral of 20 Hz x (top / 20)^(t / seconds).
        const double rate = std::log(topHz / 20.0) / seconds;
        const double sweepPhase = 2.0 * M_PI * 20.0 * (std::exp(rate * t) - 1.0) / rate;
        const double tone = std::sin(2.0 * M_PI * 0.1 * sampleRate * t);
        result.left[static_cast<size_t>(i)] = static_cast<float>(0.6 * std::sin(sweepPhase) + 0.2 * tone);
        state = state * 1664525u + 1013904223u;
        result.right[static_cast<size_t>(i)] = static_cast<float>((state >> 8) / 16777216.0 * 1.6 - 0.8);
    }
    return result;
}

// The recorded render at path: both channels of length samples; empty channels when the file is
// missing or short.
inline Stereo read(const std::string& path, int length)
{
    Stereo result;
    std::ifstream file(path, std::ios::binary);
    std::vector<float> values(2 * static_cast<size_t>(length));
    if (!file.read(reinterpret_cast<char*>(values.data()),
                   static_cast<std::streamsize>(values.size() * sizeof(float)))) {
        return result;
    }
    result.left.assign(values.begin(), values.begin() + length);
    result.right.assign(values.begin() + length, values.end());
    return result;
}

// The largest difference between two renders in dB relative to full scale (1.0); +inf when their
// lengths differ or a sample is not finite in one of them only.
inline double largestDifferenceDb(const Stereo& a, const Stereo& b)
{
    if (a.left.size() != b.left.size() || a.right.size() != b.right.size()) {
        return INFINITY;
    }
    double largest = 0.0;
    for (const auto* pair : {&a.left, &a.right}) {
        const std::vector<float>& x = *pair;
        const std::vector<float>& y = pair == &a.left ? b.left : b.right;
        for (size_t i = 0; i < x.size(); ++i) {
            if (std::isfinite(x[i]) != std::isfinite(y[i])) {
                return INFINITY;
            }
            if (std::isfinite(x[i])) {
                largest = std::max(largest, std::fabs(static_cast<double>(x[i]) - y[i]));
            }
        }
    }
    return largest > 0.0 ? 20.0 * std::log10(largest) : -INFINITY;
}

}   // namespace ReferenceRender
