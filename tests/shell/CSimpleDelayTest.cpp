// CSimpleDelay: exact whole-sample delays, pass-through at 0, the maximum and the ring kept current.
#include "CSimpleDelay.h"

#include <gtest/gtest.h>

#include <vector>

// Feeds known samples through a stereo delay line and compares the output with the input from
// exactly the set number of samples before. The delay object keeps its history between calls, so
// several tests split a signal over blocks, some of them only fed in without output. The maximum
// given at construction or by setMaximum bounds what setDelay can reach, so it has to be raised
// before a longer delay is set.
TEST(CSimpleDelayTest, DelaysByExactlyTheDelay)
{
    struct Case
    {
        int delay;
        std::vector<float> expected;
    };
    const Case cases[] = {
        {3, {0, 0, 0, 1, 2}},
        {0, {1, 2, 3, 4, 5}},
        {1, {0, 1, 2, 3, 4}},
        {-2, {1, 2, 3, 4, 5}},
    };
    // A new object for each row starts with a silent history, hence the leading zeros. The row
    // with -2 expects the input unchanged, just as a delay of 0 does.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delay);
        CSimpleDelay delay(32);
        delay.setDelay(c.delay);
        std::vector<float> left = {1, 2, 3, 4, 5};
        std::vector<float> right = {1, 2, 3, 4, 5};
        // The buffers start at -1, a value that no row expects, so a sample left unwritten would
        // show.
        std::vector<float> outLeft(5, -1.0f);
        std::vector<float> outRight(5, -1.0f);
        delay.process(left.data(), right.data(), outLeft.data(), outRight.data(), 5);
        EXPECT_EQ(outLeft, c.expected);
        EXPECT_EQ(outRight, c.expected);
        // The same in place, continuing: the delay runs across blocks.
        delay.process(left.data(), right.data(), left.data(), right.data(), 5);
        // For a delay of 3 the first block leaves 3, 4, 5 still to come, and they lead the second
        // block, followed by its own 1 and 2.
        if (c.delay == 3) {
            EXPECT_EQ(left, (std::vector<float>{3, 4, 5, 1, 2}));
        }
    }
}

TEST(CSimpleDelayTest, DelayIsLimitedToTheMaximum)
{
    CSimpleDelay delay(32000);
    delay.setDelay(40000);
    EXPECT_EQ(delay.getDelay(), 32000);
}

TEST(CSimpleDelayTest, NewMaximumTakesLongerDelaysWithZeroedRings)
{
    CSimpleDelay delay(4);
    delay.setDelay(3);
    // Ones are fed in so that anything kept from the old rings would appear where zeros are
    // expected.
    std::vector<float> ones(6, 1.0f);
    delay.process_no_output(ones.data(), ones.data(), 6);
    delay.setMaximum(40000);
    EXPECT_EQ(delay.getDelay(), 3);   // the delay in use stays
    delay.setDelay(40000);
    EXPECT_EQ(delay.getDelay(), 40000);
    // One sample longer than the delay, so that the impulse at index 0 comes out at the last
    // index, 40000.
    std::vector<float> in(40001, 0.0f);
    in[0] = 1.0f;
    std::vector<float> out(in.size(), -1.0f);
    std::vector<float> outRight(in.size(), -1.0f);
    delay.process(in.data(), in.data(), out.data(), outRight.data(), static_cast<int>(in.size()));
    EXPECT_EQ(out[0], 0.0f);   // nothing of the old rings comes out
    EXPECT_EQ(out[39999], 0.0f);
    EXPECT_EQ(out[40000], 1.0f);
    // A smaller maximum limits the delay to it.
    delay.setMaximum(10);
    EXPECT_EQ(delay.getDelay(), 10);
}

TEST(CSimpleDelayTest, TakingInputWithoutOutputKeepsTheRingCurrent)
{
    CSimpleDelay delay(8);
    delay.setDelay(2);
    std::vector<float> first = {1, 2, 3};
    delay.process_no_output(first.data(), first.data(), 3);
    std::vector<float> second = {4, 5, 6};
    std::vector<float> out(3);
    std::vector<float> outRight(3);
    delay.process(second.data(), second.data(), out.data(), outRight.data(), 3);
    // The whole input was 1 to 6, so with a delay of 2 the block 4, 5, 6 gives 2, 3, 4. The first
    // two of these come from the block that was only fed in.
    EXPECT_EQ(out, (std::vector<float>{2, 3, 4}));
}

TEST(CSimpleDelayTest, BlocksOfAnyLengthAgainstTheDelay)
{
    // Blocks shorter than, equal to and longer than the delay, in place and into other buffers,
    // mixed with blocks that only feed the ring: the output is always the input delay samples ago.
    const int delays[] = {1, 7, 64, 97};
    const int blockLengths[] = {1, 5, 7, 64, 97, 200, 3};
    for (int delaySamples : delays) {
        SCOPED_TRACE(delaySamples);
        CSimpleDelay delay(128);
        delay.setDelay(delaySamples);
        std::vector<float> history;
        // The turn runs on across rounds. With seven lengths and three modes, the 42 blocks of a
        // delay bring each length into each mode twice.
        int turn = 0;
        for (int round = 0; round < 6; ++round) {
            for (int length : blockLengths) {
                std::vector<float> left(static_cast<size_t>(length)), right(left);
                for (int i = 0; i < length; ++i) {
                    // Samples are numbered from 1 through the whole run, so each value names its
                    // position and a wrong offset cannot match by chance. The right channel is the
                    // negative, which exposes swapped channels.
                    left[size_t(i)] = float(history.size() + size_t(i) + 1);
                    right[size_t(i)] = -left[size_t(i)];
                }
                // Copied before processing, because in mode 0 the output overwrites the input.
                const std::vector<float> input = left;
                history.insert(history.end(), input.begin(), input.end());
                const int mode = turn++ % 3;
                if (mode == 2) {
                    delay.process_no_output(left.data(), right.data(), length);
                    continue;
                }
                std::vector<float> outLeft(left.size()), outRight(right.size());
                float* targetLeft = mode == 0 ? left.data() : outLeft.data();
                float* targetRight = mode == 0 ? right.data() : outRight.data();
                delay.process(left.data(), right.data(), targetLeft, targetRight, length);
                for (int i = 0; i < length; ++i) {
                    // The position is signed because it starts below zero. With a delay of 7, the
                    // third block has 13 samples of history and a length of 7, so sample 0 gives
                    // 13 - 7 + 0 - 7 = -1 and expects silence, and sample 1 gives 0, the first
                    // input.
                    const long from = long(history.size()) - length + i - delaySamples;
                    const float expected = from >= 0 ? history[size_t(from)] : 0.0f;
                    ASSERT_EQ(targetLeft[i], expected) << "block " << length << " sample " << i;
                    ASSERT_EQ(targetRight[i], -expected);
                }
            }
        }
    }
}
