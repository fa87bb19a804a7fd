// The polynomial complex conversions against libm over their whole input range: dense sweeps of
// normal values, denormals, zeros of both signs, infinities and NaN.
#include "ipps.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
// The bounds ipps.h states.
constexpr double kPhaseError = 5e-7;      // radians
constexpr double kRelativeError = 2e-7;   // of the magnitude

// Magnitudes from the smallest denormal to the largest float: every power of two with three
// mantissas, both signs, and the zeros.
std::vector<float> wholeRange()
{
    std::vector<float> values{0.0f, -0.0f, FLT_MAX, -FLT_MAX, FLT_MIN, -FLT_MIN};
    for (int exponent = -149; exponent <= 127; ++exponent) {
        for (float mantissa : {1.0f, 1.37f, 1.9999f}) {
            const float value = std::ldexp(mantissa, exponent);
            if (std::isfinite(value) && value != 0.0f) {
                values.push_back(value);
                values.push_back(-value);
            }
        }
    }
    return values;
}

std::vector<float> specials()
{
    return {kInf, -kInf, kNaN, -kNaN, 0.0f, -0.0f, 1.0f, -1.0f, 1e-42f, -1e-42f};
}

// Runs every (re, im) pair of the two lists through ippsPhase_32f in one call (so the vector and
// tail paths both see them) and hands each result with its inputs to check.
template <typename Check>
void forEachPhase(const std::vector<float>& first, const std::vector<float>& second, Check check)
{
    std::vector<float> re, im;
    for (float x : first) {
        for (float y : second) {
            re.push_back(x);
            im.push_back(y);
        }
    }
    std::vector<float> phase(re.size());
    ASSERT_EQ(ippsPhase_32f(re.data(), im.data(), phase.data(), static_cast<int>(re.size())), ippStsNoErr);
    for (size_t i = 0; i < re.size(); ++i)
        check(re[i], im[i], phase[i]);
}

}   // namespace

TEST(IppComplexAccuracyTest, PhaseIsWithinItsBoundOfAtan2OverTheWholeRange)
{
    double worst = 0.0;
    const std::vector<float> values = wholeRange();
    forEachPhase(values, values, [&](float re, float im, float phase) {
        const double expected = std::atan2(static_cast<double>(im), static_cast<double>(re));
        worst = std::max(worst, std::fabs(phase - expected));
        ASSERT_NEAR(phase, expected, kPhaseError) << "re " << re << " im " << im;
        // Zeros keep the signs libm gives them.
        ASSERT_EQ(std::signbit(phase), std::signbit(std::atan2(im, re))) << "re " << re << " im " << im;
    });
    // A dense turn of the unit circle and of two far radii.
    std::vector<float> re, im;
    for (float radius : {1.0f, 3e-30f, 7e30f}) {
        for (int step = 0; step < 200000; ++step) {
            const double angle = -std::numbers::pi + 2.0 * std::numbers::pi * step / 200000.0;
            re.push_back(static_cast<float>(radius * std::cos(angle)));
            im.push_back(static_cast<float>(radius * std::sin(angle)));
        }
    }
    std::vector<float> phase(re.size());
    ASSERT_EQ(ippsPhase_32f(re.data(), im.data(), phase.data(), static_cast<int>(re.size())), ippStsNoErr);
    for (size_t i = 0; i < re.size(); ++i) {
        const double expected = std::atan2(static_cast<double>(im[i]), static_cast<double>(re[i]));
        worst = std::max(worst, std::fabs(phase[i] - expected));
        ASSERT_NEAR(phase[i], expected, kPhaseError) << "re " << re[i] << " im " << im[i];
    }
    std::printf("largest phase error: %.3g rad\n", worst);
}

TEST(IppComplexAccuracyTest, PhaseOfInfinitiesZerosAndNaNAsLibmGivesIt)
{
    forEachPhase(specials(), specials(), [](float re, float im, float phase) {
        const float expected = std::atan2(im, re);
        if (std::isnan(expected)) {
            ASSERT_TRUE(std::isnan(phase)) << "re " << re << " im " << im;
            return;
        }
        ASSERT_NEAR(phase, expected, kPhaseError) << "re " << re << " im " << im;
        ASSERT_EQ(std::signbit(phase), std::signbit(expected)) << "re " << re << " im " << im;
    });
}

