// Peak measurement and the library's own real FFT.
#include "Analyse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

// Pins down the results of the peak search and of a real FFT that works in place on raw float
// arrays. The peak checks use short literal arrays and also fix what comes back when there is
// nothing to scan. The FFT checks go from signals that can be worked out by hand, through a
// directly summed DFT, to inputs that must stay untouched. Since the transform overwrites its
// samples, expected spectra are computed before the call or written as constants.
TEST(AnalyseTest, PeaksAndTheirEmptyValues)
{
    float mixed[2] = {-0.8f, 0.3f};
    float positive[3] = {0.1f, 0.9f, 0.2f};
    float negative[2] = {-0.5f, -0.25f};
    EXPECT_EQ(DSP::Analyse::getAbsMax(mixed, 2), 0.8f);
    EXPECT_EQ(DSP::Analyse::getAbsMax(positive, 3), 0.9f);
    EXPECT_EQ(DSP::Analyse::getAbsMax(negative, 2), 0.5f);
    EXPECT_EQ(DSP::Analyse::getMax(mixed, 2), 0.3f);
    EXPECT_EQ(DSP::Analyse::getMax(negative, 2), -0.25f);
    // With no samples the results are the markers 9999 and -99, not zero, so a caller must not
    // take them for levels. The null pointers require the count to be tested before any read.
    EXPECT_EQ(DSP::Analyse::getAbsMax(mixed, 0), 9999.0f);
    EXPECT_EQ(DSP::Analyse::getAbsMax(nullptr, -1), 9999.0f);
    EXPECT_EQ(DSP::Analyse::getMax(mixed, 0), -99.0f);
    EXPECT_EQ(DSP::Analyse::getMax(nullptr, -3), -99.0f);
}

TEST(AnalyseTest, RealFFTOfConstantAndCosine)
{
    std::vector<float> constant(8, 1.0f);
    DSP::Analyse::FFT::realfft_radix2_unshuffled(constant.data(), 8);
    EXPECT_NEAR(constant[0], 1.0f, 1e-6);
    for (int i = 1; i < 8; ++i)
        EXPECT_NEAR(constant[i], 0.0f, 1e-6) << i;

    std::vector<float> cosine(8);
    for (int m = 0; m < 8; ++m)
        cosine[m] = static_cast<float>(std::cos(2.0 * std::numbers::pi * m / 8));
    DSP::Analyse::FFT::realfft_radix2_unshuffled(cosine.data(), 8);
    // One cycle in eight samples falls into bin 1, held in slots 2 and 3. The squared cosines sum
    // to 4, and 4 / 8 = 0.5; the other half belongs to the mirrored bin 7.
    EXPECT_NEAR(cosine[2], 0.5f, 1e-6);
    EXPECT_NEAR(cosine[3], 0.0f, 1e-6);
}

// Against a naive DFT of a noise-like signal: X[k] = (1/n) sum x[m] e^(-2 pi i m k / n), packed
// as Re X[0], Re X[n/2], then Re and Im of each bin in between.
TEST(AnalyseTest, RealFFTMatchesNaiveDFT)
{
    for (long n : {2L, 4L, 8L, 16L, 64L, 256L, 1024L, 4096L}) {
        SCOPED_TRACE(n);
        std::vector<float> x(n);
        unsigned state = 99;
        for (auto& v : x) {
            // Unsigned wrap-around is well defined, so each run sees the same samples, from -1 to
            // 1 in steps of 0.001.
            state = state * 1664525u + 1013904223u;
            v = static_cast<float>(static_cast<int>(state >> 9) % 2001 - 1000) / 1000.0f;
        }
        std::vector<std::complex<double>> spectrum(n / 2 + 1);
        double peak = 0.0;
        for (long k = 0; k <= n / 2; ++k) {
            std::complex<double> sum;
            // Reducing m * k modulo n keeps the angle within one turn, so large products cost no
            // precision.
            for (long m = 0; m < n; ++m)
                sum += static_cast<double>(x[m]) *
                       std::polar(1.0, -2.0 * std::numbers::pi * double(m * k % n) / n);
            spectrum[k] = sum / static_cast<double>(n);
            peak = std::max(peak, std::abs(spectrum[k]));
        }
        DSP::Analyse::FFT::realfft_radix2_unshuffled(x.data(), n);
        const double tolerance = 1e-5 * peak + 1e-7;
        EXPECT_NEAR(x[0], spectrum[0].real(), tolerance);
        // The imaginary part of bin 0 is zero for real input, which frees slot 1 for bin n/2. At n
        // = 2 these two slots are the whole spectrum.
        EXPECT_NEAR(x[1], spectrum[n / 2].real(), tolerance);
        for (long k = 1; k < n / 2; ++k) {
            ASSERT_NEAR(x[2 * k], spectrum[k].real(), tolerance) << k;
            ASSERT_NEAR(x[2 * k + 1], spectrum[k].imag(), tolerance) << k;
        }
    }
}

TEST(AnalyseTest, RealFFTLeavesInvalidLengthsAlone)
{
    std::vector<float> x = {1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f};
    for (long n : {0L, 1L, 3L, 6L, -4L}) {
        DSP::Analyse::FFT::realfft_radix2_unshuffled(x.data(), n);
        EXPECT_EQ(x, (std::vector<float>{1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f})) << n;
    }
    // The length is valid here, so the null pointer alone must stop the call.
    DSP::Analyse::FFT::realfft_radix2_unshuffled(nullptr, 8);
}
