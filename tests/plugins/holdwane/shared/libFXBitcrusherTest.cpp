// Bit reducer: quantisation levels, hold lengths, mix and bypass, measured on signals.
#include "libFXBitcrusher.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

using libFX::libFXBitcrusher;

namespace {

struct Stereo
{
    std::vector<float> left;
    std::vector<float> right;
};

Stereo run(libFXBitcrusher& crusher, const std::vector<float>& input)
{
    Stereo out{std::vector<float>(input.size()), std::vector<float>(input.size())};
    std::vector<float> right(input.size());
    for (size_t i = 0; i < input.size(); ++i) {
        right[i] = -input[i];
    }
    float* in[2] = {const_cast<float*>(input.data()), right.data()};
    float* outs[2] = {out.left.data(), out.right.data()};
    crusher.process(in, outs, static_cast<int>(input.size()), 0.0);
    return out;
}

std::vector<float> ramp(int length)
{
    std::vector<float> samples(static_cast<size_t>(length));
    for (int i = 0; i < length; ++i) {
        samples[static_cast<size_t>(i)] =
            -1.0f + 2.0f * static_cast<float>(i) / static_cast<float>(length - 1);
    }
    return samples;
}

libFXBitcrusher makeCrusher(float resolution, float rateHz, float mix, float sampleRate = 44100.0f)
{
    libFXBitcrusher crusher;
    crusher.setSampleRate(sampleRate);
    crusher.setParameter(libFXBitcrusher::kResolution, resolution);
    crusher.setParameter(libFXBitcrusher::kRate, rateHz);
    crusher.setParameter(libFXBitcrusher::kMix, mix);
    return crusher;
}

// Lengths of the runs of equal consecutive output values.
std::vector<int> runLengths(const std::vector<float>& samples)
{
    std::vector<int> runs;
    int length = 1;
    for (size_t i = 1; i < samples.size(); ++i) {
        if (samples[i] == samples[i - 1]) {
            ++length;
        } else {
            runs.push_back(length);
            length = 1;
        }
    }
    return runs;
}

}   // namespace

TEST(libFXBitcrusherTest, LevelsFromResolution)
{
    struct Case
    {
        float resolution;
        float levels;
        float tolerance;
    };
    const Case cases[] = {{1.0f, 16002.0f, 0.01f}, {0.5f, 33.87f, 0.01f}, {0.0f, 2.0f, 0.0001f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.resolution);
        EXPECT_NEAR(makeCrusher(c.resolution, 44100.0f, 1.0f).getLevels(), c.levels, c.tolerance);
    }
}

TEST(libFXBitcrusherTest, QuantisedValuesOnARamp)
{
    // Resolution 0: two levels, a step of 0.5, truncated toward zero.
    {
        libFXBitcrusher crusher = makeCrusher(0.0f, 44100.0f, 1.0f);
        const Stereo out = run(crusher, ramp(2001));
        std::set<float> values(out.left.begin(), out.left.end());
        EXPECT_EQ(values, (std::set<float>{-1.0f, -0.5f, 0.0f, 0.5f, 1.0f}));
        EXPECT_EQ(out.left[1500], 0.5f);     // +0.5 .. +0.999 -> 0.5
        EXPECT_EQ(out.left[600], -0.0f);     // -0.4 -> 0 (toward zero)
        EXPECT_EQ(out.right[1500], -0.5f);   // the right channel mirrors
    }
    // Resolution 0.5: about 33.9 levels; every output is a whole multiple of the level step.
    {
        libFXBitcrusher crusher = makeCrusher(0.5f, 44100.0f, 1.0f);
        const float step = 1.0f / crusher.getLevels();
        const Stereo out = run(crusher, ramp(4001));
        std::set<float> values(out.left.begin(), out.left.end());
        EXPECT_EQ(values.size(), 2u * 33u + 1u);
        for (float v : values) {
            EXPECT_NEAR(v / step, std::round(v / step), 1e-3);
        }
    }
}

TEST(libFXBitcrusherTest, HoldLengths)
{
    struct Case
    {
        float rateHz;
        float sampleRate;
        double meanHold;   // samples per new value
        double tolerance;
    };
    const Case cases[] = {
        {44100.0f, 44100.0f, 1.0, 0.0},             // a new value every sample
        {5000.0f, 44100.0f, 1.0 / 0.018375, 0.5},   // about every 54 samples
        {0.0f, 44100.0f, 100.0, 0.5},               // hold step 0.01
        {5000.0f, 88200.0f, 2.0 / 0.018375, 1.0},   // twice as long at twice the rate
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rateHz);
        libFXBitcrusher crusher = makeCrusher(1.0f, c.rateHz, 1.0f, c.sampleRate);
        // A ramp that changes every sample, so each held value shows as one run.
        std::vector<float> input(20000);
        for (size_t i = 0; i < input.size(); ++i) {
            input[i] = static_cast<float>(i) * 1e-5f;
        }
        const Stereo out = run(crusher, input);
        const std::vector<int> runs = runLengths(out.left);
        ASSERT_GT(runs.size(), 10u);
        // The first run is the start-up silence; average the whole ones after it.
        double sum = 0.0;
        for (size_t i = 1; i < runs.size(); ++i) {
            sum += runs[i];
        }
        const double mean = sum / static_cast<double>(runs.size() - 1);
        EXPECT_NEAR(mean, c.meanHold, c.tolerance);
        // The fractional phase is carried: runs differ by at most one sample.
        for (size_t i = 1; i < runs.size(); ++i) {
            EXPECT_LE(std::abs(runs[i] - static_cast<int>(c.meanHold)), 1);
        }
    }
}

TEST(libFXBitcrusherTest, TransparentSettingsMixAndBypass)
{
    const std::vector<float> input = ramp(1000);
    struct Case
    {
        const char* what;
        float resolution;
        float rateHz;
        float mix;
        bool bypass;
    };
    const Case cases[] = {
        {"resolution 1, rate 44100, mix 1", 1.0f, 44100.0f, 1.0f, false},
        {"mix 0", 0.0f, 100.0f, 0.0f, false},
        {"bypass", 0.0f, 100.0f, 1.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        libFXBitcrusher crusher = makeCrusher(c.resolution, c.rateHz, c.mix);
        crusher.setBypass(c.bypass);
        const Stereo out = run(crusher, input);
        for (size_t i = 0; i < input.size(); ++i) {
            ASSERT_EQ(out.left[i], input[i]) << i;
            ASSERT_EQ(out.right[i], -input[i]) << i;
        }
    }
    // Half mix lies halfway between the dry and the reduced sample.
    libFXBitcrusher half = makeCrusher(0.0f, 44100.0f, 0.5f);
    const Stereo out = run(half, std::vector<float>{0.7f});
    EXPECT_FLOAT_EQ(out.left[0], 0.6f);
}

TEST(libFXBitcrusherTest, ResetClearsTheHeldSample)
{
    libFXBitcrusher crusher = makeCrusher(1.0f, 0.0f, 1.0f);
    std::vector<float> loud(300, 0.8f);
    run(crusher, loud);
    crusher.reset();
    // Right after reset the hold phase starts at 0, so the first 99 samples hold silence.
    const Stereo out = run(crusher, std::vector<float>(50, 0.3f));
    for (float v : out.left) {
        EXPECT_EQ(v, 0.0f);
    }
}
