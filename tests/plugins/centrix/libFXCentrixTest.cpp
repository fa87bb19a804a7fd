// libFX::libFXCentrix: mono below the split, width above it, listen, the split glide, odd input.
#include "libFXCentrix.h"
#include "CentrixParameters.h"

#include "../platterine/shared/CrossoverTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

using libFX::libFXCentrix;

namespace {

// The engines and the test tones share this rate, so a tone's frequency in Hz is the one the
// crossover sees.
constexpr float kRate = 48000.0f;

struct Stereo
{
    std::vector<float> left, right;
};

// Builds an engine that is already settled on its settings. The slope is an index into the table
// given to the constructor and travels as a float like the other parameters.
std::unique_ptr<libFXCentrix> makeEngine(float splitHz, int slopeIndex, float mix = 1.0f, float level = 1.0f)
{
    auto engine = std::make_unique<libFXCentrix>(Centrix::gSlopeTable, Centrix::gNumSlopes);
    engine->setSampleRate(kRate);
    engine->setBlockSize(512);
    engine->setParameter(libFXCentrix::kSplitHz, splitHz);
    engine->setParameter(libFXCentrix::kSlope, float(slopeIndex));
    engine->setParameter(libFXCentrix::kMix, mix);
    engine->setParameter(libFXCentrix::kStereoLevel, level);
    // The reset has to come after the parameters: it takes over pending targets at once instead of
    // gliding to them. The glide test relies on this when it reads exactly 200 Hz before any audio
    // has run.
    engine->reset();
    return engine;
}

// Feeds the signal through in host-sized blocks. The input is taken by value because the engine
// wants non-const channel pointers, and the engine keeps its filter state, so a second call
// continues where the first one ended.
Stereo render(libFXCentrix& engine, Stereo in, int block = 512)
{
    Stereo out{std::vector<float>(in.left.size()), std::vector<float>(in.left.size())};
    for (size_t at = 0; at < in.left.size(); at += size_t(block)) {
        // The last block may be shorter: 24000 frames in blocks of 512 are 46 full blocks and one
        // of 448.
        const int n = int(std::min<size_t>(size_t(block), in.left.size() - at));
        float* ins[2] = {in.left.data() + at, in.right.data() + at};
        float* outs[2] = {out.left.data() + at, out.right.data() + at};
        engine.process(ins, outs, n, 0.0);
    }
    return out;
}

std::vector<float> sine(double hz, int frames, double amplitude = 0.5)
{
    std::vector<float> samples(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        samples[size_t(i)] = float(amplitude * std::sin(2.0 * M_PI * hz * i / kRate));
    }
    return samples;
}

// With a factor of -1 the copy is the anti-phase partner of its source: the pair has no mid and
// the whole signal as side.
std::vector<float> scaled(const std::vector<float>& samples, float factor)
{
    std::vector<float> result = samples;
    for (float& x : result) {
        x *= factor;
    }
    return result;
}

// RMS in dB of the mid or side of the second half.
double levelDb(const Stereo& s, bool side)
{
    double sum = 0.0;
    // The first half is left out so that the filters' settling and any fade at the start do not
    // count towards the level.
    const size_t from = s.left.size() / 2;
    for (size_t i = from; i < s.left.size(); ++i) {
        const double v =
            side ? 0.5 * (double(s.left[i]) - s.right[i]) : 0.5 * (double(s.left[i]) + s.right[i]);
        sum += v * v;
    }
    // The tiny addend keeps the logarithm finite: pure silence reads -300 dB instead of minus
    // infinity.
    return 10.0 * std::log10(sum / double(s.left.size() - from) + 1e-30);
}

}   // namespace

