// Fast LFO: first samples of every shape, start phases, the fixed random sequence, the sync table.
#include "CFastLFO.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

using DSP::Generators::CFastLFO;

namespace {

constexpr double kTwoPi = 6.283185307179586;

std::vector<double> run(CFastLFO& lfo, int n)
{
    std::vector<double> out(static_cast<size_t>(n));
    for (double& v : out) {
        v = lfo.getSample();
    }
    return out;
}

// A triangle that starts at 0 and rises, at phase p in cycles.
double triangleAt(double p)
{
    p -= std::floor(p);
    if (p < 0.25) {
        return 4.0 * p;
    }
    if (p < 0.75) {
        return 2.0 - 4.0 * p;
    }
    return 4.0 * p - 4.0;
}

CFastLFO makeLFO(int shape, double hz, double rate, double startPhase = 0.0)
{
    CFastLFO lfo;
    lfo.setSampleRate(rate);
    lfo.setFrequency(hz);
    lfo.setStartPhase(startPhase);
    lfo.setShape(shape);
    return lfo;
}

}   // namespace

TEST(CFastLFOTest, FirstSamplesOfEachShapeAndStartPhase)
{
    const double hz = 6.0;
    const double rate = 44100.0;
    struct Case
    {
        int shape;
        double startPhase;
        std::function<double(double)> expected;   // of the phase in cycles at output n (n from 1)
    };
    auto sine = [](double p) { return std::sin(kTwoPi * p); };
    const Case cases[] = {
        {0, 0.0, sine},
        {0, 0.25, sine},
        {0, 0.7, sine},
        {1, 0.0, triangleAt},
        {1, 0.4, triangleAt},
        {1, 0.9, triangleAt},
        {2, 0.0, [](double p) { return 1.0 - 2.0 * (p - std::floor(p)); }},
        {2, 0.5, [](double p) { return 1.0 - 2.0 * (p - std::floor(p)); }},
        {3, 0.0, [&](double p) { return 0.5 * (sine(p) + sine(2.0 * p)); }},
        {3, 0.3, [&](double p) { return 0.5 * (sine(p) + sine(2.0 * p)); }},
        {4, 0.0, [&](double p) { return sine(p) >= 0.0 ? sine(p) : -0.5 * sine(p); }},
        {4, 0.6, [&](double p) { return sine(p) >= 0.0 ? sine(p) : -0.5 * sine(p); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "shape " << c.shape << " start " << c.startPhase);
        CFastLFO lfo = makeLFO(c.shape, hz, rate, c.startPhase);
        const std::vector<double> out = run(lfo, 22050);   // three cycles
        for (int n = 1; n <= static_cast<int>(out.size()); ++n) {
            const double p = c.startPhase + n * hz / rate;
            // The saw's wrap sample may land either side of a whole cycle.
            if (c.shape == 2 && std::fabs(p - std::round(p)) < 1e-9) {
                continue;
            }
            ASSERT_NEAR(out[static_cast<size_t>(n - 1)], c.expected(p), 1e-9) << n;
        }
    }
}

TEST(CFastLFOTest, SquareHalvesAndNoShape)
{
    // 1 Hz at 256 Hz: a phase step of 1/256 that single precision holds exactly.
    CFastLFO square = makeLFO(7, 1.0, 256.0);
    const std::vector<double> out = run(square, 512);
    for (int n = 1; n <= 512; ++n) {
        const int inCycle = n % 256;
        ASSERT_EQ(out[static_cast<size_t>(n - 1)], inCycle < 128 ? 1.0 : -1.0) << n;
    }
    CFastLFO halfway = makeLFO(7, 1.0, 256.0, 0.5);
    EXPECT_EQ(halfway.getSample(), -1.0);

    for (int shape : {-1, 8, 100}) {
        CFastLFO none = makeLFO(shape, 5.0, 1000.0);
        for (double v : run(none, 100)) {
            ASSERT_EQ(v, 0.0);
        }
    }
}

TEST(CFastLFOTest, RandomShapesFollowTheFixedSequence)
{
    // The first values every new LFO draws, whatever instance: presets rely on the same motion.
    const double sequence[] = {0.244375, -0.776, 0.5194375, 0.702875, 0.105};
    // 1 Hz at 256 Hz steps the phase by 4 / 256 = 1 / 64: a new value every 64 samples.
    CFastLFO steps = makeLFO(5, 1.0, 256.0);
    const std::vector<double> held = run(steps, 64 * 6);
    for (int n = 1; n < 64; ++n) {
        ASSERT_EQ(held[static_cast<size_t>(n - 1)], 0.0) << n;
    }
    for (int k = 0; k < 5; ++k) {
        for (int n = 64 * (k + 1); n < 64 * (k + 2); ++n) {
            ASSERT_FLOAT_EQ(held[static_cast<size_t>(n - 1)], sequence[k]) << n;
        }
    }

    // Ramps: a straight line from each value to the next, reaching it as the next one is drawn.
    CFastLFO ramps = makeLFO(6, 1.0, 256.0);
    const std::vector<double> line = run(ramps, 64 * 6);
    for (int k = 1; k < 5; ++k) {
        for (int j = 0; j < 64; ++j) {
            const int n = 64 * (k + 1) + j;
            const double expected = sequence[k - 1] + (sequence[k] - sequence[k - 1]) * j / 64.0;
            ASSERT_NEAR(line[static_cast<size_t>(n - 1)], expected, 1e-6) << n;
        }
    }

    // A long run stays within the generator's range.
    CFastLFO fast = makeLFO(5, 2000.0, 8000.0);
    for (double v : run(fast, 100000)) {
        ASSERT_GE(v, -1.0);
        ASSERT_LE(v, 0.9999375);
    }
}

TEST(CFastLFOTest, StartPhaseChangeWhileRunningTurnsTheSineOnItsCircle)
{
    // Moving the start phase of a running sine shifts it by the difference from the next sample,
    // in every quarter of the cycle, at full amplitude.
    for (int before : {100, 2000, 4000, 6000}) {
        SCOPED_TRACE(before);
        CFastLFO lfo = makeLFO(0, 6.0, 44100.0, 0.1);
        run(lfo, before);
        lfo.setStartPhase(0.35);
        const std::vector<double> out = run(lfo, 10000);
        for (int k = 0; k < 10000; ++k) {
            const double p = 0.35 + (before + k + 1) * 6.0 / 44100.0;
            ASSERT_NEAR(out[static_cast<size_t>(k)], std::sin(kTwoPi * p), 1e-9) << k;
        }
    }
}

TEST(CFastLFOTest, RestartsAndSettings)
{
    // A new rate restarts at the start phase; a reset does too; the same shape again does not.
    CFastLFO lfo = makeLFO(0, 6.0, 44100.0);
    const std::vector<double> first = run(lfo, 500);
    lfo.setShape(0);
    EXPECT_NEAR(lfo.getSample(), std::sin(kTwoPi * 501 * 6.0 / 44100.0), 1e-12);
    lfo.reset();
    EXPECT_EQ(run(lfo, 500), first);
    lfo.setSampleRate(48000.0);
    EXPECT_NEAR(lfo.getSample(), std::sin(kTwoPi * 6.0 / 48000.0), 1e-12);

    // Non-finite and non-positive settings are ignored.
    lfo.setFrequency(std::nan(""));
    lfo.setSampleRate(0.0);
    lfo.setSampleRate(INFINITY);
    lfo.setStartPhase(std::nan(""));
    EXPECT_EQ(lfo.getFrequency(), 6.0);
    EXPECT_EQ(lfo.getSampleRate(), 48000.0);
    EXPECT_NEAR(lfo.getSample(), std::sin(kTwoPi * 2 * 6.0 / 48000.0), 1e-12);

    // A negative frequency runs the phase shapes backwards within their range.
    for (int shape : {1, 2, 5, 6, 7}) {
        CFastLFO backwards = makeLFO(shape, -3.0, 1000.0);
        for (double v : run(backwards, 5000)) {
            ASSERT_TRUE(v >= -1.0 && v <= 1.0) << shape;
        }
    }
}

TEST(CFastLFOTest, SyncTypesToFrequency)
{
    struct Case
    {
        int type;
        double bpm;
        double hz;
    };
    const Case cases[] = {
        {1, 120.0, 0.125},     {2, 120.0, 2.0 / 12.0},  {4, 120.0, 0.5},
        {6, 120.0, 2.0},       {8, 120.0, 8.0},         {9, 120.0, 0.1875},
        {14, 120.0, 3.0},      {16, 90.0, 9.0},         {17, 120.0, 0.125 * 2.0 / 3.0},
        {22, 60.0, 2.0 / 3.0}, {24, 120.0, 16.0 / 3.0}, {0, 120.0, 1.0},
        {25, 120.0, 1.0},      {-3, 120.0, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_NEAR(CFastLFO::convert_sync_to_frequency(c.type, c.bpm), c.hz, 1e-12);
    }
}
