// Glide and settled multiplication of the smoothed stereo gain.
#include "CGain.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Runs a block of ones through the gain on both channels and returns the left output.
std::vector<float> gainOfOnes(DSP::CGain& gain, long n, std::vector<float>* right = nullptr)
{
    std::vector<float> left(n, 1.0f), other(n, 1.0f);
    float* io[2] = {left.data(), other.data()};
    gain.processReplace(io, n);
    if (right != nullptr)
        *right = other;
    return left;
}

}   // namespace

TEST(CGainTest, UnityByDefault)
{
    DSP::CGain gain;
    std::vector<float> left = {0.1f, -0.7f, 3.0f}, right = {1.0f, 2.0f, -3.0f};
    float* io[2] = {left.data(), right.data()};
    gain.processReplace(io, 3);
    EXPECT_EQ(left, (std::vector<float>{0.1f, -0.7f, 3.0f}));
    EXPECT_EQ(right, (std::vector<float>{1.0f, 2.0f, -3.0f}));
}

// One-sample blocks: the glide takes about 1840 samples to come within 1e-4, after which the
// gain multiplies by exactly 0.
TEST(CGainTest, StepToZeroSettlesAfterAbout1840Samples)
{
    DSP::CGain gain;
    gain.setGainCoeff(0.0f);
    long firstExactZero = -1;
    float previous = 1.0f;
    for (long i = 0; i < 3000 && firstExactZero < 0; ++i) {
        const float out = gainOfOnes(gain, 1)[0];
        if (i == 199) {
            EXPECT_NEAR(out, std::pow(0.995, 200), 1e-3);   // about one time constant
        }
        ASSERT_LT(out, previous) << i;
        previous = out;
        if (out == 0.0f)
            firstExactZero = i;
    }
    EXPECT_GE(firstExactZero, 1835);
    EXPECT_LE(firstExactZero, 1845);
    // Settled: further blocks are exact multiplications by the target.
    EXPECT_EQ(gainOfOnes(gain, 64), std::vector<float>(64, 0.0f));
}

// The distance is checked once per block: a long block keeps gliding to its end, and only the next
// block multiplies exactly.
TEST(CGainTest, BlockThatStartsGlidingGlidesToItsEnd)
{
    DSP::CGain gain;
    gain.setGainCoeff(0.0f);
    std::vector<float> right;
    const auto left = gainOfOnes(gain, 4096, &right);
    EXPECT_GT(left[4095], 0.0f);
    EXPECT_LT(left[4095], 1e-6f);
    EXPECT_EQ(left, right);   // both channels get the same gain per sample
    EXPECT_EQ(gainOfOnes(gain, 8), std::vector<float>(8, 0.0f));
}

TEST(CGainTest, GlideRisesTowardsALargerTarget)
{
    DSP::CGain gain;
    gain.setGainCoeff(2.0f);
    const auto out = gainOfOnes(gain, 200);
    EXPECT_NEAR(out[0], 1.005f, 1e-6);
    EXPECT_NEAR(out[199], 2.0f - std::pow(0.995, 200), 1e-3);
}

TEST(CGainTest, ResetJumpsToTheTarget)
{
    DSP::CGain gain;
    gain.setGainCoeff(0.5f);
    gain.reset();
    EXPECT_EQ(gainOfOnes(gain, 16), std::vector<float>(16, 0.5f));
    DSP::CGain empty;
    float* none[2] = {nullptr, nullptr};
    empty.processReplace(none, 0);
}

TEST(CGainTest, TargetThatIsNotFiniteIsIgnored)
{
    for (float bad : {std::nanf(""), INFINITY, -INFINITY}) {
        DSP::CGain gain;
        gain.setGainCoeff(0.5f);
        gain.reset();
        gain.setGainCoeff(bad);
        const std::vector<float> out = gainOfOnes(gain, 64);
        EXPECT_EQ(out.front(), 0.5f) << bad;
        EXPECT_EQ(out.back(), 0.5f) << bad;
    }
}
