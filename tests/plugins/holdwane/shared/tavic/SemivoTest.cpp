// Grain pitch stage: octave shifts by FFT peak, a clean half-grain delay at unity pitch, level
// windows, the dry path across the line wrap, grain-length limits and the anti-aliasing filter.
#include "tavic/Semivo.h"
#include "../SignalHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

using tavic::Semivo;

namespace {

std::vector<double> runMono(Semivo& stage, const std::vector<float>& input)
{
    std::vector<double> output(input.size());
    for (size_t i = 0; i < input.size(); ++i) {
        double left = input[i];
        double right = input[i];
        stage.processSample(left, right);
        output[i] = left;
    }
    return output;
}

// A deterministic noise in -1 .. 1 with no period shorter than 2003 samples.
std::vector<float> noise(size_t length)
{
    std::vector<float> samples(length);
    for (size_t i = 0; i < length; ++i) {
        samples[i] = static_cast<float>((i * 7919 + 13) % 2003) / 1001.5f - 1.0f;
    }
    return samples;
}

}   // namespace

TEST(SemivoTest, OctaveShiftsMoveTheSpectralPeak)
{
    // Grains of a fixed length G put a transposed tone on a comb of lines f + n / G. With G = 4410
    // samples (100 ms) the comb is 10 Hz apart, so 880 Hz and 220 Hz are lines of it and the peak
    // shows the transposition itself. A target of 100.51 ms makes the glide stop just above 100 ms.
    struct Case
    {
        double semitones;
        double expectedHz;
    };
    const Case cases[] = {{12.0, 880.0}, {-12.0, 220.0}, {0.0, 440.0}, {24.0, 1760.0}};
    std::printf("semitones | peak Hz | expected Hz\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.semitones);
        auto stage = std::make_unique<Semivo>();
        stage->setGrainLength(100.51);
        stage->setDetuneCoarse(c.semitones);
        const std::vector<double> output = runMono(*stage, HoldwaneTest::sine(440.0, 44100.0, 3 * 44100));
        EXPECT_EQ(stage->getGrainSamples(), 4410);
        const double peak = HoldwaneTest::averagedFftPeakHz(output, 44100, output.size(), 15, 44100.0);
        std::printf("%9.0f | %7.2f | %7.2f\n", c.semitones, peak, c.expectedHz);
        EXPECT_NEAR(peak, c.expectedHz, 0.5);
    }
}

TEST(SemivoTest, UnityPitchIsAHalfGrainDelay)
{
    auto stage = std::make_unique<Semivo>();
    stage->setDetuneCoarse(0.0);
    EXPECT_EQ(stage->getGrainSamples(), 882);   // 20 ms
    EXPECT_EQ(stage->getHalfGrain(), 441);
    const std::vector<float> input = noise(20000);
    const std::vector<double> output = runMono(*stage, input);
    for (size_t i = 441; i < input.size(); ++i) {
        ASSERT_NEAR(output[i], input[i - 441], 1e-9) << i;
    }
}

TEST(SemivoTest, WindowsKeepASteadyLevel)
{
    // A constant input comes out constant at any pitch once the line is filled: the two windows
    // always sum to one.
    for (double semitones : {12.0, -12.0, 5.0, -36.0, 36.0}) {
        SCOPED_TRACE(semitones);
        auto stage = std::make_unique<Semivo>();
        stage->setDetuneCoarse(semitones);
        const std::vector<double> output = runMono(*stage, std::vector<float>(20000, 0.5f));
        for (size_t i = 5000; i < output.size(); ++i) {
            // A tap half a sample from the write position reads the slot written next, at a
            // window weight of about 3e-6: a deviation near -120 dB.
            ASSERT_NEAR(output[i], 0.5, 1e-6) << i;
        }
    }
}

TEST(SemivoTest, DryPathStaysAHalfGrainBehindAcrossTheLineWrap)
{
    auto stage = std::make_unique<Semivo>();
    stage->setMix(0.0);
    stage->setDetuneCoarse(12.0);
    const size_t length = Semivo::kLineLength + 20000;
    std::vector<float> input(length);
    for (size_t i = 0; i < length; ++i) {
        input[i] = static_cast<float>(i % 1000) / 1000.0f;
    }
    const std::vector<double> output = runMono(*stage, input);
    for (size_t i = 441; i < length; ++i) {
        ASSERT_EQ(output[i], static_cast<double>(input[i - 441])) << i;
    }
}