TEST(libFXCentrixTest, LowSideBecomesMonoAndHighSideFollowsTheStereoLevel)
{
    const std::vector<float> low = sine(50.0, 24000);
    const std::vector<float> high = sine(5000.0, 24000);
    // Anti-phase at 50 Hz with the split at 1 kHz, 48 dB per octave: no side left.
    auto engine = makeEngine(1000.0f, 2);
    // The input has no mid of its own, so the reference is the same tone in phase on both sides.
    // The side that is left must lie 60 dB below it.
    EXPECT_LT(levelDb(render(*engine, {low, scaled(low, -1.0f)}), true), levelDb({low, low}, false) - 60.0);

    // Side content at 5 kHz above a 200 Hz split: kept, doubled, removed.
    struct Case
    {
        float level;
        double expectedDb;   // side against the input's side
    };
    // Expected changes are 20 log10 of the level: 2.0 gives +6.02 dB and 0.5 gives -6.02 dB. Level
    // 0 has no finite value in dB, so it is checked apart against an absolute floor.
    const Case cases[] = {{1.0f, 0.0}, {2.0f, 6.0206}, {0.5f, -6.0206}};
    const double inputSide = levelDb({high, scaled(high, -1.0f)}, true);
    for (const Case& c : cases) {
        auto wide = makeEngine(200.0f, 1, 1.0f, c.level);
        EXPECT_NEAR(levelDb(render(*wide, {high, scaled(high, -1.0f)}), true) - inputSide, c.expectedDb, 0.01)
            << c.level;
    }
    auto narrow = makeEngine(200.0f, 1, 1.0f, 0.0f);
    EXPECT_LT(levelDb(render(*narrow, {high, scaled(high, -1.0f)}), true), -120.0);
}

// Equal sides carry no side signal, so neither the mix nor the stereo level may change anything
// but the phase. The bands must add up flat, and both outputs must match bit for bit.
TEST(libFXCentrixTest, AMonoInputKeepsItsLevelAtEverySetting)
{
    const std::vector<float> input = CrossoverTest::impulseThenNoise(1 << 14, 0);
    for (float mix : {0.0f, 0.5f, 1.0f}) {
        for (float level : {0.0f, 1.0f, 2.0f}) {
            SCOPED_TRACE(testing::Message() << "mix " << mix << " level " << level);
            auto engine = makeEngine(300.0f, 1, mix, level);
            const Stereo out = render(*engine, {input, input});
            EXPECT_EQ(out.left, out.right);
            const std::vector<double> response(out.left.begin(), out.left.end());
            // Steps of a factor 1.5 give 18 probe frequencies from 20 Hz to about 19.7 kHz, on
            // both sides of the 300 Hz split.
            for (double hz = 20.0; hz < 20000.0; hz *= 1.5) {
                ASSERT_NEAR(DspTest::magnitudeDbAt(response, hz, kRate), 0.0, 0.01) << hz;
            }
        }
    }
}

// Mix 0 is no bit-exact bypass: the dry path carries the crossover's phase shift, so the input
// itself would be the wrong reference. Different noise on each side also shows up swapped or mixed
// channels.
TEST(libFXCentrixTest, MixZeroIsTheInputThroughTheAllpass)
{
    auto engine = makeEngine(700.0f, 3, 0.0f);
    const Stereo in{DspTest::whiteNoise(4096, 1u), DspTest::whiteNoise(4096, 2u)};
    const Stereo out = render(*engine, in);
    // One reference per side, because each carries filter state from sample to sample.
    CrossoverTest::ReferenceAllpass left(kRate, 700.0, 8), right(kRate, 700.0, 8);
    for (size_t i = 0; i < in.left.size(); ++i) {
        ASSERT_NEAR(out.left[i], left(in.left[i]), 2e-6) << i;
        ASSERT_NEAR(out.right[i], right(in.right[i]), 2e-6) << i;
    }
}

TEST(libFXCentrixTest, ListenGivesOnlyTheMonoLowBand)
{
    auto engine = makeEngine(500.0f, 2);
    // Set after the engine's reset, so the change happens inside the first render. The level is
    // read from the second half only, when the switch is long over.
    engine->setParameter(libFXCentrix::kListen, 1.0f);
    const Stereo high = render(*engine, {sine(6000.0, 9600), sine(6000.0, 9600, 0.3)});
    EXPECT_LT(levelDb(high, false), -100.0);
    // A low tone on the left only comes out at half level on both sides.
    const std::vector<float> low = sine(60.0, 24000);
    const Stereo out = render(*engine, {low, std::vector<float>(low.size(), 0.0f)});
    EXPECT_EQ(out.left, out.right);
    // The mono sum of a tone and silence is (x + 0) / 2, which is 20 log10(0.5) = -6.02 dB against
    // the tone on both sides.
    EXPECT_NEAR(levelDb(out, false) - levelDb({low, low}, false), -6.0206, 0.01);
}

