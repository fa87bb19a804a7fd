// The reverb's damped all-pass: delay, flat response, damping, mute, block runs.
#include "Allpass.h"

#include "HalloraTestSignals.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Hallora;
using HalloraTest::impulse;

namespace {

using Plain = Allpass<AllpassHelper::kPlain>;
using Nested = Allpass<AllpassHelper::kNested>;

template <typename T> std::vector<float> run(T& allpass, std::vector<float> samples)
{
    for (float& sample : samples) {
        allpass.processSample(sample);
    }
    return samples;
}

std::vector<double> toDouble(const std::vector<float>& samples)
{
    return std::vector<double>(samples.begin(), samples.end());
}

}   // namespace

TEST(AllpassTest, WithoutGainAndDampingItIsAPureDelay)
{
    for (float time : {1.0f, 100.0f, 263.0f, 9999.0f}) {
        SCOPED_TRACE(time);
        auto allpass = std::make_unique<Plain>();
        allpass->setGain(0.0f);
        allpass->setCut(0.0f);
        allpass->setTime(time);
        const std::vector<float> out = run(*allpass, impulse(10001, 0, 0.5f));
        EXPECT_EQ(HalloraTest::firstAbove(out, 1e-6f), static_cast<int>(time));
        EXPECT_NEAR(out[size_t(time)], 0.5f, 1e-6f);
        EXPECT_LT(HalloraTest::peakOf(out, size_t(time) + 1), 1e-6f);
    }
}

TEST(AllpassTest, WithoutDampingTheMagnitudeIsFlat)
{
    // The plain form and the nested one (an all-pass inside an all-pass loop) both pass every
    // frequency at 0 dB.
    auto plain = std::make_unique<Plain>();
    plain->setGain(0.5f);
    plain->setCut(0.0f);
    plain->setTime(100.0f);
    auto nested = std::make_unique<Nested>();
    nested->setGain(0.352f);
    nested->setCut(0.0f);
    nested->setTime(373.0f);
    nested->nested().setGain(0.372f);
    nested->nested().setCut(0.0f);
    nested->nested().setTime(383.0f);
    const std::vector<double> plainResponse = toDouble(run(*plain, impulse(20000)));
    const std::vector<double> nestedResponse = toDouble(run(*nested, impulse(60000)));
    for (double hz : {50.0, 440.0, 1000.0, 5000.0, 15000.0}) {
        SCOPED_TRACE(hz);
        EXPECT_NEAR(DspTest::magnitudeDbAt(plainResponse, hz, 44100.0), 0.0, 0.01);
        EXPECT_NEAR(DspTest::magnitudeDbAt(nestedResponse, hz, 44100.0), 0.0, 0.01);
    }
}

TEST(AllpassTest, DampingShortensTheHighFrequencyTail)
{
    // With the construction cut 0.1, the echoes lose more treble each round: after the first
    // echoes, the response carries less energy at 15 kHz than at 200 Hz.
    auto allpass = std::make_unique<Plain>();
    allpass->setGain(0.5f);
    allpass->setTime(100.0f);
    std::vector<float> out = run(*allpass, impulse(8000));
    std::fill(out.begin(), out.begin() + 150, 0.0f);
    const std::vector<double> tail = toDouble(out);
    EXPECT_LT(DspTest::magnitudeDbAt(tail, 15000.0, 44100.0),
              DspTest::magnitudeDbAt(tail, 200.0, 44100.0) - 3.0);
}

TEST(AllpassTest, MuteSilencesButPositionsContinue)
{
    auto allpass = std::make_unique<Nested>();
    allpass->setTime(373.0f);
    allpass->nested().setTime(383.0f);
    run(*allpass, DspTest::whiteNoise(1000));
    const int write = allpass->getWriteIndex();
    const int read = allpass->getReadIndex();
    allpass->mute();
    EXPECT_EQ(allpass->getWriteIndex(), write);
    EXPECT_EQ(allpass->getReadIndex(), read);
    // Silent up to the tiny constant that keeps the states away from denormal numbers.
    EXPECT_LT(HalloraTest::peakOf(run(*allpass, std::vector<float>(3000, 0.0f))), 1e-15f);
    // New input sounds again, with the delay the positions keep.
    std::vector<float> out = run(*allpass, impulse(400));
    EXPECT_GT(std::fabs(out[0]), 0.0f);
}

TEST(AllpassTest, BlocksGiveWhatSingleSamplesGive)
{
    // Times shorter than a block (20, 0) make such blocks run sample by sample; the damping's
    // grouped updates round differently, within single precision.
    struct Case
    {
        float outer, inner;
    };
    for (const Case c : {Case{373.0f, 383.0f}, Case{41.0f, 31.0f}, Case{20.0f, 383.0f}, Case{0.0f, 0.0f}}) {
        SCOPED_TRACE(c.outer);
        auto single = std::make_unique<Nested>();
        auto blocks = std::make_unique<Nested>();
        for (Nested* allpass : {single.get(), blocks.get()}) {
            allpass->setGain(0.424f);
            allpass->setTime(c.outer);
            allpass->nested().setGain(0.48f);
            allpass->nested().setTime(c.inner);
        }
        const std::vector<float> input = DspTest::whiteNoise(Nested::kRingLength + 3000);
        const std::vector<float> expected = HalloraTest::runInBlocks(
            input, {1}, [&](float& x) { single->processSample(x); },
            [&](float* x, int n) { single->processBlock(x, n); });
        const std::vector<float> got = HalloraTest::runInBlocks(
            input, {64, 17, 3, 64, 1, 40}, [&](float& x) { blocks->processSample(x); },
            [&](float* x, int n) { blocks->processBlock(x, n); });
        EXPECT_LT(HalloraTest::largestDifference(got, expected), 1e-5f);
        EXPECT_EQ(blocks->getWriteIndex(), single->getWriteIndex());
        EXPECT_EQ(blocks->getReadIndex(), single->getReadIndex());
    }
}
