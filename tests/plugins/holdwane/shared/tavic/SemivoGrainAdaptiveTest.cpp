// The grain transposer at the host's rate: grain samples per rate, the half-grain delay there,
// grain-length limits that follow the rate, and the grain glide from 25 to 200 ms.
#include "tavic/SemivoGrainAdaptive.h"
#include "../SignalHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

using tavic::SemivoGrainAdaptive;

namespace {

std::unique_ptr<SemivoGrainAdaptive> makeStage(double rate, double grainMs)
{
    auto stage = std::make_unique<SemivoGrainAdaptive>();
    stage->setSampleRate(rate);
    stage->setGrainLengthInMilliseconds(grainMs);
    stage->setDetuneCoarse(0.0);
    stage->reset();
    return stage;
}

}   // namespace

TEST(SemivoGrainAdaptiveTest, GrainFollowsTheHostRate)
{
    struct Case
    {
        double rate;
        int grainSamples;
    };
    const Case cases[] = {
        {44100.0, 1102}, {48000.0, 1200}, {96000.0, 2400}, {192000.0, 4800}, {22050.0, 552}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        auto stage = makeStage(c.rate, 25.0);
        EXPECT_EQ(stage->getSampleRate(), c.rate);
        EXPECT_EQ(stage->getGrainSamples(), c.grainSamples);
        // No detune: the input half a grain late, from the first frame on.
        const std::vector<float> tone = HoldwaneTest::sine(997.0, c.rate, 3 * c.grainSamples);
        const int half = c.grainSamples / 2;
        for (size_t i = 0; i < tone.size(); ++i) {
            double left = tone[i];
            double right = -tone[i];
            stage->getSampleFrameStereo(left, right);
            const double expected = int(i) < half ? 0.0 : tone[i - size_t(half)];
            ASSERT_NEAR(left, expected, 1e-6) << i;
            ASSERT_NEAR(right, -expected, 1e-6) << i;
        }
    }
}

TEST(SemivoGrainAdaptiveTest, RefusedLengthsAndRatesChangeNothing)
{
    // 1365 ms fit the line at 192 kHz (262080 samples), 1366 ms do not.
    struct Case
    {
        double rate;
        double ms;
        double expectedMs;
    };
    const Case cases[] = {{44100.0, 0.5, 20.0},      {44100.0, 0.0, 20.0},       {44100.0, -5.0, 20.0},
                          {44100.0, 5943.0, 5943.0}, {192000.0, 1365.0, 1365.0}, {192000.0, 1366.0, 20.0},
                          {44100.0, 1.0, 1.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ms);
        auto stage = std::make_unique<SemivoGrainAdaptive>();
        stage->setSampleRate(c.rate);
        stage->setGrainLengthInMilliseconds(c.ms);
        EXPECT_EQ(stage->getGrainLengthInMilliseconds(), c.expectedMs);
        EXPECT_EQ(stage->getTargetGrainLength(), c.expectedMs);
    }
    auto stage = makeStage(48000.0, 25.0);
    for (double rate : {0.0, -48000.0, double(NAN), double(INFINITY)}) {
        stage->setSampleRate(rate);
        EXPECT_EQ(stage->getSampleRate(), 48000.0);
        EXPECT_EQ(stage->getGrainSamples(), 1200);
    }
}

TEST(SemivoGrainAdaptiveTest, GrainGlidesFrom25To200MsAndSettles)
{
    auto stage = makeStage(44100.0, 25.0);
    stage->setDetuneCoarse(7.0);
    stage->setGrainLengthInMilliseconds(200.0);
    EXPECT_EQ(stage->getTargetGrainLength(), 200.0);   // the request changes at once
    EXPECT_EQ(stage->getGrainSamples(), 1102);         // the grain in use glides
    double lastMs = stage->getGrainLengthInUse();
    int frames = 0;
    for (; frames < 44100; ++frames) {
        double left = 0.25;
        double right = 0.25;
        stage->getSampleFrameStereo(left, right);
        ASSERT_EQ(stage->getGrainSamples() % 2, 0) << frames;
        ASSERT_EQ(stage->getHalfGrain() * 2, stage->getGrainSamples());
        ASSERT_TRUE(std::isfinite(left));
        if (stage->getGrainLengthInUse() == lastMs) {
            break;
        }
        lastMs = stage->getGrainLengthInUse();
    }
    // 0.05 % of the difference per frame: from 175 ms away to within 0.5 ms takes about 11700.
    EXPECT_GT(frames, 11000);
    EXPECT_LT(frames, 12500);
    EXPECT_LE(200.0 - lastMs, 0.5);
    EXPECT_GT(200.0 - lastMs, 0.49);
}
