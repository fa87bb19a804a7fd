// The Curvex engine on signals: the shaper and its noise floor, oversampling and aliasing, latency,
// the filter section and its glides, the mix, block sizes and bad input.
#include "CurvexTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <limits>

using namespace Curvex;
using namespace CurvexTest;
using HoldwaneTest::sine;
using SweeplingHostTest::peakIndex;

namespace {

// A full-scale-crossing signal the filter section hardly touches: a 1 kHz sine of the given peak.
std::vector<float> tone(float rate, float peak, int length = 8192, double hz = 1000.0)
{
    return sine(hz, rate, length, peak);
}

}   // namespace

TEST(libFXCurvexTest, ShaperFollowsItsTableWithFloorSignAndClipping)
{
    for (float rate : {44100.0f, 48000.0f}) {
        SCOPED_TRACE(rate);
        // The filter before the shaper, so the shaper's input is the reference engine's output: its
        // curve is straight and its floor at -12 dB, so what it gives is the shaper's input itself.
        auto reference = makeEngine(
            rate, 512, {{kFilterPosition, 1.0f}, {kNoisePositive, 0.2511886f}, {kNoiseNegative, 0.2511886f}});
        auto straight = makeEngine(rate, 512, {{kFilterPosition, 1.0f}, {kPostGain, 2.0f}});
        auto inverted = makeEngine(rate, 512, {{kFilterPosition, 1.0f}});
        inverted->invertShape(0);
        inverted->invertShape(1);
        inverted->waitForShapeData();
        const std::vector<float> input = tone(rate, 1.5f);
        const std::vector<float> shaperInput = render(*reference, input).left;
        const std::vector<float> straightOut = render(*straight, input).left;
        const std::vector<float> invertedOut = render(*inverted, input).left;

        std::vector<std::pair<float, float>> falling;
        for (size_t i = 0; i < input.size(); ++i) {
            const float x = shaperInput[i];
            const float m = std::fabs(x);
            if (m > 1.0f) {
                // Beyond full scale: post gain x 1, either curve.
                ASSERT_FLOAT_EQ(straightOut[i], std::copysign(2.0f, x)) << i;
                ASSERT_FLOAT_EQ(invertedOut[i], std::copysign(1.0f, x)) << i;
            } else if (m < 0.001f) {
                ASSERT_EQ(invertedOut[i], x) << i;   // below the floor: unchanged
            } else if (m < 0.25f) {
                ASSERT_NEAR(straightOut[i], 2.0f * x, 2.0f * 11.0f / 32000.0f) << i;
                ASSERT_GE(invertedOut[i] * x, 0.0f) << i;   // the sign survives
                falling.emplace_back(m, std::fabs(invertedOut[i]));
            }
        }
        // The inverted curve: the louder the input, the quieter the output.
        std::sort(falling.begin(), falling.end());
        ASSERT_GT(falling.size(), 100u);
        for (size_t i = 1; i < falling.size(); ++i) {
            ASSERT_LE(falling[i].second, falling[i - 1].second + 1e-6f) << falling[i].first;
        }
        EXPECT_GT(falling.front().second, 0.5f);   // quiet input: loud output
    }
}

TEST(libFXCurvexTest, SampleAtTheFloorIsShapedAndOneJustBelowPasses)
{
    auto engine = makeEngine(44100.0f, 64, {{kMix, 1.0f}});
    engine->invertShape(0);   // loud output for a quiet input above the floor
    engine->waitForShapeData();
    const float floor = 0.001f;
    struct Case
    {
        float amplitude;
        bool shaped;
    };
    for (const Case& c : {Case{floor, true}, Case{std::nextafter(floor, 0.0f), false}}) {
        SCOPED_TRACE(c.amplitude);
        engine->reset();
        std::vector<float> input(256, 0.0f);
        input[10] = c.amplitude;
        const std::vector<float> out = render(*engine, input, 64).left;
        const float peak = out[peakIndex(out)];
        if (c.shaped) {
            EXPECT_GT(peak, 0.5f);
        } else {
            EXPECT_NEAR(peak, c.amplitude, 0.0002f);
        }
    }
}

