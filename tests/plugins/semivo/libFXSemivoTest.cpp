// The Semivo engine on signals: its fixed latency by impulse, pitch by spectral peak, the
// anti-alias filters against the alias of a high tone, glides and whole steps, the detune split,
// rate changes, and input that is not a number.
#include "libFXSemivo.h"
#include "../../dsp/FilterResponse.h"
#include "SemivoTestSignals.h"
#include "SignalHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>

using libFX::libFXSemivo;
using namespace SemivoTest;

namespace {

// The input through the engine in blocks of one millisecond, as the effect asks for them.
Stereo render(libFXSemivo& engine, const Stereo& input)
{
    return TestTones::renderBlocks([&engine](float** in, float**, float** out, int frames,
                                             float*) { engine.process(in, out, frames, 0.0); },
                                   input, nullptr, std::max(1, int(engine.getSampleRate() * 0.001f)));
}

// An engine at the rate with the effect's defaults but whole steps, reset so that the grain in use
// is the one asked for.
std::unique_ptr<libFXSemivo> makeEngine(float rate, float transpose = 0.0f)
{
    auto engine = std::make_unique<libFXSemivo>(200.0f);
    engine->setSampleRate(rate);
    engine->setParameter(libFXSemivo::kTranspose, transpose);
    engine->reset();
    return engine;
}

}   // namespace

TEST(libFXSemivoTest, DelaysByItsLatencyAtEveryRate)
{
    EXPECT_EQ(libFXSemivo(200.0f).getLatencySamples(), 8830);   // before a rate is set
    struct Case
    {
        float rate;
        int latency;
    };
    const Case cases[] = {{44100.0f, 8820}, {48000.0f, 9600}, {96000.0f, 19200}, {192000.0f, 38400}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        auto engine = makeEngine(c.rate);
        ASSERT_EQ(engine->getLatencySamples(), c.latency);
        // Wet: the impulse comes out whole, exactly the latency late.
        const Stereo out = render(*engine, stereoOf(impulse(size_t(c.latency) + 2000)));
        EXPECT_EQ(peakIndex(out.left), size_t(c.latency));
        EXPECT_EQ(peakIndex(out.right), size_t(c.latency));
        EXPECT_NEAR(out.left[size_t(c.latency)], 1.0f, 1e-6f);
        // Dry: the input delayed by the latency, sample for sample.
        engine->setParameter(libFXSemivo::kMix, 0.0f);
        engine->reset();
        const std::vector<float> noise = DspTest::whiteNoise(c.latency + 3000, 7u);
        const Stereo dry = render(*engine, stereoOf(noise));
        float worst = 0.0f;
        for (size_t i = 0; i < noise.size(); ++i) {
            const float expected = int(i) < c.latency ? 0.0f : noise[i - size_t(c.latency)];
            worst = std::max(worst, std::fabs(dry.left[i] - expected));
        }
        EXPECT_LT(worst, 1e-6f);
    }
}

TEST(libFXSemivoTest, TransposesToTheSpectralPeak)
{
    // A grain of 100 ms keeps the two heads' cross-fades from colouring a 440 Hz tone: its
    // transposition is the peak of the output's spectrum.
    struct Case
    {
        float transpose;
        double expectedHz;
    };
    const Case cases[] = {{12.0f, 880.0}, {-12.0f, 220.0}, {7.0f, 659.26}, {0.0f, 440.0}};
    std::printf("transpose | peak Hz | expected Hz\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.transpose);
        auto engine = std::make_unique<libFXSemivo>(200.0f);
        engine->setSampleRate(44100.0f);
        engine->setParameter(libFXSemivo::kGrainSize, 100.0f);
        engine->setParameter(libFXSemivo::kTransposeSteps, 1.0f);
        engine->setParameter(libFXSemivo::kTranspose, c.transpose);
        engine->reset();
        const Stereo out = render(*engine, stereoOf(HoldwaneTest::sine(440.0, 44100.0, 3 * 44100)));
        const double peak = HoldwaneTest::averagedFftPeakHz(out.left, 20000, out.left.size(), 14, 44100.0);
        std::printf("%9.0f | %7.2f | %7.2f\n", double(c.transpose), peak, c.expectedHz);
        EXPECT_NEAR(peak, c.expectedHz, 0.5);
        EXPECT_NEAR(HoldwaneTest::averagedFftPeakHz(out.right, 20000, out.right.size(), 14, 44100.0), peak,
                    1e-9);
    }
}

