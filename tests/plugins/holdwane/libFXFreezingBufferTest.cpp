// The record ring: sizes, the grain taps' delay and freezing, jumps, grain lengths, and the reset
// that clears without touching memory.
#include "libFXFreezingBuffer.h"
#include "HoldwaneTestEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using libFX::libFXFreezingBuffer;

struct CRing
{
    CRing() : buffer(lock) { buffer.setSize(44100); }

    std::vector<float> replay(const std::vector<float>& input)
    {
        std::vector<float> out(input.size()), outRight(input.size());
        for (size_t at = 0; at < input.size(); at += 44) {
            const int w = static_cast<int>(std::min<size_t>(44, input.size() - at));
            buffer.replay(input.data() + at, input.data() + at, out.data() + at, outRight.data() + at, w);
        }
        return out;
    }

    Core::Threads::CriticalSection lock;
    libFXFreezingBuffer buffer;
};

std::vector<float> ramp(size_t frames)
{
    std::vector<float> samples(frames);
    for (size_t i = 0; i < frames; ++i) {
        samples[i] = static_cast<float>(std::sin(0.01 * static_cast<double>(i)) + 0.001 * (i % 7));
    }
    return samples;
}

}   // namespace

TEST(libFXFreezingBufferTest, RingSizes)
{
    struct Case
    {
        unsigned frames;
        bool accepted;
        int sizeAfter;
    };
    const Case cases[] = {
        {0, true, 44100},              // keeps the ring, resets the positions
        {44100, true, 44100},          // the same size keeps the ring
        {441010, true, 441010},        // ten seconds
        {100, false, 44100},           // too small for the taps' reach
        {0x40000000u, false, 44100},   // past what int positions address
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frames);
        CRing ring;
        ring.replay(std::vector<float>(1000, 0.5f));
        EXPECT_EQ(ring.buffer.setSize(c.frames), c.accepted);
        EXPECT_EQ(ring.buffer.getSize(), c.sizeAfter);
        EXPECT_EQ(ring.buffer.getWritePosition(), c.accepted ? 0 : 1000);
    }
}

TEST(libFXFreezingBufferTest, AtSpeedOneTheTapsReadTheInput4097SamplesBack)
{
    for (bool active : {false, true}) {
        CRing ring;
        ring.buffer.setReplayActive(active);
        std::vector<float> input(9000, 0.0f);
        input[100] = 1.0f;
        const std::vector<float> out = ring.replay(input);
        for (size_t i = 0; i < out.size(); ++i) {
            ASSERT_FLOAT_EQ(out[i], i == 100 + 4097 ? 1.0f : 0.0f) << i;
        }
        EXPECT_EQ(ring.buffer.getGrainPhase(), 0.0);
    }
}

TEST(libFXFreezingBufferTest, SpeedZeroCyclesThroughOneGrainWhileRecordingGoesOn)
{
    CRing ring;
    ring.buffer.setReplayActive(true);
    ring.buffer.setTargetGrainLength(1024.0f);
    ring.replay(ramp(20000));
    const double read = ring.buffer.getReadPosition();
    ring.buffer.setReplaySpeed(0.0);
    const std::vector<float> out = ring.replay(ramp(8000));
    EXPECT_EQ(ring.buffer.getReadPosition(), read);
    EXPECT_EQ(ring.buffer.getWritePosition(), 28000);
    // The taps move through the frozen stretch at the pitch factor's rate: one grain, over again.
    for (size_t i = 2000; i < 6000; ++i) {
        ASSERT_NEAR(out[i], out[i + 1024], 1e-5f) << i;
    }
    EXPECT_GT(HoldwaneTest::absMax(out), 0.5f);
}

TEST(libFXFreezingBufferTest, AJumpMovesTheReadHeadToTheWriteHead)
{
    CRing ring;
    ring.buffer.setReplayActive(true);
    ring.buffer.setReplaySpeed(0.5);
    ring.replay(std::vector<float>(10000, 0.0f));
    EXPECT_NEAR(ring.buffer.getReadPosition(), 5000.0, 1e-9);
    ring.buffer.requestJump();
    std::vector<float> input(5000, 0.0f);
    input[0] = 1.0f;   // recorded at the write head as the jump takes place
    ring.buffer.setReplaySpeed(1.0);
    const std::vector<float> out = ring.replay(input);
    // Read and write now run in step: the taps read what was recorded 4097 samples earlier.
    EXPECT_FLOAT_EQ(out[4097], 1.0f);
    EXPECT_EQ(static_cast<int>(ring.buffer.getReadPosition()), ring.buffer.getWritePosition());
}

TEST(libFXFreezingBufferTest, ShorterGrainsTakeEffectAtOnceLongerOnesGlide)
{
    CRing ring;
    ring.buffer.setReplayActive(true);
    ring.buffer.setReplaySpeed(0.5);
    ring.buffer.setTargetGrainLength(256.0f);
    ring.replay(std::vector<float>(1, 0.0f));
    EXPECT_EQ(ring.buffer.getGrainLength(), 256.0);
    ring.buffer.setTargetGrainLength(1256.0f);
    ring.replay(std::vector<float>(1, 0.0f));
    EXPECT_NEAR(ring.buffer.getGrainLength(), 257.0, 1e-3);   // 0.1 % of the difference per frame
    ring.replay(std::vector<float>(20000, 0.0f));
    EXPECT_EQ(ring.buffer.getGrainLength(), 1256.0);   // within a sample, then exactly
}

TEST(libFXFreezingBufferTest, AResetMakesEverythingRecordedBeforeItSilent)
{
    CRing ring;
    ring.replay(ramp(60000));   // more than the ring: every position written
    ring.buffer.reset();
    std::vector<float> left(4096), right(4096);
    ring.buffer.gatherSpectralFrame(left.data(), right.data());
    ring.buffer.gatherSpectralFrame(left.data(), right.data());
    for (float sample : left) {
        ASSERT_EQ(sample, 0.0f);
    }
    // The taps reach 4097 samples back: nothing of the old recording comes out, then the new one.
    const std::vector<float> input = ramp(6000);
    const std::vector<float> out = ring.replay(input);
    for (size_t i = 0; i < 4097; ++i) {
        ASSERT_EQ(out[i], 0.0f) << i;
    }
    for (size_t i = 4097; i < out.size(); ++i) {
        ASSERT_FLOAT_EQ(out[i], input[i - 4097]) << i;
    }
}

TEST(libFXFreezingBufferTest, NonFiniteInputIsRecordedAsSilence)
{
    CRing ring;
    std::vector<float> input(6000, 0.25f);
    input[10] = NAN;
    input[11] = INFINITY;
    const std::vector<float> out = ring.replay(input);
    EXPECT_EQ(out[4097 + 10], 0.0f);
    EXPECT_EQ(out[4097 + 11], 0.0f);
    EXPECT_EQ(out[4097 + 12], 0.25f);
}
