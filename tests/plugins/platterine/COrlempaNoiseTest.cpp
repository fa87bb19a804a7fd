// The noise source's colours on their spectra: white through the 1 kHz one-pole high-pass, pink
// falling 3 dB and brown about 5.84 dB per octave; the gain ramp and the silent gain.
#include "COrlempaNoise.h"
#include "Analyse.h"
#include "OrlempaTestSignals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using libFX::COrlempaNoise;

namespace {

constexpr double kRate = 44100.0;

std::vector<float> noiseOf(float colour, int frames)
{
    COrlempaNoise noise(7u);
    std::vector<float> left(size_t(frames), 0.0f), right(size_t(frames), 0.0f);
    std::vector<float> scratchLeft(static_cast<size_t>(frames)), scratchRight(static_cast<size_t>(frames));
    float* io[2] = {left.data(), right.data()};
    float* scratch[2] = {scratchLeft.data(), scratchRight.data()};
    noise.addTo(io, scratch, frames, colour, float(kRate), 1.0f, 1.0f);
    return left;
}

// The power spectrum of a signal, averaged over half-overlapping Hann-windowed segments of 4096
// samples, relative to that of the generator's white noise (uniform in -1 .. 1): one value per bin.
std::vector<double> relativeSpectrum(const std::vector<float>& samples)
{
    const long segment = 4096;
    double windowPower = 0.0;
    std::vector<float> window(segment);
    for (long i = 0; i < segment; ++i) {
        window[size_t(i)] = float(0.5 - 0.5 * std::cos(2.0 * M_PI * double(i) / double(segment)));
        windowPower += double(window[size_t(i)]) * window[size_t(i)];
    }
    std::vector<double> power(segment / 2, 0.0);
    int count = 0;
    std::vector<float> data(segment);
    for (size_t at = segment; at + segment <= samples.size(); at += segment / 2, ++count) {
        for (long i = 0; i < segment; ++i) {
            data[size_t(i)] = samples[at + size_t(i)] * window[size_t(i)];
        }
        DSP::Analyse::FFT::realfft_radix2_unshuffled(data.data(), segment);
        for (long k = 1; k < segment / 2; ++k) {
            const double re = data[size_t(2 * k)] * double(segment);
            const double im = data[size_t(2 * k + 1)] * double(segment);
            power[size_t(k)] += re * re + im * im;
        }
    }
    const double whitePower = windowPower / 3.0;   // variance 1/3
    for (double& p : power) {
        p /= double(count) * whitePower;
    }
    return power;
}

// The spectrum's mean within spread x hz around hz, in dB.
double densityDb(const std::vector<double>& spectrum, double hz, double spread = 0.05)
{
    const double binHz = kRate / 4096.0;
    double sum = 0.0;
    int count = 0;
    for (size_t k = size_t(hz * (1.0 - spread) / binHz); k <= size_t(hz * (1.0 + spread) / binHz); ++k) {
        sum += spectrum[k];
        ++count;
    }
    return 10.0 * std::log10(sum / count);
}

// The least-squares slope of the density over octaves from 200 Hz to 10 kHz.
double slopeDbPerOctave(const std::vector<float>& samples)
{
    const std::vector<double> spectrum = relativeSpectrum(samples);
    std::vector<double> octaves, levels;
    for (double hz = 200.0; hz <= 10000.0; hz *= std::sqrt(2.0)) {
        octaves.push_back(std::log2(hz));
        levels.push_back(densityDb(spectrum, hz));
    }
    double meanX = 0.0, meanY = 0.0;
    for (size_t i = 0; i < octaves.size(); ++i) {
        meanX += octaves[i];
        meanY += levels[i];
    }
    meanX /= double(octaves.size());
    meanY /= double(octaves.size());
    double sxy = 0.0, sxx = 0.0;
    for (size_t i = 0; i < octaves.size(); ++i) {
        sxy += (octaves[i] - meanX) * (levels[i] - meanY);
        sxx += (octaves[i] - meanX) * (octaves[i] - meanX);
    }
    return sxy / sxx;
}

}   // namespace

TEST(COrlempaNoiseTest, ColoursHaveTheirSlopes)
{
    EXPECT_NEAR(slopeDbPerOctave(noiseOf(0.5f, 4 * 44100)), -3.0, 0.2);
    EXPECT_NEAR(slopeDbPerOctave(noiseOf(1.0f, 4 * 44100)), -5.84, 0.2);
    // White, high-passed by a one-pole at 1 kHz: -1.6 dB at 2 kHz, -0.7 dB at 10 kHz.
    const std::vector<double> white = relativeSpectrum(noiseOf(0.0f, 8 * 44100));
    // (A fifth of an octave either side: the generator's noise is not quite smooth over less.)
    EXPECT_NEAR(densityDb(white, 2000.0, 0.15), -1.6, 0.2);
    EXPECT_NEAR(densityDb(white, 10000.0, 0.15), -0.7, 0.2);
    EXPECT_NEAR(densityDb(white, 300.0, 0.05), -11.5, 0.5);
}

TEST(COrlempaNoiseTest, GainRampsAcrossTheBlockAndSilenceAddsNothing)
{
    COrlempaNoise noise(3u);
    const int frames = 8192;
    std::vector<float> left(frames, 0.0f), right(frames, 0.0f), a(frames), b(frames);
    float* io[2] = {left.data(), right.data()};
    float* scratch[2] = {a.data(), b.data()};
    noise.addTo(io, scratch, frames, 0.5f, 44100.0f, 0.0f, 0.0f);
    EXPECT_EQ(PlatterineTest::absMax(left), 0.0f);
    noise.addTo(io, scratch, frames, 0.5f, 44100.0f, 0.0f, 1.0f);
    EXPECT_LT(PlatterineTest::rms(left, 0, 1024), 0.25 * PlatterineTest::rms(left, frames - 1024));
    // Left and right are different noises.
    double correlation = 0.0;
    for (int i = 0; i < frames; ++i) {
        correlation += double(left[i]) * right[i];
    }
    EXPECT_LT(std::fabs(correlation) / (PlatterineTest::rms(left) * PlatterineTest::rms(right) * frames),
              0.1);
}
