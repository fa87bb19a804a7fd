// The Prismel's modulation sources: delays, rates, sync, tempo, offsets, links and what the sums reach.
#include "PrismelSyncTimes.h"
#include "PrismelTestEffect.h"

#include <gtest/gtest.h>

namespace {

using namespace PrismelTest;
using Prismel::CFXFEQ1;
using Prismel::gSyncTimes;

// Rows are addressed as a source's first row plus an offset for the target or setting. The second
// LFO's rows start kRowsPerLFO further on.
constexpr int kEnvelope1 = Prismel::kFirstEnvelopeRow;
constexpr int kLFO1 = Prismel::kFirstLFORow;

// One inner frame per block at 44.1 kHz; answers the block at which filter 1's low-pass sum first
// moves away from 0.
int framesUntilTheLowPassSumMoves(CFXFEQ1& effect, int limit)
{
    // The same two samples serve as input and output. With one sample per call, the returned frame
    // number is a delay in samples.
    float left = 0.0f, right = 0.0f;
    float* channels[2] = {&left, &right};
    Tarsis::CHostTimeInfo time;
    time.tempo = 120.0f;
    for (int frame = 0; frame < limit; ++frame) {
        time.samplePosition = frame;
        effect.process(channels, channels, time, 1);
        if (effect.getFilterSettings(0).modulationSums[Prismel::kTargetLPF] != 0.0f) {
            return frame;
        }
    }
    // No expected delay is negative, so running into the limit fails the caller's comparison.
    return -1;
}

TEST(CFXFEQ1ModulationTest, SourcesReachTheSumsAfterTheDelayOfTheFFTSize)
{
    struct Case
    {
        int fftSize;
        int delay;
    };
    // The delay is in samples and shrinks as the FFT size grows: at 44.1 kHz, 3456 samples are
    // about 78 ms and 2560 about 58 ms.
    for (const Case c : {Case{1024, 3456}, Case{2048, 3072}, Case{4096, 2560}}) {
        SCOPED_TRACE(c.fftSize);
        auto effect = makeEffect(44100.0f, 1);
        ASSERT_TRUE(effect->setFFTSize(c.fftSize));
        // Offset 0.5: the default rise reads 0.5 from the first block on.
        set(*effect, {{kEnvelope1 + Prismel::kTargetLPF, 1.0f},
                      {kEnvelope1 + Prismel::kEnvelopeOffset, 0.5f},
                      {kEnvelope1 + Prismel::kSourceEnable, 1.0f}});
        // The limit of 5000 lies above the longest delay in the table, 3456.
        EXPECT_EQ(framesUntilTheLowPassSumMoves(*effect, 5000), c.delay);
        EXPECT_NEAR(effect->getFilterSettings(0).modulationSums[Prismel::kTargetLPF], 0.5f, 0.01f);
    }
}

TEST(CFXFEQ1ModulationTest, LFORatesFromSpeedSyncAndModifier)
{
    struct Case
    {
        bool sync;
        int modifier;
        float speed;
        double hz;
    };
    // Synced, the index is 11 * modifier + 10 * (1 - speed): modifier 1 at speed 0.5 gives 11 + 5
    // = 16. Free, these cases fit 0.01 + 19.99 * speed * speed, so speed 0.5 gives 5.0075 Hz.
    const Case cases[] = {
        {true, 0, 1.0f, gSyncTimes.getBeatTime_Hz(0, 120.0)},    // 1/32: 16 Hz
        {true, 2, 0.0f, gSyncTimes.getBeatTime_Hz(32, 120.0)},   // 32D Bars
        {true, 1, 0.5f, gSyncTimes.getBeatTime_Hz(16, 120.0)},   // 1T Bar
        {false, 2, 0.0f, 0.01},
        {false, 0, 0.5f, 5.0075},
        {false, 0, 1.0f, 20.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sync << " " << c.modifier << " " << c.speed);
        auto effect = makeEffect();
        *effect->getSyncModifier(1) = c.modifier;
        // The modifier was stored directly, so the LFO has to be told; the parameters set next
        // then work with the new group.
        effect->onLFOSpeedChanged();
        set(*effect, {{kLFO1 + Prismel::kRowsPerLFO + Prismel::kLFOSync, c.sync ? 1.0f : 0.0f},
                      {kLFO1 + Prismel::kRowsPerLFO + Prismel::kLFOSpeed, c.speed}});
        EXPECT_NEAR(effect->getLFO(1).lfo.getFrequency(), c.hz, 1e-5 * c.hz);
        // A group holds 11 sync times. Without sync the offset is 0, even with modifier 2.
        EXPECT_EQ(effect->getLFO(1).groupOffset, c.sync ? 11 * c.modifier : 0);
    }
    // The synced cases take their expected rates from the table itself, so this fixed value
    // anchors it: a bar at 120 BPM lasts 2 s, and a 32nd of that is 0.0625 s.
    EXPECT_DOUBLE_EQ(gSyncTimes.getBeatTime_Hz(0, 120.0), 16.0);
}

TEST(CFXFEQ1ModulationTest, TempoChangesMoveSyncedRatesAndTheMorphLFO)
{
    auto effect = makeEffect();
    set(*effect, {{Prismel::kMorphSpeed, 5.0f}, {kLFO1 + Prismel::kLFOSpeed, 1.0f}});   // 1 bar; 1/32
    // One bar of four beats at 120 BPM lasts 2 s, hence 0.5 Hz; halving the tempo below halves
    // both rates.
    EXPECT_DOUBLE_EQ(effect->getMorphLFO().getFrequency(), 0.5);
    EXPECT_DOUBLE_EQ(effect->getLFO(0).lfo.getFrequency(), 16.0);
    effect->setTempo(60.0f);
    EXPECT_DOUBLE_EQ(effect->getMorphLFO().getFrequency(), 0.25);
    EXPECT_DOUBLE_EQ(effect->getLFO(0).lfo.getFrequency(), 8.0);
    EXPECT_TRUE(effect->takeBPMChanged());
    // Taking the flag also clears it, so a second call without a new tempo answers false.
    EXPECT_FALSE(effect->takeBPMChanged());
    // A host tempo reaches them through the block; one that is no use is ignored.
    for (float tempo : {0.0f, -10.0f, std::nanf(""), INFINITY, 90.0f}) {
        float sample = 0.0f;
        float* channels[2] = {&sample, &sample};
        Tarsis::CHostTimeInfo time;
        time.tempo = tempo;
        effect->process(channels, channels, time, 1);
    }
    EXPECT_EQ(effect->getTempo(), 90.0f);
    // A bar has four beats, so its length is 240 / BPM seconds: at 90 BPM about 2.67 s, or 0.375
    // Hz.
    EXPECT_DOUBLE_EQ(effect->getMorphLFO().getFrequency(), 90.0 / 240.0);

    // The morph LFO's period in samples follows: at 90 BPM one bar is 117600 samples.
    set(*effect, {{Prismel::kMorphEnable, 1.0f}});
    // 2940 samples are a fortieth of the 117600-sample bar, so the phase should reach 0.025.
    const std::vector<float> silence(2940, 0.0f);
    render(*effect, silence, silence, 2940, 0.0, false);
    const float phase = effect->getMorphLFO().getPhase();
    EXPECT_NEAR(phase, 2940.0f / 117600.0f, 1e-4f);
}

TEST(CFXFEQ1ModulationTest, LFOOffsetsShiftAndScaleTheShape)
{
    struct Case
    {
        float offset;
        float lowest, highest;
    };
    for (const Case c : {Case{1.0f, 0.0f, 1.0f}, Case{-1.0f, -1.0f, 0.0f}, Case{0.0f, -1.0f, 1.0f}}) {
        SCOPED_TRACE(c.offset);
        auto effect = makeEffect(44100.0f, 64);
        set(*effect, {{kLFO1 + Prismel::kLFOSync, 0.0f},
                      {kLFO1 + Prismel::kLFOSpeed, 1.0f},   // 20 Hz
                      {kLFO1 + Prismel::kLFOOffset, c.offset},
                      {kLFO1 + Prismel::kSourceEnable, 1.0f}});
        // Both start outside the range the LFO can reach, so the first reading replaces them.
        float lowest = 10.0f, highest = -10.0f;
        const std::vector<float> block(64, 0.0f);
        for (int b = 0; b < 200; ++b) {
            render(*effect, block, block, 64, 64.0 * b);
            // Block 61 starts at sample 3904, past the longest delay of 3456. The 139 blocks left
            // are 8896 samples, about four cycles of 2205 samples at 20 Hz, enough to meet both
            // extremes.
            if (b > 60) {   // past the delay ring
                lowest = std::min(lowest, effect->getLFO(0).value.load());
                highest = std::max(highest, effect->getLFO(0).value.load());
            }
        }
        EXPECT_NEAR(lowest, c.lowest, 0.02f);
        EXPECT_NEAR(highest, c.highest, 0.02f);
    }
}

TEST(CFXFEQ1ModulationTest, RowsSetTheSources)
{
    auto effect = makeEffect();
    // Envelope lengths: a quarter of a bar is one quarter note; an index beyond the list is a bar.
    EXPECT_FLOAT_EQ(CFXFEQ1::envelopeQuarterNotes(3.0f), 1.0f);
    // The index is rounded, not cut off: 2.99 still means entry 3.
    EXPECT_FLOAT_EQ(CFXFEQ1::envelopeQuarterNotes(2.99f), 1.0f);
    EXPECT_FLOAT_EQ(CFXFEQ1::envelopeQuarterNotes(5.0f), 4.0f);
    EXPECT_FLOAT_EQ(CFXFEQ1::envelopeQuarterNotes(40.0f), 4.0f);
    // 32 bars of four quarter notes are 128, and the dot adds half again: 192.
    EXPECT_FLOAT_EQ(CFXFEQ1::envelopeQuarterNotes(32.0f), 192.0f);   // 32 dotted bars
    set(*effect, {{kEnvelope1 + Prismel::kEnvelopeOffset, -0.5f}});
    EXPECT_EQ(effect->getEnvelope(0).envelope.getTableStartOffset(), 1025);

    // Phase offsets 0 and 1 start at the same phase.
    set(*effect, {{kLFO1 + Prismel::kLFOPhaseOffset, 0.0f}});
    // Phase is cyclic, so 1.0 and 0.0 name the same point; the exact stored value is what is
    // checked.
    EXPECT_EQ(effect->getLFO(0).lfo.getStartPhase(), 1.0f);
    set(*effect, {{kLFO1 + Prismel::kLFOPhaseOffset, 1.0f}});
    EXPECT_EQ(effect->getLFO(0).lfo.getStartPhase(), 0.0f);
    set(*effect, {{kLFO1 + Prismel::kLFOPhaseOffset, -1.0f}});
    EXPECT_EQ(effect->getLFO(0).lfo.getStartPhase(), 1.0f);

    // Shapes through the shape table.
    set(*effect, {{kLFO1 + Prismel::kLFOShape, 16.0f}});
    // The parameter is an index into a table, not the shape number itself: 16 selects shape 25,
    // and 3 selects shape 1.
    EXPECT_EQ(effect->getLFO(0).lfo.getShape(), 25);
    set(*effect, {{kLFO1 + Prismel::kLFOShape, 3.0f}});
    EXPECT_EQ(effect->getLFO(0).lfo.getShape(), 1);
}

TEST(CFXFEQ1ModulationTest, LinksRouteToFiltersWhileTheMorphHearsEverySource)
{
    auto effect = makeEffect(44100.0f, 64);
    set(*effect, {{kEnvelope1 + Prismel::kTargetLPF, 0.8f},
                  {kEnvelope1 + Prismel::kTargetMorphX, 0.6f},
                  {kEnvelope1 + Prismel::kSourceEnable, 1.0f}});
    // A start level of 1 makes the source deliver 1, so the sums below equal the depths, 0.8 and
    // 0.6.
    effect->getEnvelope(0).envelope.setStartLevel(1.0f, true);
    // Only the link to filter 3, index 2, stays on.
    effect->getEnvelope(0).links[0] = false;
    effect->getEnvelope(0).links[1] = false;
    effect->getEnvelope(0).links[3] = false;
    // 8192 samples are well past the modulation delay, so the sums have settled when they are
    // read.
    const std::vector<float> silence(8192, 0.0f);
    render(*effect, silence, silence, 64);
    EXPECT_EQ(effect->getFilterSettings(0).modulationSums[Prismel::kTargetLPF], 0.0f);
    EXPECT_FLOAT_EQ(effect->getFilterSettings(2).modulationSums[Prismel::kTargetLPF], 0.8f);
    EXPECT_FLOAT_EQ(effect->getGlobalModulationSum(Prismel::kTargetMorphX), 0.6f);
    // With the last link gone too, no filter listens to the envelope, yet the morph sum must stay
    // at 0.6.
    for (int f = 0; f < 4; ++f) {
        effect->getEnvelope(0).links[f] = false;
    }
    render(*effect, silence, silence, 64);
    EXPECT_FLOAT_EQ(effect->getGlobalModulationSum(Prismel::kTargetMorphX), 0.6f);
}

TEST(CFXFEQ1ModulationTest, MorphSpeedDepthsChangeNothing)
{
    // Saved sound relies on it: the eighth target is summed and read by nothing.
    const std::vector<float> noise = SweeplingHostTest::noise(16384);
    std::vector<float> outputs[2];
    for (int k = 0; k < 2; ++k) {
        auto effect = makeEffect();
        effect->getEditState()->morphMixActive = 1;
        // One filter has to differ from the others, or a change in the morph's movement would not
        // be heard and the comparison would prove nothing.
        drawFreeCurve(*effect, 2, [](int j) { return j < 100 ? 0.1f : 1.0f; });
        set(*effect, {{kLFO1 + Prismel::kSourceEnable, 1.0f},
                      {kLFO1 + Prismel::kTargetMorphX, 0.5f},
                      {Prismel::kMorphEnable, 1.0f},
                      {kEnvelope1 + Prismel::kSourceEnable, 1.0f},
                      {kLFO1 + Prismel::kTargetMorphSpeed, k ? 1.0f : 0.0f},
                      {kEnvelope1 + Prismel::kTargetMorphSpeed, k ? -1.0f : 0.0f}});
        outputs[k] = render(*effect, noise).left;
    }
    // The two runs differ only in their morph speed depths, 0 and 0 against 1 and -1, so the
    // outputs must agree sample for sample.
    EXPECT_EQ(outputs[0], outputs[1]);
}

}   // namespace