TEST(libFXSemivoTest, AntiAliasingRemovesTheFoldedOctave)
{
    // 15 kHz an octave up would be 30 kHz, which folds back to 14.1 kHz at 44.1 kHz.
    double levels[2] = {0.0, 0.0};
    std::printf("anti-alias | alias level dB\n");
    for (int on = 0; on < 2; ++on) {
        auto engine = makeEngine(44100.0f, 12.0f);
        engine->setAntiAliasing(on != 0);
        engine->reset();
        const Stereo out = render(*engine, stereoOf(HoldwaneTest::sine(15000.0, 44100.0, 44100)));
        // Once the filters have settled (110 frames) and the ring has run through (8820).
        levels[on] = HoldwaneTest::rmsDb(out.left, 10000, 44100);
        std::printf("%10d | %8.2f\n", on, levels[on]);
    }
    EXPECT_GT(levels[0], -15.0);
    EXPECT_LT(levels[1], levels[0] - 60.0);
    // The switch is kept at once; the filters start again at the next block.
    auto engine = makeEngine(44100.0f);
    EXPECT_TRUE(engine->isAntiAliasing());   // on from construction
    engine->setAntiAliasing(false);
    EXPECT_FALSE(engine->isAntiAliasing());
    EXPECT_TRUE(engine->getCore().isAntiAliasing());
    render(*engine, Stereo(44));
    EXPECT_FALSE(engine->getCore().isAntiAliasing());
}

TEST(libFXSemivoTest, WholeStepsSnapAndTheTransposeGlides)
{
    struct Snap
    {
        float transpose;
        float expected;
    };
    const Snap snaps[] = {{7.4f, 7.0f}, {-3.99f, -4.0f}, {-3.5f, -3.0f}, {2.985f, 3.0f}, {-0.01f, 0.0f}};
    for (const Snap& s : snaps) {
        SCOPED_TRACE(s.transpose);
        auto engine = makeEngine(44100.0f);
        engine->setParameter(libFXSemivo::kTransposeSteps, 1.0f);
        engine->setParameter(libFXSemivo::kTranspose, s.transpose);
        EXPECT_EQ(engine->getWorkingTranspose(), s.expected);   // at once, before any block
        render(*engine, Stereo(441));
        EXPECT_EQ(engine->getWorkingTranspose(), s.expected);
    }

    // Steps off: 2.8 % of the remaining distance per 1 ms call at 44.1 kHz.
    auto engine = makeEngine(44100.0f);
    engine->setParameter(libFXSemivo::kTransposeSteps, 1.0f);
    engine->setParameter(libFXSemivo::kTranspose, 7.4f);
    engine->setParameter(libFXSemivo::kTransposeSteps, 0.0f);
    EXPECT_EQ(engine->getWorkingTranspose(), 7.0f);
    float expected = 7.0f;
    for (int call = 0; call < 100; ++call) {
        render(*engine, Stereo(44));
        expected += (7.4f - expected) * 0.028f;
        ASSERT_FLOAT_EQ(engine->getWorkingTranspose(), expected) << call;
    }
    // A call without frames only glides: the heads and the ring stay where they are.
    const int position = engine->getRingPosition();
    const double distance = engine->getCore().getDistance1();
    float* none[2] = {nullptr, nullptr};
    engine->process(none, none, 0, 0.0);
    EXPECT_FLOAT_EQ(engine->getWorkingTranspose(), expected + (7.4f - expected) * 0.028f);
    EXPECT_EQ(engine->getRingPosition(), position);
    EXPECT_EQ(engine->getCore().getDistance1(), distance);
}

