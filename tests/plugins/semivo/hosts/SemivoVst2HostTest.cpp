// The Quarvo Semivo library through our VST 2 test host.
#include "CVst2Host.h"
#include "SemivoTestSignals.h"

#include <gtest/gtest.h>

using Vst2TestHost::CVst2Host;

// Creates the effect from the library's entry, checks its identity and its delay on both channels,
// then moves two parameters and hands the chunk to a second host. Each host loads its own effect,
// so the second knows the new values from the chunk alone.
TEST(SemivoVst2HostTest, LoadsProcessesWithItsLatencyAndRestoresItsChunk)
{
    CVst2Host host;
    AEffect* effect = host.create(host.loadEntry(TARSIS_SEMIVO_LIBRARY));
    ASSERT_NE(effect, nullptr) << host.error();
    EXPECT_EQ(effect->uniqueID, vstFourCC('Q', 's', 'm', 'v'));
    EXPECT_EQ(effect->numParams, 12);   // seven rows and the shell's five
    host.start(44100.0f, 512);
    // 200 ms at 44.1 kHz are 8820 frames; the other 89 are the limiter's look-ahead.
    EXPECT_EQ(effect->initialDelay, 8820 + 89);
    const std::vector<std::vector<float>> out = host.render(SemivoTest::impulse(12000, 0.5f), 512);
    EXPECT_EQ(SemivoTest::peakIndex(out[0]), size_t(effect->initialDelay));
    EXPECT_EQ(SemivoTest::peakIndex(out[1]), size_t(effect->initialDelay));

    const int transpose = host.parameterIndex("Transpose");
    const int grainSize = host.parameterIndex("GrainSize");
    ASSERT_GE(transpose, 0);
    ASSERT_GE(grainSize, 0);
    host.setParameter(transpose, 0.75f);
    host.setParameter(grainSize, 0.25f);
    std::vector<char> chunk = host.chunk(false);
    ASSERT_FALSE(chunk.empty());
    CVst2Host second;
    ASSERT_NE(second.create(second.loadEntry(TARSIS_SEMIVO_LIBRARY)), nullptr);
    second.start(44100.0f, 512);
    second.setChunk(chunk, false);
    EXPECT_FLOAT_EQ(second.getParameter(transpose), 0.75f);
    EXPECT_FLOAT_EQ(second.getParameter(grainSize), host.getParameter(grainSize));
    // Equal bytes also cover the parameters not compared by name above.
    EXPECT_EQ(second.chunk(false), chunk);
}
