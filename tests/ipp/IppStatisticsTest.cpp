// Reductions and the threshold of the vector-library stand-in against reference loops.
#include "ipps.h"

#include "VectorTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

// Runs the reductions and the two-sided threshold at every length in the shared table and compares
// the results with standard algorithms or a plain loop. Inputs sit in guarded, misaligned buffers,
// so a routine that reads past its range picks up a guard value. Both tests then finish with small
// fixed arrays that provoke the error codes.
TEST(IppStatisticsTest, ReductionsMatchReferenceLoops)
{
    for (int len : ipptest::kLengths) {
        SCOPED_TRACE(len);
        ipptest::Guarded<Ipp32f> values(ipptest::ramp(len, 7), 1000.0f);   // guards would win a max
        const Ipp32f* v = values.data();
        // ramp() stays within -4 to 4, so a minimum or maximum still at 55 means the call did not
        // write it.
        Ipp32f minimum = 55.0f, maximum = 55.0f, minOfPair = 55.0f, maxOfPair = 55.0f, sum = 55.0f;
        const IppStatus expected = len > 0 ? ippStsNoErr : ippStsSizeErr;
        EXPECT_EQ(ippsMin_32f(v, len, &minimum), expected);
        EXPECT_EQ(ippsMax_32f(v, len, &maximum), expected);
        EXPECT_EQ(ippsMinMax_32f(v, len, &minOfPair, &maxOfPair), expected);
        EXPECT_EQ(ippsSum_32f(v, len, &sum, ippAlgHintFast), expected);
        if (len == 0) {
            // Callers preset the result and rely on it surviving an empty range.
            EXPECT_EQ(minimum, 55.0f);
            EXPECT_EQ(maximum, 55.0f);
            EXPECT_EQ(minOfPair, 55.0f);
            EXPECT_EQ(maxOfPair, 55.0f);
            EXPECT_EQ(sum, 55.0f);
            continue;
        }
        const Ipp32f referenceMin = *std::min_element(v, v + len);
        const Ipp32f referenceMax = *std::max_element(v, v + len);
        // Summed in double, so the reference adds almost no rounding of its own to the 1e-4
        // tolerance.
        double referenceSum = 0.0;
        for (int i = 0; i < len; ++i)
            referenceSum += v[i];
        EXPECT_EQ(minimum, referenceMin);
        EXPECT_EQ(maximum, referenceMax);
        EXPECT_EQ(minOfPair, referenceMin);
        EXPECT_EQ(maxOfPair, referenceMax);
        EXPECT_NEAR(sum, referenceSum, 1e-4);
    }
    // The length is valid and one pointer is null per call, so the status can only come from the
    // pointer check.
    Ipp32f x[2] = {1, 2}, result = 0.0f;
    EXPECT_EQ(ippsMin_32f(nullptr, 2, &result), ippStsNullPtrErr);
    EXPECT_EQ(ippsMax_32f(x, 2, nullptr), ippStsNullPtrErr);
    EXPECT_EQ(ippsMinMax_32f(x, 2, &result, nullptr), ippStsNullPtrErr);
    EXPECT_EQ(ippsSum_32f(nullptr, 2, &result, ippAlgHintAccurate), ippStsNullPtrErr);
}

TEST(IppStatisticsTest, ThresholdClipsBothSides)
{
    for (int len : ipptest::kLengths) {
        SCOPED_TRACE(len);
        ipptest::Guarded<Ipp32f> source(ipptest::ramp(len, 9), 0.0f);
        ipptest::Guarded<Ipp32f> out(len, 77.0f);
        // Replacements equal to their levels turn the call into a clamp to -1..1.
        EXPECT_EQ(ippsThreshold_LTValGTVal_32f(source.data(), out.data(), len, -1.0f, -1.0f, 1.0f, 1.0f),
                  len > 0 ? ippStsNoErr : ippStsSizeErr);
        for (int i = 0; i < len; ++i)
            ASSERT_EQ(out.data()[i], std::clamp(source.data()[i], -1.0f, 1.0f));
        EXPECT_TRUE(out.guardsIntact());
    }
    // Replacement values need not equal the levels, and exact levels are kept.
    const Ipp32f in[5] = {-3.0f, -2.0f, 0.0f, 2.0f, 3.0f};
    Ipp32f out[5];
    // -3 is below -2 and becomes -10, and 3 is above 2 and becomes 10.
    ASSERT_EQ(ippsThreshold_LTValGTVal_32f(in, out, 5, -2.0f, -10.0f, 2.0f, 10.0f), ippStsNoErr);
    EXPECT_EQ(out[0], -10.0f);
    EXPECT_EQ(out[1], -2.0f);
    EXPECT_EQ(out[2], 0.0f);
    EXPECT_EQ(out[3], 2.0f);
    EXPECT_EQ(out[4], 10.0f);
    // The lower level 1 lies above the upper level -1, which is refused.
    EXPECT_EQ(ippsThreshold_LTValGTVal_32f(in, out, 5, 1.0f, 0.0f, -1.0f, 0.0f), ippStsThresholdErr);
    EXPECT_EQ(ippsThreshold_LTValGTVal_32f(in, nullptr, 5, -1.0f, -1.0f, 1.0f, 1.0f), ippStsNullPtrErr);
}
