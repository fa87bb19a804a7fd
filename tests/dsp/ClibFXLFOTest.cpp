// Table LFO: restarts at song positions, tempo sync, and the random shapes' sequence.
#include "ClibFXLFO.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace {

using libFX::ClibFXLFO;

ClibFXLFO makeLFO(float rate, double hz, int shape)
{
    ClibFXLFO lfo;
    lfo.setSampleRate(rate);
    lfo.setFrequency(hz);
    lfo.setShape(shape);
    return lfo;
}

TEST(ClibFXLFOTest, ConstructedAsOneHertzSine)
{
    ClibFXLFO lfo;
    EXPECT_EQ(lfo.getShape(), 3);
    EXPECT_EQ(lfo.getFrequency(), 1.0);
    EXPECT_EQ(lfo.getSampleRate(), 44100.0f);
    EXPECT_FLOAT_EQ(lfo.getLFOData()->increment, 1.0f / 44100.0f);
    // A quarter second in, the sine is at its top.
    lfo.process(11025);
    EXPECT_NEAR(lfo.process(1), 1.0f, 1e-4f);
}

TEST(ClibFXLFOTest, ResetStartsEachShapeAtItsOffset)
{
    struct Case
    {
        int shape;
        float first;    // value right after reset(0)
        float second;   // a sixteenth of a cycle later
    };
    const Case cases[] = {
        {0, 0.5f, 0.625f},      // "Tri U" starts half way up
        {1, 0.0f, 0.25f},       // "Tri" starts at 0, rising
        {15, 1.0f, 1.0f},       // "Square" starts high
        {14, 1.0f, 1.0f},       // "Sqr U"
        {3, 0.0f, 0.382683f},   // "Sine" starts at 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape);
        ClibFXLFO lfo = makeLFO(1600.0f, 100.0, c.shape);   // 16 samples per cycle
        lfo.reset(0.0);
        EXPECT_NEAR(lfo.process(1), c.first, 1e-5f);
        EXPECT_NEAR(lfo.process(1), c.second, 1e-3f);
    }
}

TEST(ClibFXLFOTest, BadSettingsAreIgnoredOrReplaced)
{
    ClibFXLFO lfo = makeLFO(44100.0f, 2.0, 15);
    lfo.setShape(26);
    lfo.setShape(-1);
    EXPECT_EQ(lfo.getShape(), 15);
    EXPECT_EQ(lfo.getPhaseOffset(), 0.5f);
    lfo.setFrequency(0.0);
    EXPECT_EQ(lfo.getFrequency(), 1.0);
    lfo.setFrequency(-3.0);
    EXPECT_EQ(lfo.getFrequency(), 1.0);
    lfo.setSampleRate(0.0f);
    EXPECT_EQ(lfo.getSampleRate(), 1.0f);
    EXPECT_FLOAT_EQ(lfo.getLFOData()->increment, 1.0f);
}