TEST(libFXCurvexTest, OversamplingValueSelectsTheFactor)
{
    struct Case
    {
        float value;
        int factor;
    };
    const Case cases[] = {{0.0f, 1}, {0.94f, 1}, {0.96f, 2}, {1.96f, 4},
                          {3.0f, 8}, {4.0f, 16}, {5.0f, 1},  {-1.0f, 1}};
    auto engine = makeEngine(44100.0f, 128);
    for (const Case& c : cases) {
        set(*engine, {{kOversampling, c.value}});
        render(*engine, std::vector<float>(16, 0.0f));   // the reset, and with it the factor, is taken here
        EXPECT_EQ(engine->getOversamplingFactor(), c.factor) << c.value;
    }
}

TEST(libFXCurvexTest, LatencyByImpulseIsTheReportedOneAtEveryFactor)
{
    // A band-limited impulse (a windowed sinc over the lower third of the band, centred on sample
    // 100): a full-band one would mostly show the phase of the high cut's 22 kHz end.
    std::vector<float> input(1024, 0.0f);
    for (int i = -48; i <= 48; ++i) {
        const double x = i / 3.0;
        const double sinc = i == 0 ? 1.0 : std::sin(M_PI * x) / (M_PI * x);
        input[static_cast<size_t>(100 + i)] =
            static_cast<float>(0.5 * sinc * (0.5 + 0.5 * std::cos(M_PI * i / 49.0)));
    }
    // Where the peak lies between samples: a parabola through the largest sample and its neighbours.
    auto peakPosition = [](const std::vector<float>& out) {
        const size_t peak = peakIndex(out);
        const double before = out[peak - 1], at = out[peak], after = out[peak + 1];
        return static_cast<double>(peak) + 0.5 * (before - after) / (before - 2.0 * at + after);
    };
    struct Case
    {
        float rate;
        int latency;
    };
    for (const Case& c : {Case{44100.0f, 8}, Case{48000.0f, 8}, Case{96000.0f, 12}}) {
        for (float mix : {1.0f, 0.0f}) {
            // Factor 1 is the reported delay alone, plus the group delay of the 22 kHz high cut that
            // always stays in the path (up to two samples at 96 kHz).
            auto plain = makeEngine(c.rate, 256, {{kMix, mix}});
            EXPECT_EQ(plain->getLatencySamples(), c.latency);
            const double atFactorOne = peakPosition(render(*plain, input, 256).left);
            EXPECT_GT(atFactorOne, 100.0 + c.latency - 0.5);
            EXPECT_LT(atFactorOne, 100.0 + c.latency + 2.5);
            // Every other factor is padded to the same delay, within half a sample.
            for (int index = 1; index < 5; ++index) {
                SCOPED_TRACE(testing::Message()
                             << c.rate << " Hz, factor " << OversamplingRatios[index] << ", mix " << mix);
                auto engine = makeEngine(c.rate, 256, {{kOversampling, float(index)}, {kMix, mix}});
                EXPECT_EQ(engine->getLatencySamples(), c.latency);
                EXPECT_NEAR(peakPosition(render(*engine, input, 256).left), atFactorOne, 0.5);
            }
        }
    }
}

TEST(libFXCurvexTest, AliasingFallsAsTheFactorRises)
{
    // A 7 kHz sine at twice full scale through the hard knee at 1.0: its odd harmonics above the
    // Nyquist frequency fold back into the band at frequencies that are no harmonics.
    const float rate = 44100.0f;
    const std::vector<float> input = sine(7000.0, rate, 16384, 2.0);
    std::vector<double> aliases;
    for (int n = 3; n < 200; n += 2) {
        double folded = std::fmod(7000.0 * n, rate);
        folded = folded > rate / 2 ? rate - folded : folded;
        if (std::fabs(std::remainder(folded, 7000.0)) > 50.0 && folded > 100.0) {
            aliases.push_back(folded);
        }
    }
    // Their total power against the fundamental's, per factor. Above 2x the converter's
    // second-order decimation low-pass limits what more oversampling gains.
    double previous = 0.0;
    std::printf("[ aliases  ] 7 kHz, 6 dB over the knee, 44.1 kHz:");
    for (int index = 0; index < 5; ++index) {
        auto engine = makeEngine(rate, 512, {{kOversampling, float(index)}});
        const std::vector<float> out = render(*engine, input).left;
        double power = 0.0;
        for (double hz : aliases) {
            power += std::pow(10.0, levelAtDb(out, 4096, out.size(), hz, rate) / 10.0);
        }
        const double relative = 10.0 * std::log10(power) - levelAtDb(out, 4096, out.size(), 7000.0, rate);
        std::printf(" %dx %.1f dB", OversamplingRatios[index], relative);
        if (index == 1) {
            EXPECT_LT(relative, previous - 6.0);
        } else if (index > 1) {
            EXPECT_LT(relative, previous - 0.3) << OversamplingRatios[index];
        }
        previous = relative;
    }
    std::printf("\n");
}

