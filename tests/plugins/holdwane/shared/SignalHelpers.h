// Test helpers for the Holdwane shared components: sines, levels, delays and spectral peaks.
#pragma once

#include "CoreFFTSetup.h"
#include "ippcore.h"
#include "ipps.h"

#include <cmath>
#include <complex>
#include <vector>

namespace HoldwaneTest {

inline std::vector<float> sine(double hz, double sampleRate, int length, double amplitude = 0.5)
{
    std::vector<float> samples(static_cast<size_t>(length));
    for (int i = 0; i < length; ++i) {
        samples[static_cast<size_t>(i)] =
            static_cast<float>(amplitude * std::sin(2.0 * M_PI * hz * i / sampleRate));
    }
    return samples;
}

// RMS level in dB of samples [begin, end).
template <typename T> double rmsDb(const std::vector<T>& samples, size_t begin, size_t end)
{
    double sum = 0.0;
    for (size_t i = begin; i < end; ++i) {
        sum += static_cast<double>(samples[i]) * static_cast<double>(samples[i]);
    }
    return 10.0 * std::log10(sum / static_cast<double>(end - begin));
}

// Correlation of samples [begin, end) with a complex exponential at hz: amplitude and phase of
// that frequency.
template <typename T>
std::complex<double> correlateAt(const std::vector<T>& samples, size_t begin, size_t end, double hz,
                                 double sampleRate)
{
    std::complex<double> sum(0.0, 0.0);
    for (size_t i = begin; i < end; ++i) {
        const double phase = 2.0 * M_PI * hz * static_cast<double>(i) / sampleRate;
        sum += static_cast<double>(samples[i]) * std::complex<double>(std::cos(phase), -std::sin(phase));
    }
    return sum;
}

// Delay in samples of output against input at hz, from the phase difference of their correlation
// with the same complex exponential over the same window; answered in 0 .. one period.
template <typename T, typename U>
double delayByCorrelation(const std::vector<T>& input, const std::vector<U>& output, size_t begin, size_t end,
                          double hz, double sampleRate)
{
    const std::complex<double> in = correlateAt(input, begin, end, hz, sampleRate);
    const std::complex<double> out = correlateAt(output, begin, end, hz, sampleRate);
    double phase = std::arg(in) - std::arg(out);
    while (phase < 0.0) {
        phase += 2.0 * M_PI;
    }
    while (phase >= 2.0 * M_PI) {
        phase -= 2.0 * M_PI;
    }
    return phase / (2.0 * M_PI) * sampleRate / hz;
}

// Frequency of the peak of the power spectrum averaged over Hann-windowed frames of 2^order samples
// (half overlapping) in [begin, end), refined by a parabola through the log powers of the peak bin
// and its neighbours. Frames shorter than a grain smooth the line comb that grains of a fixed
// length put around a transposed tone, so the peak shows where its energy lies. 0 when the set-up
// fails.
template <typename T>
double averagedFftPeakHz(const std::vector<T>& samples, size_t begin, size_t end, int order,
                         double sampleRate)
{
    const int size = 1 << order;
    Core::FFTSpec_R_32f* spec = nullptr;
    unsigned char* work = nullptr;
    if (Core::my_ippsFFTInitAlloc_R_32f(&spec, order, IPP_FFT_NODIV_BY_ANY, ippAlgHintNone, &work) !=
        ippStsNoErr) {
        return 0.0;
    }
    std::vector<double> power(static_cast<size_t>(size / 2 + 1), 0.0);
    std::vector<float> frame(static_cast<size_t>(size));
    std::vector<float> spectrum(static_cast<size_t>(size) + 2);
    for (size_t start = begin; start + static_cast<size_t>(size) <= end;
         start += static_cast<size_t>(size / 2)) {
        for (int i = 0; i < size; ++i) {
            const double w = 0.5 - 0.5 * std::cos(2.0 * M_PI * i / size);
            frame[static_cast<size_t>(i)] =
                static_cast<float>(static_cast<double>(samples[start + static_cast<size_t>(i)]) * w);
        }
        ippsFFTFwd_RToCCS_32f(frame.data(), spectrum.data(), spec, work);
        for (int bin = 0; bin <= size / 2; ++bin) {
            const double re = spectrum[static_cast<size_t>(2 * bin)];
            const double im = spectrum[static_cast<size_t>(2 * bin + 1)];
            power[static_cast<size_t>(bin)] += re * re + im * im;
        }
    }
    ippFree(spec);
    ippFree(work);
    size_t peak = 1;
    for (size_t bin = 1; bin < power.size() - 1; ++bin) {
        if (power[bin] > power[peak]) {
            peak = bin;
        }
    }
    const double left = std::log(power[peak - 1] + 1e-30);
    const double centre = std::log(power[peak] + 1e-30);
    const double right = std::log(power[peak + 1] + 1e-30);
    const double offset = 0.5 * (left - right) / (left - 2.0 * centre + right);
    return (static_cast<double>(peak) + offset) * sampleRate / size;
}

}   // namespace HoldwaneTest
