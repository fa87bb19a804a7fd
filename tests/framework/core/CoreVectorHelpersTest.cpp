// Float-vector routines, reductions, buffer peak and complex FFT set-up.
#include "CoreVectorHelpers.h"
#include "ipps.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

// Runs each routine on three of four elements, so the fourth shows a write past the count. Counts
// of 0 and -3 must then leave the destination as it was.
TEST(CoreVectorHelpersTest, ElementRoutinesWriteExactlyCountValues)
{
    const std::vector<float> a = {0.5f, -2.0f, 3.0f, 1.5f};
    const std::vector<float> b = {0.25f, 1.0f, -1.0f, 2.0f};
    struct Case
    {
        std::string name;
        // The sources are bound inside the lambdas by reference, which leaves one signature of
        // destination and count for all routines. The vectors a and b must outlive the table.
        std::function<void(float*, int)> run;
        std::vector<float> expected;
    };
    // The expected values cover the first three elements. For example, fclip limits 0.5, -2, 3 to
    // the range -1..1 and gives 0.5, -1, 1.
    const std::vector<Case> cases = {
        {"copy", [&](float* d, int n) { Core::BufferCopy_32f(a.data(), d, n); }, {0.5f, -2.0f, 3.0f}},
        {"set", [&](float* d, int n) { Core::BufferSet_32f(0.75f, d, n); }, {0.75f, 0.75f, 0.75f}},
        {"zero", [&](float* d, int n) { Core::BufferZero_32f(d, n); }, {0.0f, 0.0f, 0.0f}},
        {"mulc", [&](float* d, int n) { Core::BufferMulC_32f(a.data(), -2.0f, d, n); }, {-1.0f, 4.0f, -6.0f}},
        {"add",
         [&](float* d, int n) { Core::BufferAdd_32f(a.data(), b.data(), d, n); },
         {0.75f, -1.0f, 2.0f}},
        {"sub",
         [&](float* d, int n) { Core::BufferSub_32f(a.data(), b.data(), d, n); },
         {0.25f, -3.0f, 4.0f}},
        {"mul",
         [&](float* d, int n) { Core::BufferMul_32f(a.data(), b.data(), d, n); },
         {0.125f, -2.0f, -3.0f}},
        {"fclip", [&](float* d, int n) { Core::BufferFClip_32f(a.data(), d, n); }, {0.5f, -1.0f, 1.0f}},
    };
    for (const Case& c : cases) {
        // No case produces 9, so a 9 left in place proves that the element was not written.
        std::vector<float> out(4, 9.0f);
        c.run(out.data(), 3);
        for (size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_FLOAT_EQ(out[i], c.expected[i]) << c.name << " [" << i << "]";
        }
        EXPECT_EQ(out[3], 9.0f) << c.name << " wrote past its count";
        std::vector<float> untouched(4, 9.0f);
        c.run(untouched.data(), 0);
        c.run(untouched.data(), -3);
        EXPECT_EQ(untouched, std::vector<float>(4, 9.0f)) << c.name << " wrote for a count <= 0";
    }
}

// The reductions write their result just when there are values to reduce. A caller can therefore
// preset a fallback, here -192, and still find it after an empty or negative count.
TEST(CoreVectorHelpersTest, ReductionsLeaveThePresetResultForNoValues)
{
    const std::vector<float> v = {0.5f, -2.0f, 3.0f, 1.5f};
    // The same variable serves all three calls, so each must overwrite what the last one left. The
    // sum is 0.5 - 2 + 3 + 1.5 = 3; adding onto the earlier -2 would give 1.
    float result = 0.0f;
    Core::BufferMax_32f(v.data(), 4, &result);
    EXPECT_FLOAT_EQ(result, 3.0f);
    Core::BufferMin_32f(v.data(), 4, &result);
    EXPECT_FLOAT_EQ(result, -2.0f);
    Core::BufferSum_32f(v.data(), 4, &result);
    EXPECT_FLOAT_EQ(result, 3.0f);
    for (int count : {0, -1}) {
        result = -192.0f;
        Core::BufferMax_32f(v.data(), count, &result);
        Core::BufferMin_32f(v.data(), count, &result);
        Core::BufferSum_32f(v.data(), count, &result);
        EXPECT_EQ(result, -192.0f);
    }
    result = -192.0f;
    // A null source with a positive count is treated like an empty one.
    Core::BufferMax_32f(nullptr, 4, &result);
    EXPECT_EQ(result, -192.0f);
}

// The peak is the larger of the highest value and the negated lowest: 0.1, -0.7, 0.5 gives 0.7.
// Unlike the reductions above, this routine writes 0 for a null source or no samples.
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
        // A magnitude cannot be negative, so the preset -1 shows whether the routine wrote at all.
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
    // Order 3 means a transform of 2^3 = 8 points, which the sample array below must match.
    ASSERT_EQ(Core::my_ippsFFTInitAlloc_C_32fc(&spec, 3, IPP_FFT_DIV_FWD_BY_N, ippAlgHintFast, &work),
              ippStsNoErr);
    ASSERT_NE(spec, nullptr);
    ASSERT_NE(work, nullptr);
    Ipp32fc samples[8] = {};
    // A single 1 at position 0 transforms to 1 in each bin; the forward division by 8 makes that
    // 0.125.
    samples[0].re = 1.0f;
    ASSERT_EQ(ippsFFTFwd_CToC_32fc_I(samples, spec, work), ippStsNoErr);
    for (const Ipp32fc& bin : samples) {
        EXPECT_NEAR(bin.re, 1.0f / 8.0f, 1e-6f);   // scaled by 1/N
        EXPECT_NEAR(bin.im, 0.0f, 1e-6f);
    }
    // The spec and the work buffer are separate allocations that belong to the caller, so each is
    // freed on its own.
    ippsFree(spec);
    ippsFree(work);
}

TEST(CoreVectorHelpersTest, FFTSetUpFailureHandsOutNothing)
{
    // The pointers start as non-null markers that are not dereferenced. Finding null afterwards
    // proves that a failed set-up clears both outputs, so a caller cannot use or free a stale
    // address.
    Core::FFTSpec_C_32fc* spec = reinterpret_cast<Core::FFTSpec_C_32fc*>(0x1);
    unsigned char* work = reinterpret_cast<unsigned char*>(0x1);
    EXPECT_NE(Core::my_ippsFFTInitAlloc_C_32fc(&spec, -1, IPP_FFT_DIV_FWD_BY_N, ippAlgHintFast, &work),
              ippStsNoErr);
    EXPECT_EQ(spec, nullptr);
    EXPECT_EQ(work, nullptr);
    // Without a place to store the spec the call reports a null pointer error, even though the
    // order is valid.
    EXPECT_EQ(Core::my_ippsFFTInitAlloc_C_32fc(nullptr, 3, IPP_FFT_DIV_FWD_BY_N, ippAlgHintFast, &work),
              ippStsNullPtrErr);
}
