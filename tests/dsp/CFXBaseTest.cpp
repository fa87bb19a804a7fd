// Defaults and silence detector of the engine base class.
#include "CFXBase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

// Owns two zero-filled channels of n samples and the pointer array that the engine's process calls
// take.
struct StereoBlock
{
    explicit StereoBlock(int n) : left(n, 0.0f), right(n, 0.0f) {}
    float** channels()
    {
        // Taken afresh on each call, so the pointers match the vectors' current storage even after
        // a test has refilled them.
        pointers[0] = left.data();
        pointers[1] = right.data();
        return pointers;
    }
    std::vector<float> left, right;
    float* pointers[2] = {};
};

}   // namespace

TEST(CFXBaseTest, ConstructedWithTheSharedDefaults)
{
    libFX::CFXBase engine;
    EXPECT_EQ(engine.getSampleRate(), 44100.0f);
    EXPECT_EQ(engine.getTempo(), 120.0f);
    EXPECT_FALSE(engine.getBypass());
    EXPECT_EQ(engine.getRangeTable(), nullptr);
    // Tail length 0: never active, whatever has been played.
    StereoBlock loud(4);
    loud.left[0] = 1.0f;
    engine.processTail(loud.channels(), 4);
    EXPECT_FALSE(engine.isActive());
}

TEST(CFXBaseTest, SettersStoreTheirValues)
{
    libFX::CFXBase engine;
    // The getter is later expected to return this very address, so the engine refers to the array
    // itself and the array must stay alive while it is in use.
    const libFX::ParameterRange table[2] = {{0.0f, 1.0f, 0.0f}, {20.0f, 20000.0f, 2.0f}};
    engine.setSampleRate(96000.0f);
    engine.setTempo(87.5f);
    engine.setBypass(true);
    engine.setRangeTable(table);
    engine.setParameter(0, 0.5f);
    EXPECT_EQ(engine.getSampleRate(), 96000.0f);
    EXPECT_EQ(engine.getTempo(), 87.5f);
    EXPECT_TRUE(engine.getBypass());
    EXPECT_EQ(engine.getRangeTable(), table);
}

// The base's process writes nothing: the output keeps what was in it.
TEST(CFXBaseTest, BaseProcessLeavesTheOutputAlone)
{
    libFX::CFXBase engine;
    // With ones only in in.left and 0.25 only in out.right, a copy of the input would show up in
    // out.left and a clearing of the output in out.right.
    StereoBlock in(8), out(8);
    in.left.assign(8, 1.0f);
    out.right.assign(8, 0.25f);
    engine.process(in.channels(), out.channels(), 8, 0.0);
    EXPECT_EQ(out.left, std::vector<float>(8, 0.0f));
    EXPECT_EQ(out.right, std::vector<float>(8, 0.25f));
}

TEST(CFXBaseTest, ActiveUntilTailLengthSilentSamplesInWholeBlocks)
{
    libFX::CFXBase engine;
    engine.setTailLength(100);
    // A positive tail length makes a new engine active before any block has been played.
    EXPECT_TRUE(engine.isActive());

    StereoBlock silent(40), endsSilent(40);
    endsSilent.right[0] = 0.5f;   // loud first sample, silent rest: counting starts with the next block
    engine.processTail(endsSilent.channels(), 40);
    EXPECT_TRUE(engine.isActive());
    engine.processTail(silent.channels(), 40);
    engine.processTail(silent.channels(), 40);
    EXPECT_TRUE(engine.isActive());   // 80 silent samples
    engine.processTail(silent.channels(), 40);
    EXPECT_FALSE(engine.isActive());   // 120

    // Sound after the tail has run out makes the engine active again and drops the 120 samples
    // counted so far.
    engine.processTail(endsSilent.channels(), 40);
    EXPECT_TRUE(engine.isActive());
    engine.processTail(silent.channels(), 0);   // an empty block changes nothing
    EXPECT_TRUE(engine.isActive());

    // The count starts from zero after the loud block: 3 x 40 = 120 reaches the tail length of
    // 100.
    for (int i = 0; i < 3; ++i)
        engine.processTail(silent.channels(), 40);
    EXPECT_FALSE(engine.isActive());
    // Both reset and resetTail clear the silent count, so an engine that had gone inactive is
    // active again without hearing a sound.
    engine.reset();
    EXPECT_TRUE(engine.isActive());
    for (int i = 0; i < 3; ++i)
        engine.processTail(silent.channels(), 40);
    engine.resetTail();
    EXPECT_TRUE(engine.isActive());
}

TEST(CFXBaseTest, SilenceThresholdIsInclusiveAndNaNIsSilent)
{
    // The nextafter cases are the closest floats above this value, so they pin the comparison:
    // exactly 1e-10 in magnitude is silent, one step more is loud.
    const float threshold = 1e-10f;
    struct Case
    {
        float sample;
        bool silent;
    };
    const Case cases[] = {
        {0.0f, true},
        {threshold, true},
        {-threshold, true},
        {std::nextafter(threshold, 1.0f), false},
        {-std::nextafter(threshold, 1.0f), false},
        {std::numeric_limits<float>::quiet_NaN(), true},
        {std::numeric_limits<float>::infinity(), false},
    };
    for (const Case& c : cases) {
        for (int channel = 0; channel < 2; ++channel) {
            SCOPED_TRACE(::testing::Message() << c.sample << " channel " << channel);
            libFX::CFXBase engine;
            // The tail is as long as the block, so one silent block ends it: 10 counted samples
            // already reach a length of 10. The tested sample sits last in one channel, which
            // means that the detector has to read both channels to their end.
            engine.setTailLength(10);
            StereoBlock block(10);
            (channel == 0 ? block.left : block.right)[9] = c.sample;
            engine.processTail(block.channels(), 10);
            EXPECT_EQ(engine.isActive(), !c.silent);
        }
    }
}
