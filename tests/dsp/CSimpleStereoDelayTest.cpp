// The stereo delay pair: shared delay, rate following and sample loop.
#include "CSimpleStereoDelay.h"

#include <gtest/gtest.h>

#include <vector>

TEST(CSimpleStereoDelayTest, BothChannelsDelayTheirOwnImpulse)
{
    DSP::DELAY::CSimpleStereoDelay delay;
    delay.setDelaySamples(5);
    std::vector<float> left(16, 0.0f), right(16, 0.0f);
    left[0] = 1.0f;
    // The right impulse is one sample later and of opposite sign, so swapped or shared channels
    // would show: it must come out at 1 + 5 = 6, the left one at 0 + 5 = 5.
    right[1] = -1.0f;
    float* in[2] = {left.data(), right.data()};
    std::vector<float> outLeft(16), outRight(16);
    float* out[2] = {outLeft.data(), outRight.data()};
    delay.process(in, out, 16);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(outLeft[i], i == 5 ? 1.0f : 0.0f) << i;
        EXPECT_EQ(outRight[i], i == 6 ? -1.0f : 0.0f) << i;
    }
    // In place, one sample pair at a time, continuing the same lines.
    delay.setDelaySamples(1);
    float l = 0.5f, r = 0.25f;
    delay.processReplace(l, r);
    // With a delay of 1 the first pair comes out on this second call, so only its results are
    // checked.
    float l2 = 0.0f, r2 = 0.0f;
    delay.processReplace(l2, r2);
    EXPECT_EQ(l2, 0.5f);
    EXPECT_EQ(r2, 0.25f);
}

TEST(CSimpleStereoDelayTest, MillisecondDelayAddsNoSample)
{
    DSP::DELAY::CSimpleStereoDelay delay;
    // 1 ms at 44100 Hz is 44.1 samples, truncated to 44; the mono line's setDelay_ms gives 45 for
    // the same time.
    delay.setDelay(1.0f);
    EXPECT_EQ(delay.getDelayTimeSamples(), 44);
}

TEST(CSimpleStereoDelayTest, RateChangeScalesBothLinesAndZeroIsIgnored)
{
    DSP::DELAY::CSimpleStereoDelay delay;
    delay.setDelaySamples(100);
    // Doubling the initial 44100 Hz keeps the delay time, so 100 samples become 200.
    delay.setSampleRate(88200.0f);
    EXPECT_EQ(delay.getSampleRate(), 88200.0f);
    EXPECT_EQ(delay.getDelayTimeSamples(), 200);
    delay.setSampleRate(0.0f);
    EXPECT_EQ(delay.getSampleRate(), 88200.0f);
    EXPECT_EQ(delay.getDelayTimeSamples(), 200);

    // 201 frames make index 200, where the impulse is due, the last one.
    std::vector<float> left(201, 0.0f), right(201, 0.0f);
    left[0] = right[0] = 1.0f;
    float* io[2] = {left.data(), right.data()};
    delay.process(io, io, 201);
    EXPECT_EQ(left[200], 1.0f);
    EXPECT_EQ(right[200], 1.0f);
}

TEST(CSimpleStereoDelayTest, ResetClearsBothLines)
{
    DSP::DELAY::CSimpleStereoDelay delay;
    delay.setDelaySamples(4);
    std::vector<float> left(4, 1.0f), right(4, 1.0f);
    float* io[2] = {left.data(), right.data()};
    // Four ones fill the four-sample delay; without the reset they would be the next call's
    // output.
    delay.process(io, io, 4);
    delay.reset();
    delay.process(io, io, 4);
    EXPECT_EQ(left, std::vector<float>(4, 0.0f));
    EXPECT_EQ(right, std::vector<float>(4, 0.0f));
}