TEST(IppComplexAccuracyTest, PolarToCartIsWithinItsBoundOfCosAndSine)
{
    // Densely through the range a phase vocoder uses and a little beyond, where libm does the
    // reduction; then every power of two up to the largest float for three magnitudes.
    std::vector<float> dense;
    for (int step = -1000000; step <= 1000000; ++step)
        dense.push_back(static_cast<float>(step) * 0.00837f);
    dense.insert(dense.end(), {0.0f, -0.0f, 8192.0f, 8192.001f, -8192.001f});
    std::vector<float> sparse{FLT_MAX, -FLT_MAX};
    for (int exponent = -149; exponent <= 127; ++exponent) {
        for (float mantissa : {1.0f, 1.5707964f, 1.99f}) {
            sparse.push_back(std::ldexp(mantissa, exponent));
            sparse.push_back(-std::ldexp(mantissa, exponent));
        }
    }
    struct Case
    {
        const std::vector<float>* phases;
        float magnitude;
    };
    const Case cases[] = {{&dense, 1.0f}, {&sparse, 1.0f}, {&sparse, 2.5e-41f}, {&sparse, 3e38f}};
    double worst = 0.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.magnitude);
        const std::vector<float>& phases = *c.phases;
        std::vector<float> magnitudes(phases.size(), c.magnitude), re(phases.size()), im(phases.size());
        ASSERT_EQ(ippsPolarToCart_32f(magnitudes.data(), phases.data(), re.data(), im.data(),
                                      static_cast<int>(phases.size())),
                  ippStsNoErr);
        const double m = c.magnitude;
        // A denormal magnitude keeps only its own few bits: the bound is one of its steps.
        const double bound = c.magnitude < FLT_MIN ? 1.5e-45 / m : kRelativeError;
        for (size_t i = 0; i < phases.size(); ++i) {
            const double error = std::max(std::fabs(re[i] - m * std::cos(static_cast<double>(phases[i]))),
                                          std::fabs(im[i] - m * std::sin(static_cast<double>(phases[i])))) /
                                 m;
            worst = std::max(worst, c.magnitude >= FLT_MIN ? error : 0.0);
            ASSERT_LE(error, bound) << "phase " << phases[i];
        }
    }
    std::printf("largest cartesian error: %.3g of the magnitude\n", worst);
}

TEST(IppComplexAccuracyTest, PolarToCartOfInfinitiesZerosAndNaNAsLibmGivesIt)
{
    std::vector<float> magnitudes, phases;
    for (float m : specials()) {
        for (float p : specials()) {
            magnitudes.push_back(m);
            phases.push_back(p);
        }
    }
    std::vector<float> re(phases.size()), im(phases.size());
    ASSERT_EQ(ippsPolarToCart_32f(magnitudes.data(), phases.data(), re.data(), im.data(),
                                  static_cast<int>(phases.size())),
              ippStsNoErr);
    for (size_t i = 0; i < phases.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "magnitude " << magnitudes[i] << " phase " << phases[i]);
        const float expected[2] = {magnitudes[i] * std::cos(phases[i]), magnitudes[i] * std::sin(phases[i])};
        const float got[2] = {re[i], im[i]};
        for (int part = 0; part < 2; ++part) {
            if (!std::isfinite(expected[part])) {
                // NaN stays NaN and an infinity keeps its sign.
                ASSERT_EQ(std::isnan(got[part]), std::isnan(expected[part])) << part;
                if (!std::isnan(expected[part])) {
                    ASSERT_EQ(got[part], expected[part]) << part;
                }
            } else {
                ASSERT_NEAR(got[part], expected[part], kRelativeError * std::fabs(magnitudes[i])) << part;
            }
        }
    }
}

TEST(IppComplexAccuracyTest, MagnitudeIsWithinItsBoundOfHypotOverTheWholeRange)
{
    const std::vector<float> values = wholeRange();
    std::vector<Ipp32fc> source;
    for (float re : values)
        for (float im : values)
            source.push_back(Ipp32fc{re, im});
    std::vector<float> magnitude(source.size());
    ASSERT_EQ(ippsMagnitude_32fc(source.data(), magnitude.data(), static_cast<int>(source.size())),
              ippStsNoErr);
    double worst = 0.0;
    for (size_t i = 0; i < source.size(); ++i) {
        const double expected =
            std::hypot(static_cast<double>(source[i].re), static_cast<double>(source[i].im));
        if (expected == 0.0) {
            ASSERT_EQ(magnitude[i], 0.0f);
            continue;
        }
        if (std::isinf(magnitude[i])) {
            // Only a magnitude that rounds beyond the largest float may overflow.
            ASSERT_GT(expected, FLT_MAX * (1.0 - kRelativeError)) << source[i].re << " " << source[i].im;
            continue;
        }
        // The result is a float: below FLT_MIN its own step is the limit.
        const double error = std::fabs(magnitude[i] - expected) / expected;
        worst = std::max(worst, expected >= FLT_MIN ? error : 0.0);
        ASSERT_LE(error, std::max(kRelativeError, 1.5e-45 / expected)) << source[i].re << " " << source[i].im;
    }
    std::printf("largest magnitude error: %.3g relative\n", worst);
}

TEST(IppComplexAccuracyTest, MagnitudeOfInfinitiesAndNaNAsHypotGivesIt)
{
    std::vector<Ipp32fc> source;
    for (float re : specials())
        for (float im : specials())
            source.push_back(Ipp32fc{re, im});
    std::vector<float> magnitude(source.size());
    ASSERT_EQ(ippsMagnitude_32fc(source.data(), magnitude.data(), static_cast<int>(source.size())),
              ippStsNoErr);
    for (size_t i = 0; i < source.size(); ++i) {
        SCOPED_TRACE(testing::Message() << source[i].re << " " << source[i].im);
        const float expected = std::hypot(source[i].re, source[i].im);
        if (std::isfinite(expected)) {
            ASSERT_NEAR(magnitude[i], expected, kRelativeError * expected);
        } else {
            ASSERT_EQ(std::isnan(magnitude[i]), std::isnan(expected));
            ASSERT_EQ(std::isinf(magnitude[i]), std::isinf(expected));
        }
    }
}
