// libFX::CFX_Vocorra: the three vowel bands where their coefficients put them, mix, crusher hold,
// LFO phases and their re-synchronisation, and recovery from non-finite input.
#include "CFX_Vocorra.h"
#include "VocorraTestSignals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using libFX::CFX_Vocorra;
using namespace VocorraTest;

namespace {

constexpr float kRate = 44100.0f;

void setUp(CFX_Vocorra& engine, float rate, float lfoHz, float formant, float mix, float robotizeHz)
{
    engine.setSampleRate(rate);
    engine.setParameter(CFX_Vocorra::kLfoRate, lfoHz);
    engine.setParameter(CFX_Vocorra::kFormant, formant);
    engine.setParameter(CFX_Vocorra::kMix, mix);
    engine.setParameter(CFX_Vocorra::kCrusherRate, robotizeHz);
}

Stereo render(CFX_Vocorra& engine, const Stereo& in, int block = 64)
{
    return TestTones::renderBlocks(
        [&engine](float** ins, float**, float** outs, int n, float*) { engine.process(ins, outs, n, 0.0); },
        in, nullptr, block);
}

// Where a state-variable band with coefficient f peaks: f = 2 sin(pi fc / rate).
double bandPeakHz(double coefficient, double rate)
{
    return rate / M_PI * std::asin(coefficient / 2.0);
}

}   // namespace

TEST(CFX_VocorraTest, BandsPeakWhereTheirCoefficientsPutThem)
{
    // The LFO at rest: every block starts at phase 0, so the vowel position is fixed by the vowel
    // shift (channel 0) and the stereo phase offset (channel 1).
    struct Case
    {
        float shift;
        float formant;
        float stereoPhase;
        int channel;
        float v;   // the vowel position this gives
    };
    const Case cases[] = {
        {0.0f, 0.5f, 0.0f, 0, 1.0f},
        {0.5f, 0.5f, 0.0f, 0, 0.0f},
        {0.0f, 1.0f, 0.0f, 0, 1.0f},
        {0.0f, 0.5f, 0.25f, 1, 0.5f},
    };
    const Stereo input = stereoOf(noise(1 << 16));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "shift " << c.shift << " formant " << c.formant << " channel " << c.channel);
        CFX_Vocorra engine;
        setUp(engine, kRate, 0.0f, c.formant, 1.0f, 44100.0f);
        engine.setParameter(CFX_Vocorra::kStereoPhase, c.stereoPhase);
        engine.setVowelShift(c.shift);
        const Stereo out = render(engine, input);
        const std::vector<float>& played = c.channel == 0 ? out.left : out.right;
        const std::vector<double> magnitude = transferMagnitude(input.left, played, 13);
        const double binHz = kRate / 8192.0;

        const double k = (1.5 * c.formant + 0.5) * 6.0 / kRate;
        const double coefficients[3] = {(2250.0 - 1400.0 * c.v) * k, (2900.0 - 700.0 * c.v) * k,
                                        (270.0 + 1513.0 * c.v - 1468.0 * c.v * c.v) * k};
        for (double f : coefficients) {
            const double expected = bandPeakHz(f, kRate);
            const double measured = peakHzBetween(magnitude, binHz, 0.93 * expected, 1.07 * expected);
            EXPECT_NEAR(measured, expected, 0.01 * expected) << "band at " << expected << " Hz";
        }
    }
}

TEST(CFX_VocorraTest, MixZeroPassesTheInputUntouched)
{
    // The LFO running and the crusher at its strongest: with mix 0 neither is heard.
    CFX_Vocorra engine;
    setUp(engine, kRate, 3.0f, 0.8f, 0.0f, 8000.0f);
    engine.setParameter(CFX_Vocorra::kStereoPhase, 0.3f);
    const Stereo input = stereoOf(noise(20000));
    const Stereo out = render(engine, input, 44);
    EXPECT_EQ(out.left, input.left);
    EXPECT_EQ(out.right, input.right);
}

