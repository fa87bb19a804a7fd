// The loop player: binding before and after the rate is known, conversion lengths and loop bounds,
// looping, the end of a loop-less sample, amounts and the position across rate changes.
#include "libFXSamplePlayer.h"
#include "CWavSample.h"
#include "WaveFixture.h"
#include "wavStream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using libFX::libFXSamplePlayer;
using Platterine::CWavSample;
using PlatterineTest::WaveFixture;

namespace {

// A stereo loop at 44.1 kHz: left a sine of whole cycles, right its negative.
struct LoopSample
{
    CWavSample sample;

    // loopEndInclusive names the last frame inside the loop, while the player's getLoopEnd is one
    // past it: 9999 here becomes 10000 there at 44100 Hz. With a whole number of cycles the frame
    // after the last would equal the first, so a loop over all frames joins smoothly.
    LoopSample(int frames, int cycles, bool hasLoop, uint32_t loopStart = 0, uint32_t loopEndInclusive = 0)
    {
        std::vector<int16_t> samples;
        for (int i = 0; i < frames; ++i) {
            const auto value = int16_t(std::lround(16000.0 * std::sin(2.0 * M_PI * cycles * i / frames)));
            samples.push_back(value);
            samples.push_back(int16_t(-value));
        }
        WaveFixture file;
        file.format(2, 44100, 16);
        if (hasLoop) {
            file.sampler(loopStart, loopEndInclusive);
        }
        const std::vector<uint8_t> bytes = file.data16(samples).bytes();
        Platterine::wavStream stream(bytes.data(), bytes.size());
        // EXPECT is used since ASSERT returns from the function and cannot stand in a constructor;
        // a failed load is reported and the test goes on.
        EXPECT_EQ(sample.loadFromStream(&stream), 1);
    }
};

struct Block
{
    std::vector<float> left, right;
    explicit Block(int frames, float value = 0.0f) : left(size_t(frames), value), right(size_t(frames), value)
    {}
    float* channels[2];
    float** get()
    {
        channels[0] = left.data();
        channels[1] = right.data();
        return channels;
    }
};

}   // namespace

TEST(libFXSamplePlayerTest, AmountZeroCopiesWithoutMoving)
{
    LoopSample loop(1000, 10, true, 0, 999);
    libFXSamplePlayer player;
    player.bind(&loop.sample, true, false);
    player.setEngineRate(44100.0f);
    Block in(256, 0.25f), out(256);
    player.processBlock(in.get(), out.get(), 256, 0.0f);
    EXPECT_EQ(out.left, in.left);
    EXPECT_EQ(out.right, in.right);
    EXPECT_EQ(player.getPosition(), 0);
    EXPECT_TRUE(player.isPlaying());
}