TEST(SemivoTest, GrainLengthLimitsAndGlide)
{
    auto stage = std::make_unique<Semivo>();
    const double tooLongMs = 262134.0 / 44.1;   // needs 262134 samples: no room in the line
    for (double ms : {0.5, 0.0, -3.0, tooLongMs}) {
        SCOPED_TRACE(ms);
        stage->setGrainLength(ms);
        EXPECT_EQ(stage->getTargetGrainLength(), 20.0);
    }
    stage->setGrainLength(5943.0);   // 262086 samples: fits
    EXPECT_EQ(stage->getTargetGrainLength(), 5943.0);

    // The length in use glides and stops within 0.5 ms of the target.
    auto gliding = std::make_unique<Semivo>();
    gliding->setGrainLength(25.0);
    EXPECT_EQ(gliding->getHalfGrain(), 441);   // nothing moves before processing
    runMono(*gliding, std::vector<float>(44100, 0.0f));
    EXPECT_NEAR(gliding->getGrainLengthInUse(), 24.5, 0.01);
    EXPECT_EQ(gliding->getGrainSamples() % 2, 0);
    EXPECT_EQ(gliding->getHalfGrain(), gliding->getGrainSamples() / 2);
}

TEST(SemivoTest, AntiAliasingFilterRemovesWhatWouldFoldBack)
{
    // One octave up, 15 kHz would land at 30 kHz and fold back to 14.1 kHz; the filter removes it.
    std::printf("anti-alias | output level dB\n");
    double levels[2] = {0.0, 0.0};
    for (int antiAlias = 0; antiAlias < 2; ++antiAlias) {
        auto stage = std::make_unique<Semivo>();
        stage->setAntiAlias(antiAlias != 0);
        stage->setDetuneCoarse(12.0);
        const std::vector<double> output = runMono(*stage, HoldwaneTest::sine(15000.0, 44100.0, 44100));
        levels[antiAlias] = HoldwaneTest::rmsDb(output, 22050, 44100);
        std::printf("%10d | %8.2f\n", antiAlias, levels[antiAlias]);
    }
    EXPECT_GT(levels[0], -12.0);
    EXPECT_LT(levels[1], -80.0);
    // A low tone comes out as it does without the filter: its octave lies in the pass band.
    const std::vector<float> input = HoldwaneTest::sine(440.0, 44100.0, 44100);
    double lowLevels[2] = {0.0, 0.0};
    for (int antiAlias = 0; antiAlias < 2; ++antiAlias) {
        auto stage = std::make_unique<Semivo>();
        stage->setAntiAlias(antiAlias != 0);
        stage->setDetuneCoarse(12.0);
        lowLevels[antiAlias] = HoldwaneTest::rmsDb(runMono(*stage, input), 22050, 44100);
    }
    EXPECT_NEAR(lowLevels[1], lowLevels[0], 0.1);
}

TEST(SemivoTest, FineDetuneAddsCents)
{
    // Coarse and fine add up: 11 semitones and 100 cents are an octave, as are 13 down and 100 up.
    struct Case
    {
        double coarse;
        double cents;
        double expectedHz;
    };
    const Case cases[] = {{11.0, 100.0, 880.0}, {-13.0, 100.0, 220.0}, {12.0, -1200.0, 440.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coarse);
        auto stage = std::make_unique<Semivo>();
        stage->setGrainLength(100.51);
        stage->setDetuneCoarse(c.coarse);
        stage->setDetuneFine(c.cents);
        const std::vector<double> output = runMono(*stage, HoldwaneTest::sine(440.0, 44100.0, 3 * 44100));
        EXPECT_NEAR(HoldwaneTest::averagedFftPeakHz(output, 44100, output.size(), 15, 44100.0), c.expectedHz,
                    0.5);
    }
}

TEST(SemivoTest, FeedbackRepeatsEveryHalfGrain)
{
    // No detune, 90 % feedback: what is written is the input plus 0.9 x the line half a grain ago,
    // so an impulse comes back every 441 samples, 0.9 times as loud each time.
    auto stage = std::make_unique<Semivo>();
    stage->setDetuneCoarse(0.0);
    stage->setFeedback(0.9);
    std::vector<float> impulse(5000, 0.0f);
    impulse[0] = 1.0f;
    const std::vector<double> output = runMono(*stage, impulse);
    double expected = 1.0;
    for (size_t i = 0; i < output.size(); ++i) {
        if (i > 0 && i % 441 == 0) {
            ASSERT_NEAR(output[i], expected, 1e-9) << i;
            expected *= 0.9;
        } else {
            ASSERT_NEAR(output[i], 0.0, 1e-9) << i;
        }
    }
}