TEST(libFXSemivoTest, DetuneSplitsIntoCoarseAndFine)
{
    // Whole semitones go to the coarse detune, fractions and the fine tune (in cents) to the fine
    // one, with a whole semitone of their sum carried over.
    struct Case
    {
        float transpose, fine;
        double coarse, cents;
    };
    const Case cases[] = {
        {-2.5f, -0.6f, -3.0, -10.0},   // -3.1 semitones
        {2.5f, 0.6f, 3.0, 10.0},     {3.0f, 0.25f, 3.0, 25.0},
        {-0.75f, 0.5f, 0.0, -25.0},  {24.0f, 1.0f, 25.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.transpose);
        auto engine = makeEngine(44100.0f);
        engine->setParameter(libFXSemivo::kTransposeSteps, 0.0f);
        engine->setParameter(libFXSemivo::kTranspose, c.transpose);
        engine->setParameter(libFXSemivo::kFine, c.fine);
        engine->reset();   // the working transpose takes the set one
        float* none[2] = {nullptr, nullptr};
        engine->process(none, none, 0, 0.0);
        EXPECT_EQ(engine->getCore().getDetuneCoarse(), c.coarse);
        EXPECT_NEAR(engine->getCore().getDetuneFine(), c.cents, 1e-4);
    }
    // The pitch modifier glides towards its setting and adds to the rest.
    auto engine = makeEngine(44100.0f);
    engine->setParameter(libFXSemivo::kTranspose, 3.0f);
    engine->setParameter(libFXSemivo::kPitchMod, -1.5f);
    float* none[2] = {nullptr, nullptr};
    engine->process(none, none, 0, 0.0);
    EXPECT_FLOAT_EQ(engine->getWorkingPitchModifier(), -1.5f * 0.028f);
    for (int call = 0; call < 2000; ++call) {
        engine->process(none, none, 0, 0.0);
    }
    const tavic::SemivoGrainAdaptive& core = engine->getCore();
    EXPECT_NEAR(core.getDetuneCoarse() + core.getDetuneFine() / 100.0, 1.5, 1e-4);
    EXPECT_NEAR(core.getPitchFactor(), std::pow(2.0, 1.5 / 12.0), 1e-5);
}

TEST(libFXSemivoTest, GlideFactorsAndLatencyFollowTheRate)
{
    auto engine = std::make_unique<libFXSemivo>(200.0f);
    struct Step
    {
        float rate;
        int latency;
        int desiredGrain;
    };
    const Step steps[] = {{48000.0f, 9600, 1200}, {96000.0f, 19200, 2400}, {44100.0f, 8820, 1102}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.rate);
        engine->setSampleRate(s.rate);
        engine->reset();
        EXPECT_EQ(engine->getLatencySamples(), s.latency);
        EXPECT_EQ(engine->getCore().getGrainSamples(), s.desiredGrain);
        EXPECT_NEAR(engine->getTransposeGlideFactor(), 0.028f * 44100.0f / s.rate, 1e-8f);
        EXPECT_EQ(engine->getPitchModifierGlideFactor(), 0.028f);
    }
    for (float rate : {0.0f, -44100.0f, float(NAN), float(INFINITY)}) {
        engine->setSampleRate(rate);
        EXPECT_EQ(engine->getSampleRate(), 44100.0f);
        EXPECT_EQ(engine->getLatencySamples(), 8820);
    }
}

TEST(libFXSemivoTest, ShorterRingAfterARateChangeStartsAtItsBeginning)
{
    // At 96 kHz the ring position runs past 8820; at 44.1 kHz the ring is 8830 frames long.
    auto engine = makeEngine(96000.0f, 5.0f);
    render(*engine, stereoOf(HoldwaneTest::sine(300.0, 96000.0, 15000)));
    ASSERT_GT(engine->getRingPosition(), 8820);
    engine->setSampleRate(44100.0f);
    EXPECT_EQ(engine->getRingPosition(), 0);
    const Stereo out = render(*engine, stereoOf(HoldwaneTest::sine(300.0, 44100.0, 20000)));
    EXPECT_GT(absMax(out.left), 0.1f);
    for (float sample : out.left) {
        ASSERT_TRUE(std::isfinite(sample));
    }
}

