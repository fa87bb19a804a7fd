// Test helpers of the Hallora: impulses, noise, reverberation time and per-sample/block runs.
#pragma once

#include "../../dsp/FilterResponse.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace HalloraTest {

inline std::vector<float> impulse(int length, int at = 0, float height = 1.0f)
{
    std::vector<float> samples(static_cast<size_t>(length), 0.0f);
    samples[static_cast<size_t>(at)] = height;
    return samples;
}

inline std::vector<float> sine(int length, double hz, double rate, float amplitude = 0.25f)
{
    std::vector<float> samples(static_cast<size_t>(length));
    for (int i = 0; i < length; ++i) {
        samples[size_t(i)] = amplitude * static_cast<float>(std::sin(2.0 * M_PI * hz * i / rate));
    }
    return samples;
}

// Index of the first sample whose magnitude exceeds threshold, -1 when none does.
inline int firstAbove(const std::vector<float>& samples, float threshold, size_t from = 0)
{
    for (size_t i = from; i < samples.size(); ++i) {
        if (std::fabs(samples[i]) > threshold) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

inline float peakOf(const std::vector<float>& samples, size_t begin = 0, size_t end = SIZE_MAX)
{
    float peak = 0.0f;
    for (size_t i = begin; i < std::min(end, samples.size()); ++i) {
        peak = std::max(peak, std::fabs(samples[i]));
    }
    return peak;
}

inline double rms(const std::vector<float>& samples, size_t begin, size_t end)
{
    double sum = 0.0;
    for (size_t i = begin; i < end; ++i) {
        sum += static_cast<double>(samples[i]) * samples[i];
    }
    return std::sqrt(sum / static_cast<double>(end - begin));
}

inline bool allFinite(const std::vector<float>& samples)
{
    return std::all_of(samples.begin(), samples.end(), [](float x) { return std::isfinite(x); });
}

// Reverberation time in seconds of an impulse response by Schroeder's backward integration: the
// energy decay curve's fall from -5 to -25 dB, extended to 60 dB. 0 when the curve never gets there.
inline double rt60Seconds(const std::vector<float>& response, double sampleRate)
{
    std::vector<double> energy(response.size() + 1, 0.0);
    for (size_t i = response.size(); i-- > 0;) {
        energy[i] = energy[i + 1] + static_cast<double>(response[i]) * response[i];
    }
    if (energy[0] <= 0.0) {
        return 0.0;
    }
    const auto dbAt = [&](size_t i) { return 10.0 * std::log10(energy[i] / energy[0] + 1e-300); };
    size_t start = 0;
    while (start < response.size() && dbAt(start) > -5.0) {
        ++start;
    }
    size_t end = start;
    while (end < response.size() && dbAt(end) > -25.0) {
        ++end;
    }
    if (end >= response.size()) {
        return 0.0;
    }
    // Least-squares slope of the curve in dB per sample between the two points.
    double sumX = 0.0, sumY = 0.0, sumXX = 0.0, sumXY = 0.0;
    const double count = static_cast<double>(end - start);
    for (size_t i = start; i < end; ++i) {
        const double x = static_cast<double>(i);
        const double y = dbAt(i);
        sumX += x;
        sumY += y;
        sumXX += x * x;
        sumXY += x * y;
    }
    const double slope = (count * sumXY - sumX * sumY) / (count * sumXX - sumX * sumX);
    return slope < 0.0 ? -60.0 / slope / sampleRate : 0.0;
}

// The same input through a block stage sample by sample (a length of 1) or in blocks of the given
// lengths in turn. When given, change runs between blocks right before sample changeAt.
template <typename PerSample, typename PerBlock>
std::vector<float> runInBlocks(const std::vector<float>& input, const std::vector<int>& blockLengths,
                               PerSample&& perSample, PerBlock&& perBlock, size_t changeAt = SIZE_MAX,
                               const std::function<void()>& change = {})
{
    std::vector<float> output = input;
    size_t at = 0;
    for (size_t b = 0; at < output.size(); ++b) {
        if (at == changeAt && change) {
            change();
        }
        const int length = blockLengths.empty() ? 1 : blockLengths[b % blockLengths.size()];
        size_t n = std::min<size_t>(static_cast<size_t>(length), output.size() - at);
        if (at < changeAt) {
            n = std::min(n, changeAt - at);
        }
        if (length == 1) {
            perSample(output[at]);
        } else {
            perBlock(output.data() + at, static_cast<int>(n));
        }
        at += n;
    }
    return output;
}

// The largest second difference of samples in [begin, end): how sharply the signal bends, which a
// smooth tone keeps small and a click makes large.
inline float largestBend(const std::vector<float>& samples, size_t begin, size_t end)
{
    float bend = 0.0f;
    for (size_t i = std::max<size_t>(begin, 2); i < std::min(end, samples.size()); ++i) {
        bend = std::max(bend, std::fabs(samples[i] - 2.0f * samples[i - 1] + samples[i - 2]));
    }
    return bend;
}

// The largest difference between two signals of one length.
inline float largestDifference(const std::vector<float>& a, const std::vector<float>& b)
{
    float difference = 0.0f;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        difference = std::max(difference, std::fabs(a[i] - b[i]));
    }
    return difference;
}

}   // namespace HalloraTest