TEST(CFX_VocorraTest, RobotizeHoldsEachSampleForTheCrushersPeriod)
{
    // Hold increment h = (1 - 15a / (14a + 1)) x 0.99 + 0.01 with a = 1 - R / 44100, scaled by
    // 44100 / rate: a sample is held for 1 / h samples.
    struct Case
    {
        float robotizeHz;
        float rate;
        double heldSamples;
    };
    const Case cases[] = {{8000.0f, 44100.0f, 41.0}, {8000.0f, 88200.0f, 82.0}, {44100.0f, 44100.0f, 1.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.robotizeHz << " Hz at " << c.rate);
        CFX_Vocorra engine;
        setUp(engine, c.rate, 1.0f, 0.5f, 1.0f, c.robotizeHz);
        const Stereo out = render(engine, stereoOf(noise(44100)), 44);
        // At mix 1 the output is the held sample up to the rounding of in + (held - in).
        int changes = 0;
        for (size_t i = 1; i < out.left.size(); ++i) {
            changes += std::fabs(out.left[i] - out.left[i - 1]) > 1e-4f ? 1 : 0;
        }
        ASSERT_GT(changes, 0);
        EXPECT_NEAR(double(out.left.size()) / changes, c.heldSamples, 0.02 * c.heldSamples);
    }
}

TEST(CFX_VocorraTest, LfoPhasesAdvanceApartAndStandStillAtRateZero)
{
    struct Case
    {
        float lfoHz;
        float stereoPhase;
        int frames;
        float left;   // phases after the frames, in blocks of 441
        float right;
    };
    const Case cases[] = {
        {2.0f, 0.0f, 11025, 0.5f, 0.5f},     // a quarter second at 2 Hz: half a cycle
        {2.0f, 0.25f, 11025, 0.5f, 0.75f},   // channel 1 a quarter cycle ahead
        {1.0f, 0.75f, 22050, 0.5f, 0.25f},   // wrapped
        {0.0f, 0.5f, 4410, 0.0f, 0.5f},      // at rest: both start every block at 0 and the offset
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lfoHz << " Hz, offset " << c.stereoPhase);
        CFX_Vocorra engine;
        setUp(engine, kRate, c.lfoHz, 0.5f, 0.5f, 44100.0f);
        engine.setParameter(CFX_Vocorra::kStereoPhase, c.stereoPhase);
        render(engine, Stereo(size_t(c.frames)), 441);
        EXPECT_NEAR(engine.getLfoPhase(0), c.left, 1e-4f);
        EXPECT_NEAR(engine.getLfoPhase(1), c.right, 1e-4f);
    }
}

TEST(CFX_VocorraTest, ResetLfoTakesThePositionWithinThePeriod)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        float lfoHz;
        float position;
        float phase;
    };
    const Case cases[] = {
        {2.0f, 33075.0f, 0.5f},                           // one and a half periods of 22050 samples
        {2.0f, -11025.0f, 0.5f},                          // the magnitude counts
        {4.0f, 0.0f, 0.0f},      {0.0f, 1000.0f, 0.0f},   // no rate: both phases 0
        {2.0f, nan, 0.3f},                                // no position: the phases stay
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lfoHz << " Hz at " << c.position);
        CFX_Vocorra engine;
        setUp(engine, kRate, 0.3f * kRate, 0.5f, 0.5f, 44100.0f);
        render(engine, Stereo(1), 1);   // one sample at 0.3 cycles per sample
        engine.setParameter(CFX_Vocorra::kLfoRate, c.lfoHz);
        engine.resetLfo(c.position);
        EXPECT_NEAR(engine.getLfoPhase(0), c.phase, 1e-5f);
        EXPECT_NEAR(engine.getLfoPhase(1), c.phase, 1e-5f);
    }
}

TEST(CFX_VocorraTest, EmptyBlocksAndUnknownSlotsChangeNothing)
{
    CFX_Vocorra engine;
    setUp(engine, kRate, 2.0f, 0.5f, 1.0f, 44100.0f);
    render(engine, stereoOf(noise(1000)), 100);
    const float phase = engine.getLfoPhase(0);
    Stereo out(4, 7.0f);
    Stereo in(4, 1.0f);
    float* ins[2] = {in.left.data(), in.right.data()};
    float* outs[2] = {out.left.data(), out.right.data()};
    engine.process(ins, outs, 0, 0.0);
    EXPECT_EQ(engine.getLfoPhase(0), phase);
    EXPECT_EQ(out.left, std::vector<float>(4, 7.0f));

    for (int slot : {-1, 7, 100}) {
        engine.setParameter(slot, 0.25f);
    }
    engine.setParameter(CFX_Vocorra::kFormant, std::numeric_limits<float>::quiet_NaN());
    engine.setParameter(CFX_Vocorra::kMix, std::numeric_limits<float>::infinity());
    for (int slot = 0; slot < CFX_Vocorra::kNumSlots; ++slot) {
        EXPECT_NE(engine.getParameter(slot), 0.25f) << slot;
    }
    EXPECT_EQ(engine.getParameter(CFX_Vocorra::kFormant), 0.5f);
    EXPECT_EQ(engine.getParameter(CFX_Vocorra::kWetGain), 1.0f);
    EXPECT_EQ(engine.getParameter(CFX_Vocorra::kDryGain), 0.0f);
}

