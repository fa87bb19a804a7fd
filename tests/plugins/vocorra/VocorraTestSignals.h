// Shared by the Vocorra tests: noise, the transfer function measured on it and its peaks, checks
// of played samples.
#pragma once

#include "../../support/TestTones.h"
#include "CoreFFTSetup.h"
#include "ippcore.h"
#include "ipps.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <vector>

namespace VocorraTest {

using TestTones::Stereo;
using TestTones::tone;

// The same signal on both channels.
inline Stereo stereoOf(const std::vector<float>& mono)
{
    Stereo stereo;
    stereo.left = stereo.right = mono;
    return stereo;
}

inline bool allFinite(const std::vector<float>& samples)
{
    return std::all_of(samples.begin(), samples.end(), [](float x) { return std::isfinite(x); });
}

inline float absMax(const std::vector<float>& samples, size_t from = 0, size_t to = SIZE_MAX)
{
    float peak = 0.0f;
    for (size_t i = from; i < std::min(to, samples.size()); ++i) {
        peak = std::max(peak, std::fabs(samples[i]));
    }
    return peak;
}

// The magnitude of the transfer function from input to output, estimated from the cross spectrum
// over half-overlapping Hann frames of 2^order samples: |sum Y conj(X)| / sum |X|^2 per bin.
inline std::vector<double> transferMagnitude(const std::vector<float>& input,
                                             const std::vector<float>& output, int order)
{
    const int size = 1 << order;
    Core::FFTSpec_R_32f* spec = nullptr;
    unsigned char* work = nullptr;
    if (Core::my_ippsFFTInitAlloc_R_32f(&spec, order, IPP_FFT_NODIV_BY_ANY, ippAlgHintNone, &work) !=
        ippStsNoErr) {
        return {};
    }
    std::vector<std::complex<double>> cross(size_t(size / 2 + 1));
    std::vector<double> power(size_t(size / 2 + 1), 0.0);
    std::vector<float> frame(static_cast<size_t>(size));
    std::vector<float> in(static_cast<size_t>(size) + 2), out(static_cast<size_t>(size) + 2);
    for (size_t start = 0; start + size_t(size) <= input.size(); start += size_t(size / 2)) {
        for (int pass = 0; pass < 2; ++pass) {
            const std::vector<float>& source = pass == 0 ? input : output;
            for (int i = 0; i < size; ++i) {
                frame[size_t(i)] =
                    float(source[start + size_t(i)] * (0.5 - 0.5 * std::cos(2.0 * M_PI * i / size)));
            }
            ippsFFTFwd_RToCCS_32f(frame.data(), (pass == 0 ? in : out).data(), spec, work);
        }
        for (size_t bin = 0; bin < power.size(); ++bin) {
            const std::complex<double> x(in[2 * bin], in[2 * bin + 1]);
            const std::complex<double> y(out[2 * bin], out[2 * bin + 1]);
            cross[bin] += y * std::conj(x);
            power[bin] += std::norm(x);
        }
    }
    ippFree(spec);
    ippFree(work);
    std::vector<double> magnitude(power.size());
    for (size_t bin = 0; bin < power.size(); ++bin) {
        magnitude[bin] = power[bin] > 0.0 ? std::abs(cross[bin]) / power[bin] : 0.0;
    }
    return magnitude;
}

// The frequency of the largest magnitude between fromHz and toHz, refined by a parabola through
// the log magnitudes of that bin and its neighbours.
inline double peakHzBetween(const std::vector<double>& magnitude, double binHz, double fromHz, double toHz)
{
    size_t peak = std::max<size_t>(1, size_t(fromHz / binHz));
    for (size_t bin = peak; bin + 1 < magnitude.size() && double(bin) * binHz <= toHz; ++bin) {
        if (magnitude[bin] > magnitude[peak]) {
            peak = bin;
        }
    }
    const double left = std::log(magnitude[peak - 1] + 1e-30);
    const double centre = std::log(magnitude[peak] + 1e-30);
    const double right = std::log(magnitude[peak + 1] + 1e-30);
    return (double(peak) + 0.5 * (left - right) / (left - 2.0 * centre + right)) * binHz;
}

// Uniform white noise in [-amplitude, amplitude), the same for every run with one seed.
inline std::vector<float> noise(size_t frames, uint32_t seed = 12345u, float amplitude = 0.5f)
{
    std::vector<float> samples(frames);
    uint32_t state = seed;
    for (float& sample : samples) {
        state = state * 1664525u + 1013904223u;
        sample = amplitude * (float(state >> 8) / 8388608.0f - 1.0f);
    }
    return samples;
}

}   // namespace VocorraTest
