// Window shapes of the vector-library stand-in against their formulas.
#include "ipps.h"

#include "VectorTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

namespace {

// Multiplies test signals by three window shapes and compares the products with closed formulas
// evaluated in double. The table pairs a library call with its formula, and the first test runs
// each pair over the shared lengths. The others feed ones, so that the output is the window
// itself, and use one buffer as both source and destination.
struct WindowCase
{
    const char* name;
    IppStatus (*call)(const Ipp32f*, Ipp32f*, int);
    // Gives the weight of sample n. It divides by len - 1, so it must not be used at length 1.
    std::function<double(int n, int len)> formula;
};

// At length 5 the Hann weights are 0, 0.5, 1, 0.5, 0, while Hamming starts at 0.08.
const WindowCase kWindows[] = {
    {"Hann", ippsWinHann_32f,
     [](int n, int len) { return 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * n / (len - 1)); }},
    {"Hamming", ippsWinHamming_32f,
     [](int n, int len) { return 0.54 - 0.46 * std::cos(2.0 * std::numbers::pi * n / (len - 1)); }},
    {"Bartlett", ippsWinBartlett_32f,
     [](int n, int len) { return 1.0 - std::fabs(2.0 * n / (len - 1) - 1.0); }},
};

}   // namespace

TEST(IppWindowsTest, ShapesMatchTheirFormulas)
{
    for (const WindowCase& w : kWindows) {
        for (int len : ipptest::kLengths) {
            SCOPED_TRACE(::testing::Message() << w.name << " len " << len);
            // The spare element keeps the pointer valid at length 0, so the size check answers
            // rather than the null check.
            const auto source = ipptest::ramp(len, 11);
            ipptest::Guarded<Ipp32f> out(len, 9.0f);
            const IppStatus status = w.call(source.data(), out.data(), len);
            // Of the table's lengths, 0 and 1 are refused and 3 is the shortest accepted.
            if (len < 3) {
                EXPECT_EQ(status, ippStsSizeErr);
                EXPECT_TRUE(out.guardsIntact());
                continue;
            }
            ASSERT_EQ(status, ippStsNoErr);
            for (int n = 0; n < len; ++n)
                ASSERT_NEAR(out.data()[n], source[n] * w.formula(n, len), 1e-6) << n;
            EXPECT_TRUE(out.guardsIntact());
        }
    }
}

// On ones the windows are symmetric and reach 1 in the middle of an odd length; Hann and Bartlett
// touch 0 at both ends, Hamming stays at 0.08.
TEST(IppWindowsTest, EndsAndPeakOnOnes)
{
    // Odd, so len / 2 = 32 is the exact centre, where 2 * 32 / 64 = 1.
    const int len = 65;
    std::vector<Ipp32f> ones(len, 1.0f), w(len);
    struct Case
    {
        IppStatus (*call)(const Ipp32f*, Ipp32f*, int);
        float end;
    };
    for (const Case& c :
         {Case{ippsWinHann_32f, 0.0f}, Case{ippsWinHamming_32f, 0.08f}, Case{ippsWinBartlett_32f, 0.0f}}) {
        ASSERT_EQ(c.call(ones.data(), w.data(), len), ippStsNoErr);
        EXPECT_NEAR(w[0], c.end, 1e-6);
        EXPECT_NEAR(w[len - 1], c.end, 1e-6);
        EXPECT_NEAR(w[len / 2], 1.0f, 1e-6);
        for (int n = 0; n < len; ++n)
            EXPECT_NEAR(w[n], w[len - 1 - n], 1e-6);
    }
    EXPECT_EQ(ippsWinHann_32f(nullptr, w.data(), len), ippStsNullPtrErr);
    EXPECT_EQ(ippsWinBartlett_32f(ones.data(), nullptr, len), ippStsNullPtrErr);
}

// Windowing in place is how engines use these calls.
TEST(IppWindowsTest, InPlaceEqualsOutOfPlace)
{
    auto io = ipptest::ramp(64, 5);
    std::vector<Ipp32f> out(64);
    // The separate output must be computed first, because the next call overwrites its source.
    ASSERT_EQ(ippsWinHamming_32f(io.data(), out.data(), 64), ippStsNoErr);
    ASSERT_EQ(ippsWinHamming_32f(io.data(), io.data(), 64), ippStsNoErr);
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ(io[i], out[i]);
}
