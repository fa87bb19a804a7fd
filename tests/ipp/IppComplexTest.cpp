// Complex conversions of the vector-library stand-in against reference loops.
#include "ipps.h"

#include "VectorTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

// Builds interleaved complex values from two ramps and checks both conversions against the same
// formulas in plain loops. A length that is not positive must give ippStsSizeErr; the inner loops
// then do nothing, and only the status and the guards are checked.
TEST(IppComplexTest, MagnitudeAndPowerMatchReferenceLoops)
{
    for (int len : ipptest::kLengths) {
        SCOPED_TRACE(len);
        const auto re = ipptest::ramp(len, 1);
        const auto im = ipptest::ramp(len, 2);
        // An empty vector may return a null data(), which has its own error status. The spare
        // element keeps length zero a test of the size check alone.
        std::vector<Ipp32fc> values(static_cast<std::size_t>(len) + 1);
        for (int i = 0; i < len; ++i)
            values[i] = Ipp32fc{re[i], im[i]};
        ipptest::Guarded<Ipp32f> magnitude(len, -1.0f), power(len, -1.0f);
        const IppStatus expected = len > 0 ? ippStsNoErr : ippStsSizeErr;
        EXPECT_EQ(ippsMagnitude_32fc(values.data(), magnitude.data(), len), expected);
        EXPECT_EQ(ippsPowerSpectr_32fc(values.data(), power.data(), len), expected);
        for (int i = 0; i < len; ++i) {
            // The limit grows with the value: at magnitude 5 it is 6e-6.
            ASSERT_NEAR(magnitude.data()[i], std::hypot(re[i], im[i]), 1e-6 * (1 + std::hypot(re[i], im[i])));
            ASSERT_NEAR(power.data()[i], re[i] * re[i] + im[i] * im[i], 1e-5);
        }
        EXPECT_TRUE(magnitude.guardsIntact());
        EXPECT_TRUE(power.guardsIntact());
    }
    Ipp32f out[1];
    // The length is valid here, so only the null source can cause the error.
    EXPECT_EQ(ippsMagnitude_32fc(nullptr, out, 1), ippStsNullPtrErr);
    EXPECT_EQ(ippsPowerSpectr_32fc(nullptr, out, 1), ippStsNullPtrErr);
}

// The computed phases feed the conversion back to cartesian form, together with reference
// magnitudes, so the phase call must come first and a wrong angle shows up in both checks.
TEST(IppComplexTest, PhaseAndPolarRoundTrip)
{
    for (int len : ipptest::kLengths) {
        SCOPED_TRACE(len);
        const auto re = ipptest::ramp(len, 3);
        const auto im = ipptest::ramp(len, 4);
        // The fill of 50 lies outside the range of atan2, so a phase that was never written cannot
        // pass.
        ipptest::Guarded<Ipp32f> phase(len, 50.0f), outRe(len, 50.0f), outIm(len, 50.0f);
        std::vector<Ipp32f> magnitude(static_cast<std::size_t>(len) + 1);
        for (int i = 0; i < len; ++i)
            magnitude[i] = std::hypot(re[i], im[i]);
        const IppStatus expected = len > 0 ? ippStsNoErr : ippStsSizeErr;
        EXPECT_EQ(ippsPhase_32f(re.data(), im.data(), phase.data(), len), expected);
        EXPECT_EQ(ippsPolarToCart_32f(magnitude.data(), phase.data(), outRe.data(), outIm.data(), len),
                  expected);
        for (int i = 0; i < len; ++i) {
            ASSERT_NEAR(phase.data()[i], std::atan2(im[i], re[i]), 1e-6);
            ASSERT_NEAR(outRe.data()[i], re[i], 1e-5);
            ASSERT_NEAR(outIm.data()[i], im[i], 1e-5);
        }
        EXPECT_TRUE(phase.guardsIntact());
        EXPECT_TRUE(outRe.guardsIntact());
        EXPECT_TRUE(outIm.guardsIntact());
    }
}

TEST(IppComplexTest, PhaseQuadrantsAndPolarInPlace)
{
    const Ipp32f re[5] = {1.0f, 0.0f, -1.0f, 0.0f, 0.0f};
    const Ipp32f im[5] = {0.0f, 1.0f, 0.0f, -1.0f, 0.0f};
    Ipp32f phase[5];
    ASSERT_EQ(ippsPhase_32f(re, im, phase, 5), ippStsNoErr);
    const float pi = std::numbers::pi_v<float>;
    EXPECT_FLOAT_EQ(phase[0], 0.0f);
    EXPECT_FLOAT_EQ(phase[1], pi / 2);
    // A positive zero imaginary part on the negative real axis gives +pi, not -pi.
    EXPECT_FLOAT_EQ(phase[2], pi);
    EXPECT_FLOAT_EQ(phase[3], -pi / 2);
    // The origin has no direction; the result must be exactly zero, as with std::atan2.
    EXPECT_EQ(phase[4], 0.0f);

    // The phase vocoder writes the cartesian result over its magnitude and phase arrays.
    Ipp32f magnitude[2] = {2.0f, 3.0f};
    Ipp32f angle[2] = {0.0f, pi / 2};
    // Each magnitude and angle must be read before either slot is written. Magnitude 3 at pi / 2
    // becomes re 0 in magnitude[1] and im 3 in angle[1].
    ASSERT_EQ(ippsPolarToCart_32f(magnitude, angle, magnitude, angle, 2), ippStsNoErr);
    EXPECT_NEAR(magnitude[0], 2.0f, 1e-6);
    EXPECT_NEAR(angle[0], 0.0f, 1e-6);
    // The float nearest pi / 2 has a cosine of about -4e-8, so this is close to zero but not equal
    // to it.
    EXPECT_NEAR(magnitude[1], 0.0f, 1e-6);
    EXPECT_NEAR(angle[1], 3.0f, 1e-6);
    EXPECT_EQ(ippsPolarToCart_32f(magnitude, angle, nullptr, angle, 2), ippStsNullPtrErr);
    EXPECT_EQ(ippsPhase_32f(re, nullptr, phase, 5), ippStsNullPtrErr);
}