TEST(libFXCentrixTest, SplitGlidesForAboutASecondInRetunesOfMoreThanFiveHertz)
{
    auto engine = makeEngine(200.0f, 1);
    // 48 frames are one millisecond at 48 kHz. The loop below renders just as many per pass, so
    // its counter is both the glide step and the time in milliseconds.
    EXPECT_EQ(engine->getGlideChunkFrames(), 48);
    EXPECT_EQ(engine->getCrossover().left().getCrossoverFrequency(), 200.0);
    engine->setParameter(libFXCentrix::kSplitHz, 2000.0f);
    std::vector<double> retunes;
    const Stereo silence{std::vector<float>(48, 0.0f), std::vector<float>(48, 0.0f)};
    int millisecondsToArrive = 0;
    for (int ms = 1; ms <= 1500; ++ms) {
        render(*engine, silence, 48);
        const double hz = engine->getCrossover().left().getCrossoverFrequency();
        // Only changes are recorded. Until the first one, the comparison is with the starting 200
        // Hz, so passes that leave the filters alone add no entry.
        if (hz != (retunes.empty() ? 200.0 : retunes.back())) {
            retunes.push_back(hz);
        }
        // The zero check keeps the first arrival within 1 Hz. If each millisecond covers 0.685 %
        // of the distance still left, 1800 Hz shrink to 1 Hz after about 1090 steps, between the
        // two limits below.
        if (millisecondsToArrive == 0 && std::fabs(engine->getCurrentSplitHz() - 2000.0f) <= 1.0f) {
            millisecondsToArrive = ms;
        }
    }
    EXPECT_NEAR(engine->getCurrentSplitHz(), 2000.0f, 1.0f);
    EXPECT_GT(millisecondsToArrive, 900);
    EXPECT_LT(millisecondsToArrive, 1200);
    // The first step moves 0.685 % of 1800 Hz: 12.3 Hz.
    ASSERT_GT(retunes.size(), 10u);
    EXPECT_NEAR(retunes[0], 200.0 + 1800.0 * 0.00685, 0.01);
    for (size_t i = 1; i < retunes.size(); ++i) {
        // The whole-number parts are compared, so two retunes lie at least 6 whole Hz apart.
        // Smaller moves of the glide must gather until they pass that limit.
        EXPECT_GT(std::floor(retunes[i]) - std::floor(retunes[i - 1]), 5.0) << i;
    }
    // The last recorded retune is the reference instead of 2000: the filters may stop a few Hz
    // short of the target, but both sides must stop at the same place.
    EXPECT_EQ(engine->getCrossover().right().getCrossoverFrequency(), retunes.back());
}

TEST(libFXCentrixTest, SlopeAndListenSwitchWithoutAClick)
{
    // A low and a high tone, different on the two sides; the largest step between neighbouring
    // output samples must stay near what the tones themselves make, through fade out, switch and
    // fade in.
    struct Case
    {
        int parameter;
        float value;
    };
    // Every case starts from slope 1 with listen off, so the slope is switched once upwards and
    // once downwards.
    const Case cases[] = {
        {libFXCentrix::kSlope, 3.0f}, {libFXCentrix::kListen, 1.0f}, {libFXCentrix::kSlope, 0.0f}};
    const int frames = 512 * 20;
    Stereo in{std::vector<float>(frames), std::vector<float>(frames)};
    for (int i = 0; i < frames; ++i) {
        in.left[size_t(i)] = float(0.4 * std::sin(2.0 * M_PI * 100.0 * i / kRate) +
                                   0.4 * std::sin(2.0 * M_PI * 1000.0 * i / kRate));
        in.right[size_t(i)] = float(0.4 * std::sin(2.0 * M_PI * 1010.0 * i / kRate));
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.parameter << " to " << c.value);
        auto engine = makeEngine(300.0f, 1);
        Stereo out{std::vector<float>(frames), std::vector<float>(frames)};
        for (int at = 0; at < frames; at += 512) {
            // Block 10 of 20: half the run is steady and the other half holds the whole switch.
            if (at == 5120) {
                engine->setParameter(c.parameter, c.value);
            }
            float* ins[2] = {in.left.data() + at, in.right.data() + at};
            float* outs[2] = {out.left.data() + at, out.right.data() + at};
            engine->process(ins, outs, 512, 0.0);
        }
        float steadyStep = 0.0f, switchStep = 0.0f;
        // The first 50 ms are skipped as settling. The step into sample 5120 already counts as
        // part of the switch, so a jump right at the block border is caught.
        for (int i = 2400; i < frames; ++i) {
            const float step = std::fabs(out.left[size_t(i)] - out.left[size_t(i - 1)]);
            (i < 5120 ? steadyStep : switchStep) = std::max(i < 5120 ? steadyStep : switchStep, step);
        }
        EXPECT_LT(switchStep, 1.2f * steadyStep);
    }
}