TEST(SemivoTest, ResetSilencesAndTakesTheRequestedGrainAtOnce)
{
    auto stage = std::make_unique<Semivo>();
    stage->setDetuneCoarse(5.0);
    stage->setFeedback(0.9);
    stage->setAntiAlias(true);
    runMono(*stage, HoldwaneTest::sine(1000.0, 44100.0, 10000));
    stage->setGrainLength(50.0);   // 2205 samples, made even: 2206

    stage->reset();
    EXPECT_EQ(stage->getGrainSamples(), 2206);
    EXPECT_EQ(stage->getDistance1(), 2206.0);
    // Silent but for the filters' guard against denormal numbers (2^-126 per sample).
    for (double sample : runMono(*stage, std::vector<float>(5000, 0.0f))) {
        ASSERT_NEAR(sample, 0.0, 1e-30);
    }
    // Unity pitch after a reset: the input a half grain late from the first frame on.
    stage->setDetuneCoarse(0.0);
    stage->setFeedback(0.0);
    stage->reset();
    const std::vector<float> noise = HoldwaneTest::sine(1234.5, 44100.0, 4000);
    const std::vector<double> output = runMono(*stage, noise);
    for (size_t i = 0; i < output.size(); ++i) {
        const double expected = i < 1103 ? 0.0 : noise[i - 1103];
        ASSERT_NEAR(output[i], expected, 1e-5) << i;
    }
}

TEST(SemivoTest, AntiAliasFilterGlidesToTheOctaveInAbout110Frames)
{
    // The sub-division moves 10 % of the way per frame: from 1 to within 1e-5 of 2 takes 110 frames,
    // after which it is no longer redesigned.
    auto stage = std::make_unique<Semivo>();
    stage->setDetuneCoarse(0.0);
    stage->setAntiAliasing(true);
    stage->setDetuneCoarse(12.0);
    runMono(*stage, std::vector<float>(105, 0.1f));
    EXPECT_GT(std::fabs(stage->getFilter(0).getCurrentFactor() - 2.0), 1e-5);
    runMono(*stage, std::vector<float>(5, 0.1f));
    const double settled = stage->getFilter(0).getCurrentFactor();
    EXPECT_NEAR(settled, 2.0, 1e-5);
    runMono(*stage, std::vector<float>(100, 0.1f));
    EXPECT_EQ(stage->getFilter(0).getCurrentFactor(), settled);
    EXPECT_EQ(stage->getFilter(1).getCurrentFactor(), settled);
}

TEST(SemivoTest, SwitchingAntiAliasingOnWhileTransposingFiltersAtOnce)
{
    // Switched on while an octave up, the filters start from the octave's design at once: the
    // 15 kHz tone's alias at 14.1 kHz is gone within a grain of the switch.
    auto stage = std::make_unique<Semivo>();
    stage->setDetuneCoarse(12.0);
    const std::vector<float> tone = HoldwaneTest::sine(15000.0, 44100.0, 20000);
    const std::vector<double> before = runMono(*stage, tone);
    stage->setAntiAliasing(true);
    EXPECT_EQ(stage->getFilter(0).getCurrentFactor(), 2.0);
    const std::vector<double> after = runMono(*stage, tone);
    EXPECT_GT(HoldwaneTest::rmsDb(before, 10000, 20000), -12.0);
    EXPECT_LT(HoldwaneTest::rmsDb(after, 2000, 20000), -80.0);
}

TEST(SemivoTest, UnityPitchIsAHalfGrainCombAcrossTheLineWrapInBlocksOfAnyLength)
{
    // At unity pitch the taps stand at a grain (window 0) and half a grain h (window 1), so the
    // wet output is the line h back and with feedback f the stage is a comb: wet[n] = x[n - h] +
    // f wet[n - h], mixed with the input delayed by h. Blocks of many lengths run it past the end
    // of the line, where the write position, the taps and the dry read wrap.
    struct Case
    {
        double feedback;
        double mix;
    };
    const Case cases[] = {{0.0, 1.0}, {0.4, 0.7}};
    const int length = Semivo::kLineLength + 3000;
    const std::vector<float> input = noise(static_cast<size_t>(length));
    const int sizes[] = {1000, 64, 1, 700, 513, 4096, 441, 440};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.feedback);
        auto stage = std::make_unique<Semivo>();
        stage->setDetuneCoarse(0.0);
        stage->setFeedback(c.feedback);
        stage->setMix(c.mix);
        const int h = stage->getHalfGrain();
        std::vector<float> left = input;
        std::vector<float> right(input.size());
        for (size_t i = 0; i < input.size(); ++i) {
            right[i] = -0.5f * input[i];
        }
        for (int at = 0, k = 0; at < length; ++k) {
            const int n = std::min(sizes[k % 8], length - at);
            stage->processStereo(&left[size_t(at)], &right[size_t(at)], n);
            at += n;
        }
        std::vector<double> wet(input.size(), 0.0);
        for (size_t i = size_t(h); i < input.size(); ++i) {
            wet[i] = input[i - size_t(h)] + c.feedback * wet[i - size_t(h)];
        }
        for (size_t i = 0; i < input.size(); ++i) {
            const double dry = i >= size_t(h) ? input[i - size_t(h)] : 0.0;
            const double expected = dry + (wet[i] - dry) * c.mix;
            ASSERT_NEAR(left[i], expected, 1e-6) << i;
            ASSERT_NEAR(right[i], -0.5 * expected, 1e-6) << i;
        }
    }
}
