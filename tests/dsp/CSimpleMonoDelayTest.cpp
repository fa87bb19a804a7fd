// Impulse timing, reallocation and rate following of the mono delay line.
#include "CSimpleMonoDelay.h"
#include "CSimpleStereoDelay.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace {

// Runs an impulse followed by silence through the line and returns where it comes out (-1: never).
long impulseArrival(DSP::DELAY::CSimpleMonoDelay& line, long length)
{
    long arrival = -1;
    for (long i = 0; i < length; ++i) {
        const float out = line.processReplace(i == 0 ? 1.0f : 0.0f);
        if (out != 0.0f) {
            if (arrival >= 0 || out != 1.0f)
                return -2;   // a second or a scaled copy is as wrong as none
            arrival = i;
        }
    }
    return arrival;
}

}   // namespace

TEST(CSimpleMonoDelayTest, ImpulseArrivesAfterExactlyTheDelay)
{
    for (long delay : {1L, 2L, 7L, 10L, 64L, 1000L}) {
        SCOPED_TRACE(delay);
        DSP::DELAY::CSimpleMonoDelay line;
        line.setDelay_Samples(delay);
        EXPECT_EQ(impulseArrival(line, 3 * delay + 5), delay);
        EXPECT_EQ(line.getDelayTimeSamples(), delay);
    }
}

TEST(CSimpleMonoDelayTest, TenOnesAfterResetComeOutAfterTenZeros)
{
    DSP::DELAY::CSimpleMonoDelay line;
    line.setDelay_Samples(10);
    line.reset();
    std::vector<float> io(11, 1.0f);
    line.processReplace(io.data(), 11);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(io[i], 0.0f) << i;
    EXPECT_EQ(io[10], 1.0f);
}

TEST(CSimpleMonoDelayTest, WithoutABufferOrWithDelayZeroTheInputPassesThrough)
{
    DSP::DELAY::CSimpleMonoDelay fresh;
    EXPECT_EQ(fresh.processReplace(0.75f), 0.75f);
    fresh.setDelay_Samples(0);
    EXPECT_EQ(fresh.processReplace(-0.5f), -0.5f);

    DSP::DELAY::CSimpleMonoDelay shrunk;
    shrunk.setDelay_Samples(5);
    shrunk.setDelay_Samples(0);
    for (float x : {1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f, 8.0f, 9.0f, 10.0f, 11.0f, 12.0f})
        EXPECT_EQ(shrunk.processReplace(x), x);
}

TEST(CSimpleMonoDelayTest, NegativeDelayIsTakenAsZero)
{
    DSP::DELAY::CSimpleMonoDelay line;
    line.setDelay_Samples(4);
    line.setDelay_Samples(-3);
    EXPECT_EQ(line.getDelayTimeSamples(), 0);
    EXPECT_EQ(line.processReplace(0.5f), 0.5f);
}

TEST(CSimpleMonoDelayTest, GrowingDiscardsHistoryShrinkingKeepsTheBuffer)
{
    DSP::DELAY::CSimpleMonoDelay line;
    line.setDelay_Samples(10);
    std::vector<float> ramp(20);
    for (int i = 0; i < 20; ++i)
        ramp[i] = static_cast<float>(i + 1);
    line.processBypass(ramp.data(), 20);   // the ring (20 floats) now holds 1..20

    line.setDelay_Samples(20);   // larger than ever: a new, silent buffer
    for (int i = 0; i < 20; ++i)
        ASSERT_EQ(line.processReplace(0.0f), 0.0f) << i;
    EXPECT_EQ(impulseArrival(line, 60), 20);

    // Refill the 40-float ring with 1..40, then shrink: positions restart at the buffer start and
    // the first 10 outputs are the stale floats 11..20 still stored there.
    std::vector<float> longRamp(40);
    for (int i = 0; i < 40; ++i)
        longRamp[i] = static_cast<float>(i + 1);
    line.setDelay_Samples(20);
    line.processBypass(longRamp.data(), 40);
    line.setDelay_Samples(10);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(line.processReplace(0.0f), static_cast<float>(11 + i)) << i;
}

TEST(CSimpleMonoDelayTest, BypassFeedsTheLineWithoutTouchingTheBuffer)
{
    DSP::DELAY::CSimpleMonoDelay line;
    line.setDelay_Samples(3);
    std::vector<float> io = {1.0f, 2.0f, 3.0f};
    line.processBypass(io.data(), 3);
    EXPECT_EQ(io, (std::vector<float>{1.0f, 2.0f, 3.0f}));
    std::vector<float> silence(3, 0.0f);
    line.processBuffer(silence.data(), silence.data(), 3);
    EXPECT_EQ(silence, (std::vector<float>{1.0f, 2.0f, 3.0f}));
}

