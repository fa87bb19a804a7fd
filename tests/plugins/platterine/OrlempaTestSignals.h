// Shared by the Platterine tests: stereo signals, block renders and levels at chosen frequencies.
#pragma once

#include "../../dsp/FilterResponse.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace PlatterineTest {

struct Stereo
{
    std::vector<float> left, right;

    explicit Stereo(size_t frames = 0) : left(frames, 0.0f), right(frames, 0.0f) {}
    static Stereo of(const std::vector<float>& mono)
    {
        Stereo stereo(mono.size());
        stereo.left = stereo.right = mono;
        return stereo;
    }
    size_t frames() const { return left.size(); }
};

inline std::vector<float> sine(size_t frames, double hz, double rate, float amplitude)
{
    std::vector<float> samples(frames);
    for (size_t i = 0; i < frames; ++i) {
        samples[i] = amplitude * float(std::sin(2.0 * M_PI * hz * double(i) / rate));
    }
    return samples;
}

inline double rms(const std::vector<float>& samples, size_t from = 0, size_t to = 0)
{
    to = to == 0 ? samples.size() : std::min(to, samples.size());
    double sum = 0.0;
    for (size_t i = from; i < to; ++i) {
        sum += double(samples[i]) * samples[i];
    }
    return to > from ? std::sqrt(sum / double(to - from)) : 0.0;
}

inline double rmsDb(const std::vector<float>& samples, size_t from = 0, size_t to = 0)
{
    return 20.0 * std::log10(std::max(rms(samples, from, to), 1e-30));
}

inline float absMax(const std::vector<float>& samples, size_t from = 0, size_t to = 0)
{
    to = to == 0 ? samples.size() : std::min(to, samples.size());
    float peak = 0.0f;
    for (size_t i = from; i < to; ++i) {
        peak = std::max(peak, std::fabs(samples[i]));
    }
    return peak;
}

// Runs a stereo signal through anything with process(float** in, float** out, int frames, double) in
// blocks of the given size, in place.
template <typename Processor> Stereo render(Processor& processor, Stereo signal, int block)
{
    for (size_t at = 0; at < signal.frames(); at += size_t(block)) {
        const int n = int(std::min<size_t>(size_t(block), signal.frames() - at));
        float* channels[2] = {signal.left.data() + at, signal.right.data() + at};
        processor.process(channels, channels, n, 0.0);
    }
    return signal;
}

// The level of one frequency in a stretch of a signal, relative to a full-scale sine (0 dB), read
// with a Hann window so that neighbouring tones and noise leak little.
inline double toneLevelDb(const std::vector<float>& samples, size_t from, size_t count, double hz,
                          double rate)
{
    std::vector<double> windowed(count);
    double windowSum = 0.0;
    for (size_t i = 0; i < count; ++i) {
        const double w = 0.5 - 0.5 * std::cos(2.0 * M_PI * double(i) / double(count));
        windowed[i] = samples[from + i] * w;
        windowSum += w;
    }
    return DspTest::toDb(2.0 * std::abs(DspTest::responseAt(windowed, hz, rate)) / windowSum);
}

}   // namespace PlatterineTest