TEST(libFXSamplePlayerTest, BoundBeforeTheRateConvertsAtTheFirstRate)
{
    struct Case
    {
        float rate;
        int frames;
        uint32_t loopEndInclusive;
        int expectedLoopEnd;
    };
    const int frames = 10000;
    // Lengths are scaled by rate / 44100 and truncated: 10000 frames become 10884 at 48000 Hz and
    // 21768 at 96000 Hz. The loop end is made exclusive before scaling, so 4999 counts as 5000
    // frames and becomes 10884.
    const Case cases[] = {
        {44100.0f, frames, 9999, frames},
        {48000.0f, int(frames * 48000.0 / 44100.0), 9999, int(frames * 48000.0 / 44100.0)},
        {96000.0f, int(frames * 96000.0 / 44100.0), 4999, int(5000 * 96000.0 / 44100.0)},
        // A loop that ends past the last frame ends at the converted length.
        {48000.0f, int(frames * 48000.0 / 44100.0), 12000, int(frames * 48000.0 / 44100.0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rate << " Hz, loop end " << c.loopEndInclusive);
        LoopSample loop(frames, 25, true, 0, c.loopEndInclusive);
        libFXSamplePlayer player;
        player.bind(&loop.sample, true, false);
        EXPECT_EQ(player.getLength(), 0);   // nothing converted before a rate
        EXPECT_TRUE(player.isPlaying());
        player.setEngineRate(c.rate);
        EXPECT_EQ(player.getLength(), c.frames);
        EXPECT_EQ(player.getLoopStart(), 0);
        EXPECT_EQ(player.getLoopEnd(), c.expectedLoopEnd);
    }
}

TEST(libFXSamplePlayerTest, LoopsAtItsEndAndAddsScaledByTheAmount)
{
    LoopSample loop(100, 1, true, 20, 79);
    libFXSamplePlayer player;
    player.setEngineRate(44100.0f);
    player.bind(&loop.sample, true, false);
    Block in(300, 0.5f), out(300);
    player.processBlock(in.get(), out.get(), 300, 0.5f);
    // The engine runs at the sample's own 44100 Hz, so no conversion takes place and the output
    // can be compared with the loaded frames directly.
    const float* left = loop.sample.getData()[0];
    // Frames 0 .. 79, then 20 .. 79 again and again.
    for (int i = 0; i < 300; ++i) {
        // i = 79 reads frame 79, i = 80 jumps to frame 20 and i = 140 is back at 20, since the
        // loop is 60 frames long. After 300 frames 220 have run in the loop, three rounds and 40
        // more, which leaves the position at 60.
        const int frame = i < 80 ? i : 20 + (i - 80) % 60;
        ASSERT_FLOAT_EQ(out.left[size_t(i)], 0.5f + 0.5f * left[frame]) << i;
        ASSERT_FLOAT_EQ(out.right[size_t(i)], 0.5f - 0.5f * left[frame]) << i;
    }
    EXPECT_EQ(player.getPosition(), 20 + (300 - 80) % 60);

    // startAtLoop begins at the loop start.
    libFXSamplePlayer fromLoop;
    fromLoop.setEngineRate(44100.0f);
    fromLoop.bind(&loop.sample, true, true);
    EXPECT_EQ(fromLoop.getPosition(), 20);
}

TEST(libFXSamplePlayerTest, WithoutALoopItStopsAndStaysSilent)
{
    LoopSample loop(100, 1, false);
    libFXSamplePlayer player;
    player.setEngineRate(44100.0f);
    player.bind(&loop.sample, true, false);
    Block in(160, 0.25f), out(160);
    // The sample's 100 frames end inside this block of 160. The player then stops, goes back to
    // position 0 and passes the rest of the input.
    player.processBlock(in.get(), out.get(), 160, 1.0f);
    EXPECT_FALSE(player.isPlaying());
    EXPECT_EQ(player.getPosition(), 0);
    EXPECT_FLOAT_EQ(out.left[99], 0.25f + loop.sample.getData()[0][99]);
    for (size_t i = 100; i < 160; ++i) {
        ASSERT_EQ(out.left[i], 0.25f) << i;   // the rest of the block passes unchanged
    }
    Block raw(16, 7.0f);
    // A player that has stopped returns false and leaves the buffer alone, so the caller has to
    // provide the silence. A copy that ends midway, as below, returns true and zeroes the rest,
    // there frames 100 to 149.
    EXPECT_FALSE(player.copyBlock(raw.get(), 16));
    EXPECT_EQ(raw.left[0], 7.0f);   // untouched

    // copyBlock fills silence after the end.
    libFXSamplePlayer copying;
    copying.setEngineRate(44100.0f);
    copying.bind(&loop.sample, true, false);
    Block copied(150, 7.0f);
    ASSERT_TRUE(copying.copyBlock(copied.get(), 150));
    EXPECT_EQ(copied.left[50], loop.sample.getData()[0][50]);
    EXPECT_EQ(copied.left[120], 0.0f);
    EXPECT_FALSE(copying.isPlaying());
}

TEST(libFXSamplePlayerTest, ARampedAmountAndTheRateChangeKeepThePlace)
{
    LoopSample loop(1000, 10, true, 0, 999);
    libFXSamplePlayer player;
    player.setEngineRate(44100.0f);
    player.bind(&loop.sample, true, false);
    Block in(100), out(100);
    // The two amounts are the start and end of a ramp over the block: frame 50 of 100 is scaled by
    // 0.5.
    player.processBlock(in.get(), out.get(), 100, 0.0f, 1.0f);
    const float* left = loop.sample.getData()[0];
    EXPECT_FLOAT_EQ(out.left[0], 0.0f);
    EXPECT_FLOAT_EQ(out.left[50], 0.5f * left[50]);
    EXPECT_EQ(player.getPosition(), 100);

    // Doubling the rate doubles the converted length, and position 100 moves to 200, the same
    // moment in the sound.
    player.setEngineRate(88200.0f);
    EXPECT_EQ(player.getLength(), 2000);
    EXPECT_EQ(player.getPosition(), 200);
    EXPECT_TRUE(player.isPlaying());
}

TEST(libFXSamplePlayerTest, AConvertedLoopJoinsWithoutAStep)
{
    // 1 s of a 50 Hz sine in whole cycles, converted to 48 kHz: the jump from the loop's end back to
    // its start is no larger a step than any other in the wave.
    LoopSample loop(44100, 50, true, 0, 44099);
    libFXSamplePlayer player;
    player.bind(&loop.sample, true, false);
    player.setEngineRate(48000.0f);
    // 44100 * 48000 / 44100 is a whole number, so truncation drops no part of a cycle and the loop
    // still holds 50 cycles of 960 samples.
    ASSERT_EQ(player.getLength(), 48000);
    Block out(96000);
    ASSERT_TRUE(player.copyBlock(out.get(), 96000));
    float largestStep = 0.0f;
    for (size_t i = 1; i < 48000; ++i) {
        largestStep = std::max(largestStep, std::fabs(out.left[i] - out.left[i - 1]));
    }
    // Sample 47999 is the last of the first pass and 48000 the first of the second. The search
    // above stops before this pair, so the seam does not count towards its own limit.
    const float seam = std::fabs(out.left[48000] - out.left[47999]);
    EXPECT_LE(seam, largestStep * 1.01f);
    // The converted wave keeps its level.
    float peak = 0.0f;
    for (size_t i = 100; i < 48000; ++i) {
        peak = std::max(peak, std::fabs(out.left[i]));
    }
    EXPECT_NEAR(peak, 16000.0f / 32767.0f, 0.005f);
}

TEST(libFXSamplePlayerTest, EmptyAndNullSamplesPlaySilence)
{
    libFXSamplePlayer player;
    player.bind(nullptr, true, false);
    EXPECT_FALSE(player.isPlaying());
    CWavSample empty;
    player.bind(&empty, true, false);
    player.setEngineRate(48000.0f);
    EXPECT_FALSE(player.isPlaying());
    Block in(64, 0.5f), out(64);
    player.processBlock(in.get(), out.get(), 64, 1.0f);
    EXPECT_EQ(out.left, in.left);
    // Neither of these calls has a check after it: a null input and a block of zero frames just
    // have to return without a crash.
    player.processBlock(nullptr, out.get(), 64, 1.0f);
    player.processBlock(in.get(), out.get(), 0, 1.0f);
}
