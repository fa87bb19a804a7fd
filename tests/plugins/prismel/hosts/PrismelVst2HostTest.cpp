// The Quarvo Prismel library through our VST 2 test host.
#include "CVst2Host.h"
#include "SweeplingHostSignals.h"

#include <gtest/gtest.h>

using Vst2TestHost::CVst2Host;
using namespace SweeplingHostTest;

// Renders an impulse through one instance to check its reported delay, then changes two
// parameters, saves the chunk and loads it into a second instance, which must return the same
// values.
TEST(PrismelVst2HostTest, LoadsProcessesAndRestoresItsChunk)
{
    CVst2Host host;
    AEffect* effect = host.create(host.loadEntry(TARSIS_PRISMEL_LIBRARY));
    ASSERT_NE(effect, nullptr) << host.error();
    EXPECT_EQ(effect->uniqueID, vstFourCC('Q', 'P', 'R', 'M'));
    EXPECT_EQ(effect->numParams, 93);   // 88 rows and the shell's five
    EXPECT_EQ(host.text(effGetEffectName), "Quarvo Prismel");
    EXPECT_EQ(host.text(effGetParamName, 17), "Morph Speed");
    host.start(48000.0f, 512);
    const std::vector<float> out = host.render(impulse(12288), 512)[0];
    // 4096 samples at 44100 Hz last as long as 4458 at 48000 Hz (4096 x 48000 / 44100 = 4458.2).
    EXPECT_GT(effect->initialDelay, 4458);
    EXPECT_NEAR(double(peakIndex(out)), double(effect->initialDelay), 1.0);

    host.setParameter(1, 0.3f);    // HP Frequency 1
    host.setParameter(20, 0.7f);   // Morph Pos X
    std::vector<char> chunk = host.chunk(false);
    ASSERT_FALSE(chunk.empty());
    CVst2Host second;
    ASSERT_NE(second.create(second.loadEntry(TARSIS_PRISMEL_LIBRARY)), nullptr);
    second.start(48000.0f, 512);
    second.setChunk(chunk, false);
    EXPECT_FLOAT_EQ(second.getParameter(1), host.getParameter(1));
    EXPECT_FLOAT_EQ(second.getParameter(20), 0.7f);
    // Comparing whole chunks also covers saved settings that the two parameter checks don't look
    // at.
    EXPECT_EQ(second.chunk(false), chunk);
}