TEST(libFXSemivoTest, NonFiniteInputAndSettingsNeverStick)
{
    // Feedback holds the lines' content for long: a NaN that got in would never leave.
    auto engine = makeEngine(48000.0f, 7.0f);
    engine->setParameter(libFXSemivo::kFeedback, 1.0f);
    for (float bad : {float(NAN), float(INFINITY), -float(INFINITY)}) {
        engine->setParameter(libFXSemivo::kTranspose, bad);
        engine->setParameter(libFXSemivo::kGrainSize, bad);
        engine->setParameter(libFXSemivo::kMix, bad);
    }
    EXPECT_DOUBLE_EQ(engine->getCore().getFeedback(), 0.0);   // taken at the next block
    render(*engine, Stereo(48));
    EXPECT_DOUBLE_EQ(engine->getCore().getFeedback(), 0.9);
    EXPECT_EQ(engine->getCore().getMix(), 1.0);
    EXPECT_EQ(engine->getCore().getGrainLengthInMilliseconds(), 25.0);

    Stereo input = stereoOf(HoldwaneTest::sine(440.0, 48000.0, 30000));
    input.left[100] = NAN;
    input.right[200] = INFINITY;
    input.left[300] = -INFINITY;
    const Stereo out = render(*engine, input);
    for (size_t i = 0; i < out.size(); ++i) {
        ASSERT_TRUE(std::isfinite(out.left[i]) && std::isfinite(out.right[i])) << i;
    }
    EXPECT_GT(absMax(out.left, 20000), 0.1f);
}

TEST(libFXSemivoTest, ChangesWhilePlayingDoNotClick)
{
    // A 220 Hz tone with one setting thrown back and forth every quarter second (every half for the
    // grain). The largest second difference of the output shows a click: the tone's own is below
    // 0.002, the transposer's cross-fades bring it near 0.02. Taken at once, the mix and feedback
    // jumps and the ring's jump as the grain glides reached about 1, the anti-alias switch 0.06.
    struct Case
    {
        const char* what;
        float transpose;
        void (*change)(libFXSemivo&, int call);
        float limit;
    };
    const Case cases[] = {
        {"mix", 7.0f,
         [](libFXSemivo& e, int call) { e.setParameter(libFXSemivo::kMix, float(call / 250 % 2)); }, 0.03f},
        {"feedback", 0.0f,
         [](libFXSemivo& e, int call) { e.setParameter(libFXSemivo::kFeedback, float(call / 250 % 2)); },
         0.03f},
        {"grain", 5.0f,
         [](libFXSemivo& e, int call) {
             e.setParameter(libFXSemivo::kGrainSize, call / 500 % 2 ? 200.0f : 5.0f);
         },
         0.08f},
        {"anti-alias", 12.0f, [](libFXSemivo& e, int call) { e.setAntiAliasing(call / 250 % 2 == 0); },
         0.03f},
        // Switching on what is on already leaves the filters alone (a chunk load does so).
        {"anti-alias on again", 12.0f, [](libFXSemivo& e, int) { e.setAntiAliasing(true); }, 0.03f},
    };
    const std::vector<float> tone = HoldwaneTest::sine(220.0, 48000.0, 72000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto engine = makeEngine(48000.0f, c.transpose);
        engine->setParameter(libFXSemivo::kTransposeSteps, 1.0f);
        engine->setParameter(libFXSemivo::kTranspose, c.transpose);
        std::vector<float> out(tone.size());
        for (int call = 0; call * 48 < int(tone.size()); ++call) {
            c.change(*engine, call);
            float* in[2] = {const_cast<float*>(tone.data()) + call * 48,
                            const_cast<float*>(tone.data()) + call * 48};
            float* outs[2] = {out.data() + call * 48, out.data() + call * 48};
            engine->process(in, outs, 48, 0.0);
        }
        float worst = 0.0f;
        for (size_t i = 12000; i < out.size(); ++i) {
            worst = std::max(worst, std::fabs(out[i] - 2.0f * out[i - 1] + out[i - 2]));
        }
        EXPECT_LT(worst, c.limit);
        std::printf("%-10s largest second difference %.4f\n", c.what, double(worst));
    }
}
