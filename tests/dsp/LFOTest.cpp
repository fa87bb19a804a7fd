// The oscillator-owning LFO: per-cycle restarts, shape switches and frequency limits.
#include "LFO.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using DSP::Generators::LFO;

// Advances the LFO by n samples and keeps its state, so two calls in a row on one object read one
// continuous signal.
std::vector<float> run(LFO& lfo, int n)
{
    std::vector<float> out(n);
    for (float& v : out) {
        v = lfo.getSample_float();
    }
    return out;
}

// At 400 Hz and 1 Hz a cycle lasts 400 samples and a quarter exactly 100, which the segment checks
// rely on. The caller owns the returned object; the tests put it straight into a unique_ptr.
LFO* makeRandom(int shape)
{
    LFO* lfo = new LFO();
    lfo->setSampleRate(400.0);
    lfo->setFrequency(1.0);
    lfo->setShape(shape);
    lfo->init();
    return lfo;
}

TEST(LFOTest, RandomSquareRestartsEveryCycleWithQuarterSegments)
{
    std::unique_ptr<LFO> lfo(makeRandom(LFO::kRandomSquare));
    EXPECT_EQ(lfo->getCycleLength(), 400);
    const std::vector<float> out = run(*lfo, 1200);
    for (int cycle = 0; cycle < 3; ++cycle) {
        SCOPED_TRACE(cycle);
        const int start = cycle * 400;
        // The restarted oscillator shows 1.0 for the first quarter, then three values,
        // each held for exactly 100 samples.
        for (int i = 0; i < 100; ++i) {
            ASSERT_EQ(out[start + i], 1.0f) << i;
        }
        for (int segment = 1; segment < 4; ++segment) {
            const float value = out[start + segment * 100];
            // For segment 1 the sample before is the last of the opening 1.0 quarter, so the first
            // drawn value must differ from 1.0 as well.
            EXPECT_NE(value, out[start + segment * 100 - 1]);
            for (int i = 0; i < 100; ++i) {
                ASSERT_EQ(out[start + segment * 100 + i], value) << segment << " " << i;
            }
        }
    }
    // The generator keeps running across restarts: later cycles show new values.
    EXPECT_NE(out[100], out[500]);
}

TEST(LFOTest, InitBeforeEachDrawingGivesTheSamePicture)
{
    for (int shape : {LFO::kRandomSquare, LFO::kRandomSquareToRamp}) {
        SCOPED_TRACE(shape);
        std::unique_ptr<LFO> first(makeRandom(shape));
        std::unique_ptr<LFO> second(makeRandom(shape));
        const std::vector<float> a = run(*first, 400);
        // Vector equality is exact: two separately built LFOs must agree bit for bit over a whole
        // cycle, random values included.
        EXPECT_EQ(a, run(*second, 400));
        first->init();   // a redraw of the same display
        std::unique_ptr<LFO> third(makeRandom(shape));
        EXPECT_EQ(run(*third, 400), a);
    }
}

TEST(LFOTest, RandomSquareToRampStartsAtZero)
{
    std::unique_ptr<LFO> lfo(makeRandom(LFO::kRandomSquareToRamp));
    const std::vector<float> out = run(*lfo, 800);
    EXPECT_EQ(out[0], 0.0f);
    EXPECT_EQ(out[400], 0.0f);
    // Samples 0 and 400 open the first two cycles; sample 250 lies in the middle of the third
    // quarter, where a ramp stuck at zero would show.
    EXPECT_NE(out[250], 0.0f);
}

TEST(LFOTest, ShapesSwitchTheWaveform)
{
    struct Case
    {
        int shape;
        float atQuarter;   // a quarter cycle in
    };
    const Case cases[] = {
        {LFO::kSine, 1.0f},       {LFO::kTriangle, 1.0f},      {LFO::kSaw, 0.5f},
        {LFO::kDoubleSine, 0.5f}, {LFO::kDoubleAbsSine, 1.0f}, {42, 1.0f},   // unknown shapes give the sine
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape);
        LFO lfo;
        lfo.setSampleRate(4000.0);
        lfo.setFrequency(10.0);
        lfo.setShape(c.shape);
        const std::vector<float> out = run(lfo, 500);
        // 4000 Hz / 10 Hz gives 400 samples per cycle, so the hundredth sample belongs to the
        // quarter point. A ramp that moves by 2 per cycle changes 0.005 per sample, so the 1e-3
        // tolerance catches a shift of a single sample.
        EXPECT_NEAR(out[99], c.atQuarter, 1e-3f);
        EXPECT_NEAR(out[499], out[99], 1e-3f);   // restarted each 400-sample cycle
    }
}

TEST(LFOTest, SelectingTheCurrentShapeKeepsTheOscillator)
{
    std::unique_ptr<LFO> lfo(makeRandom(LFO::kRandomSquare));
    // Sample 149 sits in the middle of the segment from 100 to 199, so sample 150 falls on no
    // segment boundary and must repeat it.
    const std::vector<float> a = run(*lfo, 150);
    lfo->setShape(LFO::kRandomSquare);
    const std::vector<float> b = run(*lfo, 50);
    EXPECT_EQ(b[0], a[149]);   // the held value goes on; a new oscillator would restart
    EXPECT_EQ(lfo->getShape(), LFO::kRandomSquare);
}

TEST(LFOTest, FrequencyIsClampedSoACycleLastsAtLeastOneSample)
{
    struct Case
    {
        double hz;
        double expectedHz;
        long long expectedCycle;
    };
    // The sample rate is the upper limit. 30000 Hz is below it and stays as set, though 44100 /
    // 30000 = 1.47 samples becomes a whole cycle of 1.
    const Case cases[] = {
        {0.0, LFO::kMinimumFrequencyHz, 44100000},
        {-5.0, LFO::kMinimumFrequencyHz, 44100000},
        {44100.0, 44100.0, 1},
        {1.0e6, 44100.0, 1},
        {30000.0, 30000.0, 1},
        {2.0, 2.0, 22050},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hz);
        LFO lfo;
        lfo.setSampleRate(44100.0);
        lfo.setFrequency(c.hz);
        EXPECT_EQ(lfo.getFrequency(), c.expectedHz);
        EXPECT_EQ(lfo.getCycleLength(), c.expectedCycle);
        for (float v : run(lfo, 64)) {
            ASSERT_TRUE(std::isfinite(v));
            // The small excess over 1 leaves room for float rounding at the peaks.
            ASSERT_LE(std::fabs(v), 1.0001f);
        }
    }
}

}   // namespace