TEST(libFXCurvexTest, FilterAmountCutsHighsOrLowsAtSevenHundredHertz)
{
    for (float rate : {44100.0f, 48000.0f}) {
        SCOPED_TRACE(rate);
        struct Case
        {
            float amount;
            double hz;
            double expectedDb;
            double tolerance;
        };
        // f(0.5) = 708.4 Hz, floored to 708 Hz by the filter: -6.02 dB there on either side, then
        // 24 dB per octave (two squared second-order sections): -48.2 dB two octaves away, -72.2 dB
        // three octaves away (on the filter's warped frequency axis).
        auto octavesAway = [rate](double octaves) {
            return rate / M_PI * std::atan(std::pow(2.0, octaves) * std::tan(M_PI * 708.0 / rate));
        };
        const Case cases[] = {
            {-0.5f, 708.0, -6.02, 0.05},
            {-0.5f, 100.0, 0.0, 0.05},
            {0.5f, 708.0, -6.02, 0.05},
            {0.5f, 5000.0, 0.0, 0.05},
            {-0.5f, octavesAway(2.0), -48.2, 0.3},
            {-0.5f, octavesAway(3.0), -72.2, 0.5},
            {0.5f, octavesAway(-2.0), -48.2, 0.3},
            {0.5f, octavesAway(-3.0), -72.2, 0.5},
            {0.0f, 1000.0, 0.0, 0.05},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "amount " << c.amount << " at " << c.hz << " Hz");
            auto engine = makeEngine(rate, 512, {{kFilter, c.amount}});
            const int length = static_cast<int>(rate);
            const std::vector<float> out = render(*engine, sine(c.hz, rate, length, 0.1)).left;
            EXPECT_NEAR(levelAtDb(out, length / 2, out.size(), c.hz, rate) + 20.0, c.expectedDb, c.tolerance);
        }
    }
}

TEST(libFXCurvexTest, FilterGlidesByOnePointEightFivePercentPerMillisecond)
{
    auto engine = makeEngine(44100.0f, 441);
    const std::vector<float> silence(441, 0.0f);
    render(*engine, silence, 441);
    engine->setParameter(kFilter, -0.5f);   // high cut 22050 Hz -> 708.4 Hz while playing
    const double start = 22050.0;
    const double target = 708.4375;
    for (int ms = 10; ms <= 100; ms += 10) {
        render(*engine, silence, 441);
        // One step per 44 samples, the first at once.
        const int steps = (ms * 441 / 10 - 1) / 44 + 1;
        const double expected = target + (start - target) * std::pow(1.0 - 0.0185, steps);
        EXPECT_NEAR(engine->getHighCutHz(), expected, 0.5) << ms << " ms";
    }
    EXPECT_EQ(engine->getLowCutHz(), 20.0);
    // It stops within 1 Hz of the target.
    for (int i = 0; i < 100; ++i) {
        render(*engine, silence, 441);
    }
    EXPECT_LE(std::fabs(engine->getHighCutHz() - target), 1.0);
    EXPECT_GT(std::fabs(engine->getHighCutHz() - target), 0.0);
}

