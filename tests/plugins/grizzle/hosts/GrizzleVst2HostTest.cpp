// The Quarvo Grizzle library through our VST 2 test host.
#include "CVst2Host.h"
#include "GrizzleTestSignals.h"

#include <gtest/gtest.h>

using Vst2TestHost::CVst2Host;

// Finds parameters by name, renders a quiet sine at full fuzz, then moves the chunk into a second
// host and compares values and bytes. Parameters are set and read on the 0 to 1 scale.
TEST(GrizzleVst2HostTest, LoadsFuzzesAndRestoresItsChunk)
{
    CVst2Host host;
    AEffect* effect = host.create(host.loadEntry(TARSIS_GRIZZLE_LIBRARY));
    ASSERT_NE(effect, nullptr) << host.error();
    EXPECT_EQ(effect->uniqueID, vstFourCC('Q', 'g', 'r', 'z'));
    EXPECT_EQ(effect->numParams, 11);   // six rows and the shell's five
    host.start(44100.0f, 512);
    const int fuzz = host.parameterIndex("Fuzz");
    const int eqGain = host.parameterIndex("EQ 2 Gain");
    ASSERT_GE(fuzz, 0);
    ASSERT_GE(eqGain, 0);
    host.setParameter(fuzz, 1.0f);
    host.setParameter(eqGain, 0.75f);   // +12 dB at 5 kHz, far above the tone
    const std::vector<float> quiet = GrizzleTest::sine(200.0, 0.01, 44100.0, 44100).left;
    const std::vector<std::vector<float>> out = host.render(quiet, 512);
    // Measured from 0.8 s on, once the glide is over: 0.01 x 501 clips to 1 and is halved.
    EXPECT_NEAR(GrizzleTest::peak(out[0], 35280), 0.5f, 1e-3f);

    std::vector<char> chunk = host.chunk(false);
    ASSERT_FALSE(chunk.empty());
    CVst2Host second;
    ASSERT_NE(second.create(second.loadEntry(TARSIS_GRIZZLE_LIBRARY)), nullptr);
    second.start(44100.0f, 512);
    second.setChunk(chunk, false);
    // The indexes looked up in the first host serve here too, since both load the same library.
    EXPECT_EQ(second.getParameter(fuzz), 1.0f);
    EXPECT_EQ(second.getParameter(eqGain), 0.75f);
    // Saving again must give the same bytes, so loading may neither lose nor alter anything
    // stored.
    EXPECT_EQ(second.chunk(false), chunk);
}