TEST(CFX_VocorraTest, NonFiniteInputIsForgottenAfterItsBlock)
{
    // The LFO at rest, so a fresh engine plays the block after the damaged one exactly alike.
    for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        SCOPED_TRACE(bad);
        CFX_Vocorra engine, fresh;
        setUp(engine, kRate, 0.0f, 0.7f, 0.8f, 20000.0f);
        setUp(fresh, kRate, 0.0f, 0.7f, 0.8f, 20000.0f);
        Stereo damaged = stereoOf(noise(64, 3u));
        damaged.left[10] = bad;
        EXPECT_TRUE(allFinite(render(engine, damaged).right));   // the clean channel
        const Stereo next = stereoOf(noise(512, 5u));
        const Stereo played = render(engine, next);
        EXPECT_TRUE(allFinite(played.left));
        EXPECT_EQ(played.left, render(fresh, next).left);
    }
}

TEST(CFX_VocorraTest, StaysBoundedAtEveryRateWithTheVowelSweeping)
{
    for (float rate : {22050.0f, 32000.0f, 44100.0f, 48000.0f, 88200.0f, 96000.0f, 192000.0f}) {
        SCOPED_TRACE(rate);
        CFX_Vocorra engine;
        setUp(engine, rate, 7.0f, 1.0f, 1.0f, 44100.0f);
        engine.setParameter(CFX_Vocorra::kStereoPhase, 0.5f);
        const Stereo out = render(engine, stereoOf(noise(size_t(rate) / 2, 9u, 1.0f)));
        EXPECT_TRUE(allFinite(out.left) && allFinite(out.right));
        EXPECT_LT(absMax(out.left), 20.0f);
    }
}

TEST(CFX_VocorraTest, NegativeVowelShiftsWrapWithinTheCycle)
{
    // A shift of -0.25 is the shift of 0.75: the vowel position stays within 0 .. 1 and the bands
    // keep positive coefficients.
    const Stereo input = stereoOf(noise(4410, 6u));
    CFX_Vocorra negative, positive;
    for (CFX_Vocorra* engine : {&negative, &positive}) {
        setUp(*engine, kRate, 3.0f, 1.0f, 1.0f, 44100.0f);
    }
    negative.setVowelShift(-0.25f);
    positive.setVowelShift(0.75f);
    const Stereo out = render(negative, input);
    EXPECT_LT(absMax(out.left), 20.0f);
    const Stereo expected = render(positive, input);
    for (size_t i = 0; i < out.size(); ++i) {
        ASSERT_NEAR(out.left[i], expected.left[i], 1e-3f) << i;
    }
}

TEST(CFX_VocorraTest, StereoBlocksPlayEachChannelAsProcessChannelDoes)
{
    // process runs both channels in one pass and wraps phases by comparisons; processChannel runs
    // one channel the general way. Without a stereo phase offset both channels keep one phase, and
    // with the crusher passing every sample the two ways agree bit for bit, also for signals so
    // quiet that the bands' denormal guard matters.
    struct Case
    {
        float lfoHz, shift, amplitude;
    };
    const Case cases[] = {{2.0f, 0.0f, 0.5f}, {7.0f, 0.6f, 1e-15f}, {0.0f, -1.0f, 0.5f}, {3.0f, 1.0f, 0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.lfoHz << " Hz, shift " << c.shift << ", amplitude " << c.amplitude);
        CFX_Vocorra stereo, single;
        for (CFX_Vocorra* engine : {&stereo, &single}) {
            setUp(*engine, kRate, c.lfoHz, 0.8f, 0.7f, 44100.0f);
            engine->setVowelShift(c.shift);
        }
        Stereo input(4400);
        input.left = noise(4400, 11u, c.amplitude);
        input.right = noise(4400, 12u, c.amplitude);
        const Stereo played = render(stereo, input, 44);
        Stereo expected(input.size());
        for (size_t at = 0; at < input.size(); at += 44) {
            single.processChannel(input.left.data() + at, expected.left.data() + at, 0, 44, 0.3f, 0.7f);
            single.processChannel(input.right.data() + at, expected.right.data() + at, 1, 44, 0.3f, 0.7f);
        }
        EXPECT_EQ(played.left, expected.left);
        EXPECT_EQ(played.right, expected.right);
    }
}
