// Signals and runners shared by the short-time Fourier engine tests.
#pragma once

#include "libFXFFTEffect.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace StftTest {

struct Stereo
{
    std::vector<float> left;
    std::vector<float> right;
};

inline Stereo silence(size_t length)
{
    return Stereo{std::vector<float>(length, 0.0f), std::vector<float>(length, 0.0f)};
}

inline Stereo noise(size_t length, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> sample(-1.0f, 1.0f);
    Stereo signal = silence(length);
    for (size_t i = 0; i < length; ++i) {
        signal.left[i] = sample(random);
        signal.right[i] = sample(random);
    }
    return signal;
}

// A cosine of a whole number of cycles per frame of fftSize samples (it sits on a bin centre).
inline std::vector<float> binSine(size_t length, int bin, int fftSize, float amplitude)
{
    std::vector<float> signal(length);
    for (size_t i = 0; i < length; ++i) {
        signal[i] =
            amplitude * static_cast<float>(std::cos(2.0 * M_PI * bin * static_cast<double>(i) / fftSize));
    }
    return signal;
}

// Runs the whole signal through the engine in blocks of at most block samples.
inline Stereo run(libFX::libFXFFTEffect& engine, const Stereo& input, int block)
{
    Stereo output = silence(input.left.size());
    const int length = static_cast<int>(input.left.size());
    for (int start = 0; start < length; start += block) {
        const int n = std::min(block, length - start);
        float* in[2] = {const_cast<float*>(input.left.data()) + start,
                        const_cast<float*>(input.right.data()) + start};
        float* out[2] = {output.left.data() + start, output.right.data() + start};
        engine.process(in, out, n, 0.0);
    }
    return output;
}

// The window of a type as the engine's table gives it, for checking the output against the sum of
// the overlapping frames.
inline double windowValue(int type, int i, int n)
{
    const double span = n - 1;
    const double phase = 2.0 * M_PI * i / span;
    switch (type) {
    case 0:
        return std::sin(M_PI * i / span);
    case 1:
        return 0.54 - 0.46 * std::cos(phase);
    case 3:
        return 1.0 - std::fabs(2.0 * i / span - 1.0);
    case 4: {
        const double c = std::cos(phase);
        return 0.34 - 0.5 * c + 0.16 * c * c;
    }
    case 5:
        return 0.35875 - 0.48829 * std::cos(phase) + 0.14128 * std::cos(2.0 * phase) -
               0.01168 * std::cos(3.0 * phase);
    case 6:
        return 1.0;
    default:
        return 0.5 - 0.5 * std::cos(phase);
    }
}

// The factor by which the engine scales the input sample that leaves at output time t in steady
// state: the gain times the sum of the squared window over every frame position the sample took.
inline double overlapAddFactor(int type, double gain, int n, int overlap, long t)
{
    const int hop = n / overlap;
    const long input = t - n;
    const int first = static_cast<int>(((input % hop) + hop) % hop);
    double sum = 0.0;
    for (int k = 0; k < overlap; ++k) {
        const double w = windowValue(type, first + k * hop, n);
        sum += w * w;
    }
    return gain * sum;
}

}   // namespace StftTest