TEST(libFXCurvexTest, MixZeroIsTheDryPathWhateverTheCurve)
{
    for (int index : {0, 2}) {
        SCOPED_TRACE(index);
        auto plain = makeEngine(48000.0f, 512, {{kOversampling, float(index)}, {kMix, 0.0f}});
        auto bent =
            makeEngine(48000.0f, 512, {{kOversampling, float(index)}, {kMix, 0.0f}, {kPostGain, 3.0f}});
        bent->invertShape(0);
        bent->waitForShapeData();
        const std::vector<float> input = sine(1000.0, 48000.0, 9600, 0.5);
        const std::vector<float> a = render(*plain, input).left;
        const std::vector<float> b = render(*bent, input).left;
        EXPECT_EQ(a, b);
        // The dry path is the input, late by the latency, through all-pass filters only.
        EXPECT_NEAR(levelAtDb(a, 4800, a.size(), 1000.0, 48000.0),
                    levelAtDb(input, 4800, a.size(), 1000.0, 48000.0), 0.01);
    }
}

TEST(libFXCurvexTest, BlockSizeDoesNotChangeTheSound)
{
    for (int index : {0, 1, 4}) {
        SCOPED_TRACE(index);
        const std::vector<float> input = sine(440.0, 44100.0, 8192, 0.9);
        auto small = makeEngine(44100.0f, 64, {{kOversampling, float(index)}, {kMix, 0.7f}, {kFilter, 0.2f}});
        auto large =
            makeEngine(44100.0f, 512, {{kOversampling, float(index)}, {kMix, 0.7f}, {kFilter, 0.2f}});
        const Stereo a = render(*small, input, 64);
        const Stereo b = render(*large, input, 512);
        EXPECT_LT(largestDifference(a.left, b.left), 1e-5);
        EXPECT_LT(largestDifference(a.right, b.right), 1e-5);
        // A block longer than announced runs in pieces, with the same result.
        const Stereo c =
            render(*makeEngine(44100.0f, 64, {{kOversampling, float(index)}, {kMix, 0.7f}, {kFilter, 0.2f}}),
                   input, 1000);
        EXPECT_LT(largestDifference(a.left, c.left), 1e-5);
    }
}

TEST(libFXCurvexTest, NonFiniteInputNeverSticks)
{
    for (int index : {0, 3}) {
        SCOPED_TRACE(index);
        const std::vector<float> clean = sine(500.0, 44100.0, 4096, 0.5);
        std::vector<float> input = clean;
        input[300] = std::numeric_limits<float>::quiet_NaN();
        input[301] = std::numeric_limits<float>::infinity();
        input[302] = -std::numeric_limits<float>::infinity();
        const Rows rows = {{kOversampling, float(index)}, {kFilter, 0.3f}};
        const Stereo out = render(*makeEngine(44100.0f, 256, rows), input, 256);
        const Stereo reference = render(*makeEngine(44100.0f, 256, rows), clean, 256);
        for (size_t i = 0; i < out.left.size(); ++i) {
            ASSERT_TRUE(std::isfinite(out.left[i]) && std::isfinite(out.right[i])) << i;
        }
        // The bad samples were heard as silence; the sound after them is the clean sound.
        EXPECT_NEAR(levelAtDb(out.left, 2048, out.left.size(), 500.0, 44100.0),
                    levelAtDb(reference.left, 2048, out.left.size(), 500.0, 44100.0), 0.01);
    }
}

TEST(libFXCurvexTest, FactorChangeWhilePlayingFadesInsteadOfClicking)
{
    auto engine = makeEngine(44100.0f, 256);
    const std::vector<float> input = sine(440.0, 44100.0, 256, 0.5);
    const double largestStep = 0.5 * 2.0 * M_PI * 440.0 / 44100.0;
    float last = 0.0f;
    double worstStep = 0.0;
    for (int block = 0; block < 60; ++block) {
        if (block % 12 == 5) {
            engine->setParameter(kOversampling, float((block / 12) % 5));
        }
        std::vector<float> phased(256);
        for (int i = 0; i < 256; ++i) {
            phased[static_cast<size_t>(i)] =
                0.5f * static_cast<float>(std::sin(2.0 * M_PI * 440.0 * (block * 256 + i) / 44100.0));
        }
        const std::vector<float> out = render(*engine, phased, 256).left;
        for (float v : out) {
            worstStep = std::max(worstStep, std::fabs(static_cast<double>(v) - last));
            last = v;
        }
    }
    EXPECT_EQ(engine->getOversamplingFactor(), 16);
    EXPECT_LT(worstStep, 1.3 * largestStep);
}