TEST(ClibFXLFOTest, SyncDeltaCountsDownToTheCycleStart)
{
    struct Case
    {
        float startPhase;
        double position;
        int expected;
    };
    // 120 samples per cycle.
    const Case cases[] = {
        {0.0f, 30.0, 90}, {0.0f, 0.0, 0},   {0.0f, 120.0, 0},  {0.0f, 119.0, 1},
        {0.0f, 1.0, 119}, {0.25f, 0.0, 90}, {0.0f, -30.0, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        ClibFXLFO lfo = makeLFO(12000.0f, 100.0, 3);
        lfo.setStartPhase(c.startPhase);
        EXPECT_EQ(lfo.getCurrentSyncDelta(c.position), c.expected);
    }
}

TEST(ClibFXLFOTest, SyncDeltaOfACycleShorterThanOneSampleIsZero)
{
    ClibFXLFO lfo = makeLFO(100.0f, 1000.0, 3);
    EXPECT_EQ(lfo.getCurrentSyncDelta(12345.0), 0);
    EXPECT_EQ(lfo.getCurrentSyncDelta(0.0), 0);
}

TEST(ClibFXLFOTest, TempoSyncLandsTheCycleOnTheBar)
{
    const double rate = 44100.0;
    for (double bpm : {60.0, 120.0, 174.0}) {
        SCOPED_TRACE(bpm);
        const double barSamples = rate * 60.0 / bpm * 4.0;
        ClibFXLFO lfo = makeLFO(static_cast<float>(rate), bpm / 240.0, 7);   // one ramp per bar
        for (double bars : {0.0, 0.1, 0.5, 1.0, 2.75, 7.999, 13.0}) {
            SCOPED_TRACE(bars);
            const double position = std::floor(bars * barSamples);
            const int delta = lfo.getCurrentSyncDelta(position);
            const double nextBar = std::ceil(position / barSamples) * barSamples;
            EXPECT_NEAR(position + delta, nextBar, 1.0);
            // Restarting at the bar puts the ramp at its start.
            lfo.reset(std::ceil(nextBar));
            EXPECT_NEAR(lfo.process(1), -1.0f, 1e-3f);
        }
    }
}

TEST(ClibFXLFOTest, ResetToASongPositionMatchesRunningThereFromZero)
{
    const int block = 64;
    for (int shape : {1, 3, 4, 7, 16, 20}) {
        for (int blocks : {1, 37, 500}) {
            SCOPED_TRACE(testing::Message() << "shape " << shape << " blocks " << blocks);
            ClibFXLFO running = makeLFO(48000.0f, 1.7, shape);
            running.setStartPhase(0.3f);
            running.reset(0.0);
            for (int b = 0; b < blocks; ++b) {
                running.process(block);
            }
            ClibFXLFO jumped = makeLFO(48000.0f, 1.7, shape);
            jumped.setStartPhase(0.3f);
            jumped.reset(static_cast<double>(blocks) * block);
            EXPECT_NEAR(jumped.getLFOData()->phase, running.getLFOData()->phase, 1e-4f);
            EXPECT_NEAR(jumped.process(block), running.process(block), 2e-2f);
        }
    }
}

// The C library generator's next value, as the LFO maps it.
float nextUnipolar()
{
    return static_cast<float>(std::rand() % 16000) / 16000.0f;
}

TEST(ClibFXLFOTest, RandomSquaresRepeatTheGeneratorSequence)
{
    // 100 samples per cycle, started half a step in so that only the first sample of
    // each cycle lies within one increment of the cycle start.
    for (int shape : {22, 23}) {
        SCOPED_TRACE(shape);
        ClibFXLFO lfo = makeLFO(100.0f, 1.0, shape);
        lfo.setStartPhase(0.005f);
        lfo.reset(0.0);
        std::srand(4711);
        float held[5];
        for (float& value : held) {
            value = lfo.process(1);
            for (int i = 1; i < 100; ++i) {
                ASSERT_EQ(lfo.process(1), value) << i;
            }
        }
        // Each cycle draws its held value at its first sample; the wrap at its end draws
        // one more value (the target the random ramps use).
        std::srand(4711);
        for (float value : held) {
            const int draw = std::rand() % 16000;
            const float expected = shape == 22 ? draw / 16000.0f : (draw - 8000) / 8000.0f;
            EXPECT_EQ(value, expected);
            nextUnipolar();
        }
    }
}

TEST(ClibFXLFOTest, RandomSquareBlocksCarryTheHeldValueOver)
{
    // Three samples per call at 128 samples per cycle: the second wrap lands two steps
    // into the cycle, past the first increment, so the third cycle keeps the second
    // cycle's value, which stays inside the shape's range.
    ClibFXLFO lfo = makeLFO(128.0f, 1.0, 23);
    lfo.reset(0.0);
    std::srand(99);
    float cycleValues[3] = {};
    int cycle = 0;
    float previousPhase = 0.0f;
    for (int call = 0; call < 200 && cycle < 3; ++call) {
        const float phase = lfo.getLFOData()->phase;
        if (phase < previousPhase) {
            ++cycle;
        }
        previousPhase = phase;
        const float value = lfo.process(3);
        EXPECT_LE(std::fabs(value), 1.0f);
        if (cycle < 3) {
            cycleValues[cycle] = value;
        }
    }
    EXPECT_NE(cycleValues[0], cycleValues[1]);
    EXPECT_EQ(cycleValues[1], cycleValues[2]);
}

TEST(ClibFXLFOTest, RandomRampsRunFromTargetToTarget)
{
    // The first cycle is flat at 0; each wrap draws the next target and the ramp runs
    // from the previous target to it.
    for (int shape : {24, 25}) {
        SCOPED_TRACE(shape);
        ClibFXLFO lfo = makeLFO(128.0f, 1.0, shape);
        lfo.reset(0.0);
        std::srand(2024);
        float atStart[4];
        float atMiddle[4];
        for (int c = 0; c < 4; ++c) {
            for (int i = 0; i < 128; ++i) {
                const float value = lfo.process(1);
                if (i == 0) {
                    atStart[c] = value;
                } else if (i == 64) {
                    atMiddle[c] = value;
                }
            }
        }
        std::srand(2024);
        float from = 0.0f;
        float to = 0.0f;
        for (int c = 0; c < 4; ++c) {
            SCOPED_TRACE(c);
            EXPECT_FLOAT_EQ(atStart[c], from);
            EXPECT_FLOAT_EQ(atMiddle[c], (from + to) / 2.0f);
            from = to;
            to = nextUnipolar();
        }
    }
}

// A derived LFO that keeps its own phase record and sees every shape change.
class CountingLFO : public ClibFXLFO
{
public:
    void setLFOFunction(libFX::LFOShapeFunction function) override
    {
        ++mFunctionChanges;
        ClibFXLFO::setLFOFunction(function);
    }
    int mFunctionChanges = 0;
};

TEST(ClibFXLFOTest, DerivedLFOGetsShapeFunctionsAndOwnRecord)
{
    CountingLFO lfo;
    lfo.setShape(6);
    lfo.setShape(40);
    EXPECT_EQ(lfo.mFunctionChanges, 1);
    libFX::fast_lfo_t own{0.25f, 0.0f, 0.0f, 0.5f};
    lfo.setLFOData(&own);
    lfo.setLFOData(nullptr);
    EXPECT_FLOAT_EQ(lfo.process(1), 0.25f);
    EXPECT_FLOAT_EQ(own.phase, 0.75f);
    lfo.setLFOFunction(nullptr);
    EXPECT_FLOAT_EQ(lfo.process(1), 0.75f);
}

}   // namespace
