// The stereo cascade against each channel's own cascade: the same filter up to rounding, its state
// cleared by reset, and new coefficients taken over without touching the state.
#include "tavic/StereoBiquadCascade.h"
#include "tavic/EllipticSubBandFilter.h"

#include "../../../../dsp/FilterResponse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using tavic::EllipticSubBandFilter;
using tavic::StereoBiquadCascade;
using Pair = StereoBiquadCascade::SamplePair;

namespace {

void design(EllipticSubBandFilter& filter, double factor)
{
    filter.__update_coefs(factor);
}

}   // namespace

TEST(StereoBiquadCascadeTest, RunsBothChannelsAsTheirOwnCascades)
{
    EllipticSubBandFilter left;
    EllipticSubBandFilter right;
    design(left, 2.0);
    design(right, 3.0);
    StereoBiquadCascade stereo;
    stereo.copyCoefficients(left, right);
    ASSERT_EQ(stereo.getNumStages(), EllipticSubBandFilter::kStages);

    const std::vector<float> noiseLeft = DspTest::whiteNoise(4000, 5u);
    const std::vector<float> noiseRight = DspTest::whiteNoise(4000, 6u);
    double worst = 0.0;
    for (size_t i = 0; i < noiseLeft.size(); ++i) {
        if (i == 2000) {
            // New designs mid-stream: the state goes on.
            design(left, 1.5);
            design(right, 4.0);
            stereo.copyCoefficients(left, right);
        }
        const Pair y = stereo.process(Pair{noiseLeft[i], noiseRight[i]});
        worst = std::max(worst, std::fabs(y[0] - left.process(noiseLeft[i])));
        worst = std::max(worst, std::fabs(y[1] - right.process(noiseRight[i])));
    }
    EXPECT_LT(worst, 1e-12);

    // Reset clears the state: an impulse gives the designs' impulse responses again.
    stereo.reset();
    left.reset();
    right.reset();
    for (int i = 0; i < 200; ++i) {
        const double x = i == 0 ? 1.0 : 0.0;
        const Pair y = stereo.process(Pair{x, -x});
        ASSERT_NEAR(y[0], left.process(x), 1e-12) << i;
        ASSERT_NEAR(y[1], right.process(-x), 1e-12) << i;
    }
}

TEST(StereoBiquadCascadeTest, PassesItsInputUntilGivenCoefficients)
{
    StereoBiquadCascade stereo;
    EXPECT_EQ(stereo.getNumStages(), 0);
    const Pair y = stereo.process(Pair{0.25, -0.5});
    EXPECT_EQ(y[0], 0.25);
    EXPECT_EQ(y[1], -0.5);
    // Fresh filters are pass-through: so is the stereo cascade built from them.
    EllipticSubBandFilter left;
    EllipticSubBandFilter right;
    stereo.copyCoefficients(left, right);
    for (int i = 0; i < 10; ++i) {
        const Pair z = stereo.process(Pair{double(i), -double(i)});
        ASSERT_EQ(z[0], double(i));
        ASSERT_EQ(z[1], -double(i));
    }
}