TEST(CSimpleMonoDelayTest, ResetClearsTheStoredSignal)
{
    DSP::DELAY::CSimpleMonoDelay line;
    line.setDelay_Samples(8);
    std::vector<float> ones(8, 1.0f);
    line.processBypass(ones.data(), 8);
    line.reset();
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(line.processReplace(0.0f), 0.0f);
    DSP::DELAY::CSimpleMonoDelay empty;
    empty.reset();   // no buffer yet: nothing to clear
}

TEST(CSimpleMonoDelayTest, MillisecondDelays)
{
    DSP::DELAY::CSimpleMonoDelay line;
    line.setDelay_ms(1.0f);
    EXPECT_EQ(line.getDelayTimeSamples(), 45);   // 44 + 1 at 44100 Hz
    EXPECT_EQ(line.getDelaytimeMS(), 1);
    line.setDelay_ms(0.0f);
    EXPECT_EQ(line.getDelayTimeSamples(), 1);
}

TEST(CSimpleMonoDelayTest, DelayFollowsTheSampleRate)
{
    struct Case
    {
        float fromHz, toHz;
        long before, after;
    };
    const Case cases[] = {
        {44100.0f, 88200.0f, 100, 200},
        {48000.0f, 44100.0f, 100, 91},   // truncated
        {44100.0f, 0.0f, 100, 100},      // ignored
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.toHz);
        DSP::DELAY::CSimpleMonoDelay line;
        line.setSampleRate(c.fromHz);
        line.setDelay_Samples(c.before);
        line.setSampleRate(c.toHz);
        EXPECT_EQ(line.getDelayTimeSamples(), c.after);
        EXPECT_EQ(line.getSampleRate(), c.toHz == 0.0f ? c.fromHz : c.toHz);
        EXPECT_EQ(impulseArrival(line, 3 * c.after), c.after);
    }
}

// The mono line has no stereo or by-reference sample form: those base forms leave the data alone.
TEST(CSimpleMonoDelayTest, StereoBaseFormsDoNothing)
{
    DSP::DELAY::CSimpleMonoDelay line;
    line.setDelay_Samples(2);
    DSP::CDspBaseObject& base = line;
    float l = 1.0f, r = 2.0f;
    base.processReplace(l, r);
    EXPECT_EQ(l, 1.0f);
    EXPECT_EQ(r, 2.0f);
    EXPECT_EQ(base.getLatencySamples(), 0);
    std::vector<float> io = {1.0f, 2.0f, 3.0f};
    base.processBufferReplace(io.data(), 3);   // the mono block form is the line's own
    EXPECT_EQ(io, (std::vector<float>{0.0f, 0.0f, 1.0f}));
}

// Delays computed from nonsense (NaN, infinite or enormous times) must neither crash nor corrupt the
// line: they become 0 or are refused, and the line keeps working.
TEST(CSimpleMonoDelayTest, UnusableTimesLeaveAWorkingLine)
{
    DSP::DELAY::CSimpleMonoDelay line;
    line.setDelay_Samples(3);
    line.setDelay_ms(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(line.getDelayTimeSamples(), 1);
    line.setDelay_ms(-5.0f);
    EXPECT_EQ(line.getDelayTimeSamples(), 1);
    line.setDelay_ms(1e30f);   // far beyond any buffer: refused, the line keeps its delay
    EXPECT_EQ(line.getDelayTimeSamples(), 1);
    EXPECT_EQ(impulseArrival(line, 8), 1);

    DSP::DELAY::CSimpleStereoDelay pair;
    pair.setDelay(std::numeric_limits<float>::infinity());
    EXPECT_EQ(pair.getDelayTimeSamples(), 0);
    pair.setDelay(2.0f);
    EXPECT_EQ(pair.getDelayTimeSamples(), 88);
}

TEST(CSimpleMonoDelayTest, BlocksGiveWhatSampleBySampleGives)
{
    // Block lengths below, at and above the delay and the ring, in place and into another buffer,
    // against the same line fed one sample at a time; delays of 0, 1 and more.
    for (long delay : {0L, 1L, 7L, 64L}) {
        SCOPED_TRACE(delay);
        DSP::DELAY::CSimpleMonoDelay blocks, samples;
        for (DSP::DELAY::CSimpleMonoDelay* line : {&blocks, &samples}) {
            line->setDelay_Samples(80);   // a buffer larger than the delay, as after a shrink
            line->setDelay_Samples(delay);
        }
        float next = 1.0f;
        int turn = 0;
        for (long length : {1L, 3L, 7L, 8L, 64L, 65L, 200L, 5L, 129L}) {
            std::vector<float> input(static_cast<size_t>(length));
            for (float& v : input) {
                v = next++;
            }
            std::vector<float> expected(input.size());
            for (size_t i = 0; i < input.size(); ++i) {
                expected[i] = samples.processReplace(input[i]);
            }
            std::vector<float> got = input;
            if (turn++ % 2 == 0) {
                blocks.processReplace(got.data(), length);
            } else {
                std::vector<float> source = input;
                blocks.processBuffer(source.data(), got.data(), length);
            }
            ASSERT_EQ(got, expected) << "block of " << length;
        }
    }
}