// A move of 0.9 Hz is below the retune limit, so the filters stay at exactly 200 Hz while audio
// runs. A reset applies the pending target whatever its size.
TEST(libFXCentrixTest, SmallMovesWaitForTheNextReset)
{
    auto engine = makeEngine(200.0f, 1);
    engine->setParameter(libFXCentrix::kSplitHz, 200.9f);
    render(*engine, {std::vector<float>(2048, 0.1f), std::vector<float>(2048, 0.1f)});
    EXPECT_EQ(engine->getCrossover().left().getCrossoverFrequency(), 200.0);
    engine->reset();
    EXPECT_FLOAT_EQ(float(engine->getCrossover().left().getCrossoverFrequency()), 200.9f);
}

TEST(libFXCentrixTest, SplitTargetsAreLimited)
{
    struct Case
    {
        float set;
        double expected;
    };
    // The upper limit is a fixed 22050 Hz, although half of this test's sample rate is 24000 Hz.
    const Case cases[] = {{5.0f, 10.0}, {-40.0f, 10.0}, {30000.0f, 22050.0}, {440.0f, 440.0}};
    for (const Case& c : cases) {
        auto engine = makeEngine(200.0f, 1);
        engine->setParameter(libFXCentrix::kSplitHz, c.set);
        // The NaN comes after the valid value, so it must leave the target as it was: the expected
        // frequency is still that of the first call.
        engine->setParameter(libFXCentrix::kSplitHz, std::numeric_limits<float>::quiet_NaN());
        engine->reset();
        EXPECT_EQ(engine->getCrossover().left().getCrossoverFrequency(), c.expected) << c.set;
    }
}

TEST(libFXCentrixTest, ANewMixOfOneIsReachedExactly)
{
    auto engine = makeEngine(200.0f, 1, 0.0f);
    engine->setParameter(libFXCentrix::kMix, 1.0f);
    const Stereo noise{DspTest::whiteNoise(512, 1u), DspTest::whiteNoise(512, 2u)};
    render(*engine, noise);
    // 512 frames are about five time constants, which leaves e^-5.12, or 0.6 %, of the way: near
    // 0.994.
    EXPECT_GT(engine->getCurrentMix(), 0.99f);   // about 100 frames per time constant
    EXPECT_LT(engine->getCurrentMix(), 1.0f);
    for (int block = 0; block < 4; ++block) {
        render(*engine, noise);
    }
    // Exact equality is intended. A plain one-pole smoother in float can stall just below its
    // target once its steps are too small to change the value, so the engine has to land on 1
    // itself.
    EXPECT_EQ(engine->getCurrentMix(), 1.0f);
}

// A NaN or infinity that enters a recursive filter stays in its state and spoils all later output.
// The output of the bad block is not judged, but the next one must be finite from its first
// sample.
TEST(libFXCentrixTest, NonFiniteInputIsForgottenAtTheNextBlock)
{
    auto engine = makeEngine(300.0f, 3);
    Stereo bad{DspTest::whiteNoise(512, 1u), DspTest::whiteNoise(512, 2u)};
    bad.left[3] = std::numeric_limits<float>::quiet_NaN();
    bad.right[400] = -std::numeric_limits<float>::infinity();
    render(*engine, bad);
    const Stereo out = render(*engine, {DspTest::whiteNoise(1024, 3u), DspTest::whiteNoise(1024, 4u)});
    for (size_t i = 0; i < out.left.size(); ++i) {
        ASSERT_TRUE(std::isfinite(out.left[i]) && std::isfinite(out.right[i])) << i;
    }
}

// Calls of 500 frames fit the first engine's block size but are five times the second one's. Exact
// equality means that no state may be lost or restarted between pieces.
TEST(libFXCentrixTest, BlocksLongerThanTheBlockSizeRunInPieces)
{
    auto whole = makeEngine(250.0f, 1, 0.7f, 1.4f);
    auto pieces = makeEngine(250.0f, 1, 0.7f, 1.4f);
    pieces->setBlockSize(100);
    const Stereo in{DspTest::whiteNoise(2000, 1u), DspTest::whiteNoise(2000, 2u)};
    const Stereo a = render(*whole, in, 500);
    const Stereo b = render(*pieces, in, 500);
    EXPECT_EQ(a.left, b.left);
    EXPECT_EQ(a.right, b.right);
}
