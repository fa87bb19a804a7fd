// Buffer peak and complex FFT set-up.
#include "CoreVectorHelpers.h"
#include "ipps.h"

#include <gtest/gtest.h>

#include <vector>

TEST(CoreVectorHelpersTest, BufferAbsMaxTakesTheLargerMagnitude)
{
    struct Case
    {
        std::vector<float> samples;
        float expected;
    };
    const std::vector<Case> cases = {
        {{0.1f, -0.7f, 0.5f}, 0.7f},
        {{0.1f, -0.2f, 0.9f}, 0.9f},
        {{-0.25f}, 0.25f},
        {{0.0f, 0.0f}, 0.0f},
    };
    for (const Case& c : cases) {
        float peak = -1.0f;
        Core::BufferAbsMax_32f(c.samples.data(), static_cast<int>(c.samples.size()), &peak);
        EXPECT_FLOAT_EQ(peak, c.expected);
    }
    float peak = -1.0f;
    Core::BufferAbsMax_32f(nullptr, 4, &peak);
    EXPECT_EQ(peak, 0.0f);
    peak = -1.0f;
    Core::BufferAbsMax_32f(cases[0].samples.data(), 0, &peak);
    EXPECT_EQ(peak, 0.0f);
}

TEST(CoreVectorHelpersTest, FFTSetUpTransformsAnImpulseToAFlatSpectrum)
{
    Core::FFTSpec_C_32fc* spec = nullptr;
    unsigned char* work = nullptr;
    ASSERT_EQ(Core::my_ippsFFTInitAlloc_C_32fc(&spec, 3, IPP_FFT_DIV_FWD_BY_N, ippAlgHintFast, &work),
              ippStsNoErr);
    ASSERT_NE(spec, nullptr);
    ASSERT_NE(work, nullptr);
    Ipp32fc samples[8] = {};
    samples[0].re = 1.0f;
    ASSERT_EQ(ippsFFTFwd_CToC_32fc_I(samples, spec, work), ippStsNoErr);
    for (const Ipp32fc& bin : samples) {
        EXPECT_NEAR(bin.re, 1.0f / 8.0f, 1e-6f);   // scaled by 1/N
        EXPECT_NEAR(bin.im, 0.0f, 1e-6f);
    }
    ippsFree(spec);
    ippsFree(work);
}

TEST(CoreVectorHelpersTest, FFTSetUpFailureHandsOutNothing)
{
    Core::FFTSpec_C_32fc* spec = reinterpret_cast<Core::FFTSpec_C_32fc*>(0x1);
    unsigned char* work = reinterpret_cast<unsigned char*>(0x1);
    EXPECT_NE(Core::my_ippsFFTInitAlloc_C_32fc(&spec, -1, IPP_FFT_DIV_FWD_BY_N, ippAlgHintFast, &work),
              ippStsNoErr);
    EXPECT_EQ(spec, nullptr);
    EXPECT_EQ(work, nullptr);
    EXPECT_EQ(Core::my_ippsFFTInitAlloc_C_32fc(nullptr, 3, IPP_FFT_DIV_FWD_BY_N, ippAlgHintFast, &work),
              ippStsNullPtrErr);
}
