// Test helpers for filters: impulse responses, their spectrum at chosen frequencies, white noise.
#pragma once

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <functional>
#include <vector>

namespace DspTest {

// One sample in, one sample out; the filter keeps its own state between calls.
using SampleFilter = std::function<double(double)>;
// A block processed in place.
using BlockFilter = std::function<void(float* samples, int count)>;

inline std::vector<double> impulseResponse(const SampleFilter& filter, int length)
{
    std::vector<double> response(static_cast<size_t>(length));
    for (int i = 0; i < length; ++i) {
        response[static_cast<size_t>(i)] = filter(i == 0 ? 1.0 : 0.0);
    }
    return response;
}

inline std::vector<double> impulseResponse(const BlockFilter& filter, int length)
{
    std::vector<float> buffer(static_cast<size_t>(length), 0.0f);
    buffer[0] = 1.0f;
    filter(buffer.data(), length);
    return std::vector<double>(buffer.begin(), buffer.end());
}

// The DFT of a response at one frequency (any frequency, not only bin centres). A rotating phasor,
// renormalised now and then, keeps this fast and accurate for long responses.
inline std::complex<double> responseAt(const std::vector<double>& response, double hz, double sampleRate)
{
    const double w = 2.0 * M_PI * hz / sampleRate;
    const std::complex<double> step(std::cos(w), -std::sin(w));
    std::complex<double> phasor(1.0, 0.0);
    std::complex<double> sum(0.0, 0.0);
    for (size_t i = 0; i < response.size(); ++i) {
        sum += response[i] * phasor;
        phasor *= step;
        if ((i & 1023) == 1023) {
            phasor /= std::abs(phasor);
        }
    }
    return sum;
}

inline double toDb(double magnitude)
{
    return 20.0 * std::log10(magnitude);
}

inline double magnitudeDbAt(const std::vector<double>& response, double hz, double sampleRate)
{
    return toDb(std::abs(responseAt(response, hz, sampleRate)));
}

// Uniform white noise in [-1, 1), the same for every run with one seed.
inline std::vector<float> whiteNoise(int length, uint32_t seed = 12345u)
{
    std::vector<float> noise(static_cast<size_t>(length));
    uint32_t state = seed;
    for (float& sample : noise) {
        state = state * 1664525u + 1013904223u;
        sample = static_cast<float>(state >> 8) / 8388608.0f - 1.0f;
    }
    return noise;
}

// Runs white noise through a filter: whether every output was finite and how loud it got at the end.
struct NoiseRun
{
    bool isFinite = true;
    double peak = 0.0;
    double lastQuarterRms = 0.0;
    double secondQuarterRms = 0.0;
};

inline NoiseRun runWhiteNoise(const BlockFilter& filter, int length, uint32_t seed = 12345u)
{
    std::vector<float> buffer = whiteNoise(length, seed);
    filter(buffer.data(), length);
    NoiseRun run;
    const size_t quarter = buffer.size() / 4;
    for (size_t i = 0; i < buffer.size(); ++i) {
        const double y = buffer[i];
        if (!std::isfinite(y)) {
            run.isFinite = false;
            return run;
        }
        run.peak = std::max(run.peak, std::fabs(y));
        if (i >= quarter && i < 2 * quarter) {
            run.secondQuarterRms += y * y;
        } else if (i >= 3 * quarter) {
            run.lastQuarterRms += y * y;
        }
    }
    run.secondQuarterRms = std::sqrt(run.secondQuarterRms / static_cast<double>(quarter));
    run.lastQuarterRms = std::sqrt(run.lastQuarterRms / static_cast<double>(buffer.size() - 3 * quarter));
    return run;
}

// Both roots of 1 + a1 z^-1 + a2 z^-2 lie strictly inside the unit circle.
inline bool hasPolesInside(double a1, double a2)
{
    return std::fabs(a2) < 1.0 && std::fabs(a1) < 1.0 + a2;
}

// The sample rates every filter must stay stable at.
inline const std::vector<double>& testSampleRates()
{
    static const std::vector<double> rates = {22050.0, 44100.0, 48000.0, 96000.0, 192000.0};
    return rates;
}

}   // namespace DspTest
