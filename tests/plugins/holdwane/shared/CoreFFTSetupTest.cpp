// FFT set-up helpers: sizes, zeroed work buffer, a working transform, and failures that leave nulls.
#include "CoreFFTSetup.h"
#include "ippcore.h"
#include "ipps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

// Runs known signals through the specs and work buffers that the complex and real helpers hand
// out, and compares chosen bins with values worked out by hand. The caller owns both buffers after
// a successful call, so each success test ends by passing them to ippFree. The last test gives
// arguments the helpers must refuse and checks the status as well as both output pointers.
TEST(CoreFFTSetupTest, ComplexSetUpTransformsAnImpulse)
{
    Core::FFTSpec_C_32f* spec = nullptr;
    unsigned char* work = nullptr;
    ASSERT_EQ(Core::my_ippsFFTInitAlloc_C_32f(&spec, 12, IPP_FFT_NODIV_BY_ANY, ippAlgHintNone, &work),
              ippStsNoErr);
    ASSERT_NE(spec, nullptr);
    ASSERT_NE(work, nullptr);
    // The helper reports no buffer size, so it is asked for here with the same order, flag and
    // hint; other arguments could give a wrong bound for the loop below.
    int specSize = 0;
    int initSize = 0;
    int workSize = 0;
    ASSERT_EQ(ippsFFTGetSize_C_32f(12, IPP_FFT_NODIV_BY_ANY, ippAlgHintNone, &specSize, &initSize, &workSize),
              ippStsNoErr);
    for (int i = 0; i < workSize; ++i) {
        ASSERT_EQ(work[i], 0) << i;
    }
    // A 4096-point transform of a unit impulse at 1 is e^(-2 pi i k / 4096) in every bin.
    std::vector<float> re(4096, 0.0f), im(4096, 0.0f), outRe(4096), outIm(4096);
    // An impulse at 0 would give 1 in every bin and hide a wrong direction. At 1, bin 1024 gives
    // -i and bin 2048 gives -1.
    re[1] = 1.0f;
    ASSERT_EQ(ippsFFTFwd_CToC_32f(re.data(), im.data(), outRe.data(), outIm.data(), spec, work), ippStsNoErr);
    for (int k : {0, 1, 1024, 2048, 4095}) {
        EXPECT_NEAR(outRe[static_cast<size_t>(k)], std::cos(2.0 * M_PI * k / 4096.0), 1e-5);
        EXPECT_NEAR(outIm[static_cast<size_t>(k)], -std::sin(2.0 * M_PI * k / 4096.0), 1e-5);
    }
    ippFree(spec);
    ippFree(work);
}

TEST(CoreFFTSetupTest, RealSetUpTransformsASine)
{
    Core::FFTSpec_R_32f* spec = nullptr;
    unsigned char* work = nullptr;
    ASSERT_EQ(Core::my_ippsFFTInitAlloc_R_32f(&spec, 10, IPP_FFT_DIV_FWD_BY_N, ippAlgHintFast, &work),
              ippStsNoErr);
    ASSERT_NE(spec, nullptr);
    ASSERT_NE(work, nullptr);
    // CCS output holds N/2 + 1 = 513 complex bins as re, im pairs, hence 1026 floats, with Re X[k]
    // at index 2k.
    std::vector<float> signal(1024), spectrum(1026);
    for (int i = 0; i < 1024; ++i) {
        // Ten whole cycles fit the frame, so nothing leaks into bin 11, read at index 22.
        signal[static_cast<size_t>(i)] = std::cos(2.0 * M_PI * 10.0 * i / 1024.0);
    }
    ASSERT_EQ(ippsFFTFwd_RToCCS_32f(signal.data(), spectrum.data(), spec, work), ippStsNoErr);
    EXPECT_NEAR(spectrum[20], 0.5f, 1e-5);   // Re X[10], scaled by 1/N
    EXPECT_NEAR(spectrum[22], 0.0f, 1e-5);
    ippFree(spec);
    ippFree(work);
}

TEST(CoreFFTSetupTest, FailuresLeaveNullPointers)
{
    struct Case
    {
        const char* what;
        int order;
        int flag;
    };
    const Case cases[] = {{"negative order", -1, IPP_FFT_NODIV_BY_ANY},
                          {"huge order", 40, IPP_FFT_NODIV_BY_ANY},
                          {"unknown flag", 8, 12345}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starting from a non-null value proves that the helper itself writes the null; the
        // pointer is never dereferenced.
        Core::FFTSpec_C_32f* complexSpec = reinterpret_cast<Core::FFTSpec_C_32f*>(0x1);
        unsigned char* complexWork = reinterpret_cast<unsigned char*>(0x1);
        EXPECT_NE(
            Core::my_ippsFFTInitAlloc_C_32f(&complexSpec, c.order, c.flag, ippAlgHintNone, &complexWork),
            ippStsNoErr);
        EXPECT_EQ(complexSpec, nullptr);
        EXPECT_EQ(complexWork, nullptr);
        Core::FFTSpec_R_32f* realSpec = reinterpret_cast<Core::FFTSpec_R_32f*>(0x1);
        unsigned char* realWork = reinterpret_cast<unsigned char*>(0x1);
        EXPECT_NE(Core::my_ippsFFTInitAlloc_R_32f(&realSpec, c.order, c.flag, ippAlgHintNone, &realWork),
                  ippStsNoErr);
        EXPECT_EQ(realSpec, nullptr);
        EXPECT_EQ(realWork, nullptr);
    }
    unsigned char* work = nullptr;
    EXPECT_EQ(Core::my_ippsFFTInitAlloc_R_32f(nullptr, 8, IPP_FFT_NODIV_BY_ANY, ippAlgHintNone, &work),
              ippStsNullPtrErr);
    EXPECT_EQ(work, nullptr);
}
