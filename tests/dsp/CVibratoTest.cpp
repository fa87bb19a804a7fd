// Vibrato: the one-sample read, the centre delay and swing on a ramp, fades, limits and bad input.
#include "CVibrato.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using DSP::FX::CVibrato;

namespace {

// The delay in samples that the vibrato applies at each output sample, read off a ramp input: a
// delay of d turns input n into n - d (linear interpolation is exact on a ramp).
std::vector<double> delaysOnRamp(CVibrato& vibrato, int n)
{
    std::vector<double> delays(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const float in = static_cast<float>(i) * 0.01f;
        float left = 0.0f;
        float right = 0.0f;
        vibrato.processSample(in, -in, &left, &right);
        delays[static_cast<size_t>(i)] = i - left / 0.01;
        EXPECT_FLOAT_EQ(right, -left);
    }
    return delays;
}

}   // namespace

TEST(CVibratoTest, DepthZeroDelaysByExactlyOneSample)
{
    // The initial state, also across the ring's wrap at 65535 samples.
    CVibrato vibrato;
    float previous[2] = {0.0f, 0.0f};
    for (int i = 0; i < 70000; ++i) {
        const float in[2] = {std::sin(0.01f * i), static_cast<float>((i * 7919) % 1000) / 1000.0f};
        float out[2];
        vibrato.processSample(in[0], in[1], &out[0], &out[1]);
        ASSERT_EQ(out[0], previous[0]) << i;
        ASSERT_EQ(out[1], previous[1]) << i;
        previous[0] = in[0];
        previous[1] = in[1];
    }
}

TEST(CVibratoTest, CentreDelayAndSwingFollowDepthAndRate)
{
    struct Case
    {
        float sampleRate;
        float depth;
        float rateHz;
        float centre;   // samples
    };
    const Case cases[] = {
        {44100.0f, 0.5f, 6.0f, 275.5f},
        {44100.0f, 1.0f, 2.0f, 1102.5f},
        {44100.0f, 2.0f, 2.0f, 1102.5f},   // clamped to 1
        {96000.0f, 0.5f, 8.0f, 600.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sampleRate << " Hz, depth " << c.depth);
        CVibrato vibrato;
        vibrato.setSampleRate(c.sampleRate);
        vibrato.setParameter(CVibrato::kRateHz, c.rateHz);
        vibrato.setParameter(CVibrato::kDepth, c.depth);
        EXPECT_FLOAT_EQ(vibrato.getCentreDelayTarget(), c.centre);

        const int settle = static_cast<int>(c.sampleRate);
        const int cycle = static_cast<int>(c.sampleRate / c.rateHz);
        const std::vector<double> delays = delaysOnRamp(vibrato, settle + 2 * cycle);
        const auto begin = delays.begin() + settle;
        const double lowest = *std::min_element(begin, delays.end());
        const double highest = *std::max_element(begin, delays.end());
        // The read is one sample behind: the delay swings from 1 to 2 x centre + 1, less the little
        // that the delay smoothing takes off the sweep.
        EXPECT_NEAR(lowest, 1.0, 0.01 * c.centre + 0.5);
        EXPECT_NEAR(highest, 2.0 * c.centre + 1.0, 0.01 * c.centre + 0.5);

        // The sweep repeats at the rate: count the crossings of the centre from below.
        int crossings = 0;
        int first = -1;
        int last = -1;
        for (size_t i = static_cast<size_t>(settle) + 1; i < delays.size(); ++i) {
            if (delays[i - 1] < c.centre + 1.0 && delays[i] >= c.centre + 1.0) {
                if (first < 0) {
                    first = static_cast<int>(i);
                }
                last = static_cast<int>(i);
                ++crossings;
            }
        }
        ASSERT_EQ(crossings, 2);
        EXPECT_NEAR(c.sampleRate / (last - first), c.rateHz, 0.01);
    }
}

TEST(CVibratoTest, SlowRateFadesTheModulationOut)
{
    CVibrato vibrato;
    vibrato.setParameter(CVibrato::kDepth, 1.0f);
    vibrato.setParameter(CVibrato::kRateHz, 0.01f);
    const std::vector<double> delays = delaysOnRamp(vibrato, 88200);
    // The fade takes a few thousand samples; afterwards only the one-sample read is left.
    EXPECT_NEAR(delays.back(), 1.0, 0.01);
    // And it comes back when the rate rises again.
    vibrato.setParameter(CVibrato::kRateHz, 6.0f);
    const std::vector<double> again = delaysOnRamp(vibrato, 88200);
    EXPECT_GT(*std::max_element(again.begin() + 44100, again.end()), 2000.0);
}

TEST(CVibratoTest, LimitsAndBadValues)
{
    // The centre delay never passes 65526 samples, whatever the rate.
    CVibrato huge;
    huge.setSampleRate(4.0e6f);
    huge.setParameter(CVibrato::kDepth, 1.0f);
    EXPECT_EQ(huge.getCentreDelayTarget(), CVibrato::kMaximumCentreDelay);
    for (int i = 0; i < 200000; ++i) {
        float l, r;
        huge.processSample(0.5f, 0.5f, &l, &r);
        ASSERT_TRUE(std::isfinite(l) && std::isfinite(r));
        ASSERT_LE(huge.getSmoothedDelay(), 65536.0f);
    }

    // Non-finite settings are ignored; non-finite input passes as silence and leaves nothing behind.
    CVibrato vibrato;
    vibrato.setParameter(CVibrato::kDepth, 0.5f);
    vibrato.setParameter(CVibrato::kDepth, std::nanf(""));
    vibrato.setParameter(CVibrato::kRateHz, INFINITY);
    vibrato.setSampleRate(std::nanf(""));
    EXPECT_FLOAT_EQ(vibrato.getCentreDelayTarget(), 275.5f);
    float l, r;
    vibrato.processSample(std::nanf(""), INFINITY, &l, &r);
    for (int i = 0; i < 70000; ++i) {
        vibrato.processSample(0.25f, 0.25f, &l, &r);
        ASSERT_TRUE(std::isfinite(l) && std::isfinite(r)) << i;
    }
    EXPECT_NEAR(l, 0.25f, 1e-6f);

    // clear() empties the rings: no old signal comes back.
    vibrato.clear();
    for (int i = 0; i < 2000; ++i) {
        vibrato.processSample(0.0f, 0.0f, &l, &r);
        ASSERT_EQ(l, 0.0f);
        ASSERT_EQ(r, 0.0f);
    }
}

TEST(CVibratoTest, ResetEmptiesTheRingsAndStartsTheDelayFromZero)
{
    CVibrato vibrato;
    vibrato.setParameter(CVibrato::kRateHz, 0.55f);
    vibrato.setParameter(CVibrato::kDepth, 1.0f);
    float l, r;
    for (int i = 0; i < 20000; ++i) {
        vibrato.processSample(0.5f, -0.5f, &l, &r);
    }
    ASSERT_GT(vibrato.getSmoothedDelay(), 100.0f);
    vibrato.reset();
    EXPECT_EQ(vibrato.getSmoothedDelay(), 0.0f);
    // Nothing of the old signal comes back, and the delay glides up again from one sample.
    const std::vector<double> delays = delaysOnRamp(vibrato, 4000);
    EXPECT_NEAR(delays[1], 1.0, 0.1);
    EXPECT_GT(delays.back(), 100.0);
}
